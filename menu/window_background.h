// The four-corner gradient that frame and window-file backgrounds are filled with.
#pragma once

#include <cstdint>

class MenuSystem;
class Sprite;

// Fills a 16-bit sprite in the MenuSystem's pixel format with a gradient between the colours of its
// corners, given 0x00BBGGRR in the order top-left, bottom-right, top-right, bottom-left
// (WINDOW_COLOUR_UNSET where not set), dithered in 4 x 4 cells. A missing bottom-right corner takes the
// top-left colour; missing top-right and bottom-left corners lie on the diagonal between those two.
void FillGradient(MenuSystem* menu, Sprite* sprite, const uint32_t colours[4]);
