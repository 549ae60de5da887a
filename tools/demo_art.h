// The demo home's artwork drawn in code: toolkit pieces, the soft cursor and the backgrounds, in one
// palette of night blues with steel-blue bevels and gold highlights.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// Pure green in 5-5-5: the colour key of the screens' sprites.
constexpr uint16_t DEMO_GREEN_KEY = 0x03E0;
// The path of a file below folder, a '/' put between them unless folder ends in a separator.
std::string DemoHomePath(const char* folder, const char* name);
// The path of a file of folder's "sprites" folder.
std::string DemoSpritePath(const char* folder, const char* name);
// Writes the artwork as a 16-bit .spr file of 5-5-5 pixels, with the colour key when any pixel is
// transparent; 1/0.
int SaveDemoSprite(const DemoArt& art, const char* path, uint16_t key);
// The same keyed with pure green; 1, or 0 with "cannot write PATH" in *error.
int WriteDemoSprite(const DemoArt& art, const std::string& path, std::string* error);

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

// The look of a text-button family: the pieces' height, the widths of the left, middle and right pieces, the
// radius of the rounded ends (flat bottom: only the top corners are round), and each
// state's body gradient from top to bottom (0 normal, 1 selected, 2 under the mouse, 3 both).
struct CapsuleLook {
    int height, leftWidth, middleWidth, rightWidth, radius;
    bool flatBottom;
    uint32_t top[4], bottom[4];
};
// Piece part (0 left, 1 middle, 2 right) of state set 0..3.
DemoArt DrawCapsulePiece(const CapsuleLook& look, int state, int part);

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
