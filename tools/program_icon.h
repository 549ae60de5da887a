// The editor's window icon, drawn in code: a football on a bevelled night-blue tile.
#pragma once

#include "tools/demo_art.h"

constexpr int PROGRAM_ICON_SIZE = 64;

DemoArt DrawProgramIcon();
// Writes the icon as a 32-bit TGA whose alpha is 255 where the artwork is opaque, else 0; 1/0.
int WriteProgramIcon(const char* path);
