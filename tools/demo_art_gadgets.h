// The sprites of the editor's screens drawn in code: the text-button, button and slider families and the
// statics they stand on, in the demo home's palette.
#pragma once

#include "tools/demo_art.h"

#include <string>

// A sprite series "name_%02d.spr" of count files numbered from 00, or with count 0 one file "name.spr".
struct DemoSpriteSet {
    const char* name;
    int count;
    DemoArt (*draw)(int number);
};

// Every series and single sprite of the screens, by its name on disk (lower case, no extension).
extern const DemoSpriteSet DEMO_SCREEN_SPRITES[];
extern const int DEMO_SCREEN_SPRITE_COUNT;

// Writes them all into the "sprites" folder below folder, keyed with pure green; 1, or 0 with the
// reason in *error.
int WriteDemoScreenSprites(const char* folder, std::string* error);
