// The Graphic gadget: a drawing area of its own sprite and canvas that the application paints, reporting
// presses, releases and moves.
#pragma once

#include "menu/gadget.h"

#include <cstdint>

class Canvas;
class Sprite;

// Style colours that nothing sets.
constexpr uint32_t GRAPHIC_COLOUR_UNSET = 0xFF000000u;
// Pure green: transparent in a 16-bit graphic (0x00BBGGRR).
constexpr uint32_t GRAPHIC_KEY_COLOUR = 0x0000FF00u;

class Graphic : public Gadget {
public:
    // width x height (at least 1 x 1) of 8 bits per pixel, or 16 for any other value; cleared to the key.
    Graphic(int id, int x, int y, int width, int height, int bitsPerPixel, Window* window);
    ~Graphic() override;

    void Draw(Canvas* canvas, int x, int y) override;
    void Export(DlgRecord* record) override;
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override;
    // Within the area: a pixel of the 3 x 3 block around the point that is not the key, else the sprite's test.
    int HitTest(int x, int y) override;

    // The canvas to draw into, attached to the sprite's pixels.
    Canvas* GetCanvas() const { return canvas; }
    Sprite* GetSprite() const { return sprite; }
    // The columns left up to right (exclusive) of the rows top to bottom (inclusive), cut to the area;
    // colour 0x00BBGGRR.
    void FillRect(int left, int top, int right, int bottom, uint32_t colour);

    Sprite* sprite;   // owned
    Canvas* canvas;   // owned
    int32_t width, height;
    int32_t leftHeld, rightHeld;
    uint32_t styleColours[4];

private:
    // The pixel at (x, y) of the area as stored.
    uint32_t PixelAt(int x, int y) const;
};
