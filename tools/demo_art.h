// The demo home's artwork drawn in code: toolkit pieces, the soft cursor and the backgrounds, in one
// palette of night blues with steel-blue bevels and gold highlights.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels 0x00RRGGBB row after row; a pixel may be transparent.
struct DemoArt {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    std::vector<uint8_t> opaque;

    DemoArt(int w, int h) : width(w), height(h), rgb(size_t(w) * size_t(h), 0), opaque(size_t(w) * size_t(h), 1) {}
    void Set(int x, int y, uint32_t colour)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        rgb[size_t(y) * width + x] = colour;
        opaque[size_t(y) * width + x] = 1;
    }
    void Clear(int x, int y)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        opaque[size_t(y) * width + x] = 0;
    }
    // 5-5-5 pixels; transparent ones become key.
    std::vector<uint16_t> To555(uint16_t key) const;
};

// Edge length of every frame piece of the requester frame.
constexpr int FRAME_PIECE_SIZE = 8;
// Piece 0..7 of the requester frame, in the order top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left.
DemoArt DrawFramePiece(int piece);

// Edge length of the pieces the dialogs' window files are built from, and the width of their bevel.
constexpr int DIALOG_PIECE_SIZE = 10;
constexpr int DIALOG_BORDER = 5;
// Piece 0..7 of the dialogs' window files, in the order of the frame pieces: a thin bevel on the outer
// sides, transparent inside, so that the window's own fill shows through.
DemoArt DrawDialogPiece(int piece);

// Height of the requester button pieces and the width of each of them.
constexpr int TEXT_BUTTON_HEIGHT = 22;
constexpr int TEXT_BUTTON_PIECE_WIDTH = 8;
// Sprite number 0..8 of the requester button: state (0 normal, 1 pressed, 2 hover) = number % 3, piece
// (0 left, 1 middle, 2 right) = number / 3.
DemoArt DrawTextButtonPiece(int number);

// Border width and height of the pop-up skin.
constexpr int POPUP_BORDER = 6;
// Piece 0..8 of the pop-up skin, a 3 x 3 frame from the top-left corner to the bottom-right.
DemoArt DrawPopupPiece(int piece);

// The soft cursor: an arrow whose tip is the top-left pixel.
DemoArt DrawMouseCursor();

// An 800 x 600 screen background: the start pages' (info 0) or the information page's (info 1).
DemoArt DrawBackground(int info);
