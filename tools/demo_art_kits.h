// The kit designer's pictures drawn in code: one picture per kit design and the preview's frame.
#pragma once

#include "tools/demo_art.h"

#include <string>

// Size of a design picture and of the preview the frame sprites surround.
constexpr int DEMO_DESIGN_PICTURE_SIDE = 64;
constexpr int DEMO_PREVIEW_WIDTH = 176, DEMO_PREVIEW_HEIGHT = 344;

// Design picture number n: all shirt designs from 0, then the shorts designs, then the socks designs.
DemoArt DrawDesignPicture(int number);
// The frame under the preview (two pixels wider than it on every side) and the rim drawn over it (one
// pixel); both open over the picture.
DemoArt DrawPreviewFrame();
DemoArt DrawPreviewClip();

// Writes "pl_designs_NN.spr" for every design of the demo kits, "edit3dplay_win.spr" and
// "edit3dplay_clip.spr" into the "sprites" folder below folder; 1, or 0 with the reason in *error.
int WriteDemoKitSprites(const char* folder, std::string* error);
