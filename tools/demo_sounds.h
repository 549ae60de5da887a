// The demo home's sounds, made in code: the default club sound and a PSFWave sample.
#pragma once

#include <cstdint>
#include <vector>

// The names under the home directory.
extern const char DEMO_CLUB_SOUND[];   // "sfx\frei.wav"
extern const char DEMO_PSF_SAMPLE[];

// A two-note chime of 0.6 s as a RIFF WAVE: 22050 Hz, 16-bit mono.
std::vector<uint8_t> MakeDemoClubSound();
// A cheering crowd under a horn call of 1.2 s as a PSFWave: 22050 Hz, stereo.
std::vector<uint8_t> MakeDemoPsfSample();
