// A toolkit window: a rectangle on the screen with a background (a frame, a window file or a picture),
// its gadgets, a callback for its posted messages, a countdown timer and two fields free for the
// application. Only the MenuSystem creates and deletes windows.
#pragma once

#include "menu/gadget_table.h"
#include "menu/menu_all.h"
#include "menu/sprite_cache.h"
#include "menu/window_file.h"

#include <cstdint>
#include <string>

class Canvas;
class Picture;
class Sprite;

constexpr uint32_t WINDOW_COLOUR_UNSET = 0xFF000000u;
// The colour key of every window background.
constexpr uint32_t WINDOW_COLOUR_KEY = 0x00FF00u;
// A window whose pieces need not be laid out yet, or could not be had, measures this.
constexpr int WINDOW_DEFAULT_WIDTH = 320;
constexpr int WINDOW_DEFAULT_HEIGHT = 200;

// The kinds of window, numbered as a window export file records them.
enum WindowKind : int {
    WINDOW_FRAME = 0,    // drawn with the frame sprites
    WINDOW_PLAIN = 1,    // no background of its own: it grabs the screen under it once
    WINDOW_FILE = 3,     // built from a window file
    WINDOW_PICTURE = 4,  // a picture as its background
};

// The frame pieces in the order top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
enum FramePiece : int {
    FRAME_TOP_LEFT, FRAME_TOP, FRAME_TOP_RIGHT, FRAME_RIGHT,
    FRAME_BOTTOM_RIGHT, FRAME_BOTTOM, FRAME_BOTTOM_LEFT, FRAME_LEFT,
};

class Window {
public:
    // A frame window: (x, y) its top-left, the client area clientWidth x clientHeight inside the frame
    // of the MenuSystem's frame sprites (no frame without them). Colours are 0x00BBGGRR in the order
    // top-left, bottom-right, top-right, bottom-left, WINDOW_COLOUR_UNSET where not set.
    Window(MenuSystem* menu, int x, int y, int clientWidth, int clientHeight, WindowCallback callback,
           const uint32_t colours[4]);
    // A window built from a window file at (x, y), with an optional overlay sprite over its pieces.
    Window(MenuSystem* menu, int x, int y, const char* windowFileName, WindowCallback callback,
           const uint32_t colours[4], const char* overlaySprite);
    // A window at (0, 0) of a picture file's size; 320 x 200 without a background when it cannot be read.
    Window(MenuSystem* menu, const char* pictureFile, WindowCallback callback);
    // A window at (0, 0) on a picture, which it takes over.
    Window(MenuSystem* menu, Picture* picture, WindowCallback callback);
    // Deletes its gadgets and everything it owns, and gives its cached sprites back.
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowKind Kind() const;

    // Only on a change: re-runs the mouse dispatch and posts MM_WINDOW_SHOW or MM_WINDOW_HIDE (id -1).
    void SetVisible(int flag);
    // Nothing without a callback.
    void PostMessage(MenuParam id, int message, MenuParam param);
    // Posts MM_TIMER every ms milliseconds from now; a running timer restarts.
    void StartTimer(int ms);
    void Tick(int elapsedMs);

    // Screen coordinates; right and bottom exclusive.
    int ContainsPoint(int x, int y) const { return windowRect.Contains(x, y); }
    void ClientToScreen(int* x, int* y) const;
    void ScreenToClient(int* x, int* y) const;
    // The last-created gadget hit at the screen point, or null; *onWindow tells whether the point is
    // on the window: on a gadget, or where the background is not transparent.
    Gadget* GadgetAtPoint(int x, int y, int* onWindow);
    // Whether the gadget is hit at the screen point and no gadget created after it is.
    int IsPointOverGadget(int x, int y, Gadget* gadget) { return PointOverGadget(x, y, gadget, 0); }
    int IsPointOverGadgetHover(int x, int y, Gadget* gadget) { return PointOverGadget(x, y, gadget, 1); }
    // The visible wheel-enabled slider whose centre is nearest the screen point (a later-created one
    // only when strictly nearer), with the squared distance; null and 0 when there is none.
    Gadget* NearestSlider(int x, int y, int* squaredDistance);

    int IndexOfId(int id, int insert) const { return gadgets.IndexOfId(id, insert); }
    Gadget* LookupGadget(int id) const { return gadgets.Lookup(id); }

    // A client-relative rectangle is moved by the client origin; the area is clamped to the window.
    void AddDirty(const Rect* rect, int clientRelative);
    // The whole window while it is to be redrawn whole, Rect{} when clean, else the dirty area.
    void GetDirtyRect(Rect* out) const;
    int IsDirty() const;
    // Draws the dirty part (the whole window while it is to be redrawn whole), then forgets it.
    void Draw(Canvas* canvas);

    // Reads the window file and takes its piece sprites; a missing file leaves the window without pieces.
    void LoadWindowFile(const char* fileName);
    // Composes the background: pieces of a window file with everything outside them transparent, or
    // the fill and frame of a frame window.
    void BuildBackground();
    // Marks the cells of grid (columns x rows, 0 empty, 2 a piece) that the empty cell (x, y) reaches
    // through empty cells with 1.
    static void FloodOutside(uint8_t* grid, int x, int y, int columns, int rows);

    int32_t id;
    Rect windowRect;  // screen coordinates
    Rect clientRect;  // the gadgets' area; gadget coordinates are relative to its top-left
    int32_t creationX, creationY, creationWidth, creationHeight;
    Rect dirtyRect;   // empty when clean
    WindowCallback callback;
    int32_t visible;
    Sprite* background;  // owned; window-sized, keyed on pure green; the window canvas draws into it
    SpriteInfo overlay;  // drawn over a window file's pieces
    Canvas* canvas;      // owned; attached to the background's pixels
    int32_t redrawWhole;
    GadgetTable gadgets;
    std::string name;  // the window file or picture file
    uint32_t colours[4];
    int32_t setColours;
    Sprite* frameSprites[FRAME_PIECES];  // the MenuSystem's, not owned
    MenuSystem* menu;
    Picture* picture;  // owned
    WindowFile windowFile;
    int32_t needsBuild;
    int32_t fileWindow;
    int32_t frameWindow;
    int32_t timerOn;
    int32_t timerInterval;
    int32_t timerCountdown;
    void* userData;  // free for the application
    int32_t snapshotTaken;
    void* owner;     // free for the application

private:
    // The gadget's hit test (its hover test with hover), 0 when a gadget created after it is hit.
    int PointOverGadget(int x, int y, Gadget* gadget, int hover);
    // What every constructor does first.
    void Init(MenuSystem* menu, WindowCallback callback);
    void SetColours(const uint32_t given[4]);
    // Counts the colours, makes a frame window's background, builds it and sets the rectangles.
    void Layout(int x, int y, int width, int height);
    // A blank window-sized background keyed on pure green, with the window canvas attached.
    int MakeBackground(int width, int height);
    void FreeBackground();
    void FreeWindowFile();
    void BuildFileBackground();
    void BuildFrameBackground();
    void FillBackground();
    void FramePieceSize(int piece, int* width, int* height) const;
    // The picture is made 16-bit for the screen; the window takes its size.
    void TakePicture(Picture* given);
};
