// The face composer's part library drawn in code: two backgrounds and, for the light ('w') and dark
// ('b') set, four variants of each of the six part lists.
#pragma once

#include "tools/demo_art.h"

#include <string>

constexpr int DEMO_FACE_VARIANTS = 4;
constexpr int DEMO_FACE_LISTS = 6;

// Background 0 (drawn first) or 1 (drawn last), 64 x 64.
DemoArt DrawFaceBackground(int which);
// Variant 1..4 of part list 0..5 (head, hair, eyes, nose, mouth, beard) of the set letter, 64 x 64.
DemoArt DrawFacePart(char set, int list, int variant);

// A face of the set letter composed of the given variants (0: none) of the six lists, with both
// backgrounds, w x h (the parts are drawn centred).
DemoArt DrawComposedFace(char set, const int variants[DEMO_FACE_LISTS], int w, int h);

// The two player pictures of "pics\player" and the sample portrait in every format the editor reads.
extern const char* const DEMO_PLAYER_PICTURES[2];
extern const char* const DEMO_SAMPLE_PICTURES[4];  // below the home, BMP, PCX, JPEG and TGA

// Writes the player pictures (keyed 64 x 64 sprites) and the samples; 1, or 0 with the reason in *error.
int WriteDemoPictures(const char* folder, std::string* error);

// Writes "bg01_00.spr", "bg01_01.spr" and "%c%02d_%02d.spr" into "sprites\playerimages" below folder,
// keyed with pure green; 1, or 0 with the reason in *error.
int WriteDemoFaceParts(const char* folder, std::string* error);
