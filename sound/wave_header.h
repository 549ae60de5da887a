// The header of a sound file: RIFF WAVE with PCM data, or PSFWave (4-bit ADPCM, four to one).
#pragma once

#include "platform/audio_device.h"

#include <cstdint>

class LoadClass;
struct FileHandle;

// The first 44 bytes: a RIFF header, the 7-byte magic at 8, then the format as RIFF WAVE has it.
constexpr uint32_t WAVE_HEADER_SIZE = 44;
constexpr uint32_t WAVE_MAGIC_OFFSET = 8;
constexpr char WAVE_MAGIC[] = "WAVEfmt";
constexpr char PSF_MAGIC[] = "PSFWave";
constexpr uint32_t WAVE_MAGIC_SIZE = 7;
// PSFWave: the length T of the block table at 44, the table at 48, the compressed data after it.
constexpr uint32_t PSF_TABLE_OFFSET = 48;
constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

enum SoundFileKind : int32_t {
    SOUND_FILE_WAVE = 0,
    SOUND_FILE_PSF = 1,
};

struct WaveHeader {
    int32_t kind = SOUND_FILE_WAVE;
    platform::AudioFormat format = {};  // of the sound as played (PSFWave: the decoded 16-bit sound)
    uint32_t dataStart = 0;             // file offset of the first sound byte; a loop starts again here
    uint32_t dataEnd = 0;               // after the last whole sample frame (PSFWave: the end of the file)

    // Reads and checks the header of an open file and leaves the file at dataStart. 1, or 0 for a file
    // of another kind: no magic, a WAVE that is not PCM or has no data chunk, values that do not fit
    // together, or a PSFWave whose block table runs past the end.
    int Read(LoadClass* files, FileHandle* file);
};
