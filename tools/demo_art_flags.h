// The demo home's nation flags drawn in code: for every nation code a 94 x 64 sprite and a small waving
// 32 x 22 animation, and the flags of the two nationality groups and of no nation.
#pragma once

#include "tools/demo_art.h"

#include <string>

constexpr int DEMO_FIRST_NATION = 2;
constexpr int DEMO_LAST_NATION = 85;
constexpr int DEMO_FLAG_WAVE_FRAMES = 8;
// A flag of its own for the neutral flag ("neutralflag94x64.spr").
constexpr int DEMO_NEUTRAL_FLAG = -1;

// The flag of a nation code at w x h; codes 0 and 1 are the nationality groups' flags.
DemoArt DrawFlag(int code, int w, int h);
// Frame 0..DEMO_FLAG_WAVE_FRAMES - 1 of the nation's 32 x 22 waving flag, transparent around the cloth.
DemoArt DrawWavingFlag(int code, int frame);

// Writes "flag94x64_%02d.spr" for the codes 0..85, "neutralflag94x64.spr" and "flag32x22_%02d.ani" for
// the nations into the "sprites" folder below folder; 1, or 0 with the reason in *error.
int WriteDemoFlags(const char* folder, std::string* error);
