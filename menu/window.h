// A toolkit window: a rectangle on the screen with a background (a frame, a window file or a picture),
// its gadgets, a callback for its posted messages, a countdown timer and two fields free for the
// application. Only the MenuSystem creates and deletes windows.
#pragma once

#include "core/list.h"
#include "menu/gadget_table.h"
#include "menu/menu_all.h"
#include "menu/sprite_cache.h"
#include "menu/window_file.h"

#include <cstdint>
#include <string>

class Canvas;
class Graphic;
class Picture;
class Sprite;
struct GadgetGroup;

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

    // Gadget access. GadgetNotify sends (message, a, b) to the gadget of the id and answers its answer;
    // kind GADGET_ANY accepts any kind, another must match. 0 without sending when the gadget is absent
    // or of another kind. Off the pump thread it holds the menu lock.
    MenuParam GadgetNotify(int id, int kind, int message, MenuParam a, MenuParam b);
    // The gadget, or null with a diagnostic text.
    Gadget* GetGadget(int id);
    // The gadget, or null.
    Gadget* FindGadget(int id) const { return LookupGadget(id); }
    // Puts the gadget into both tables under the menu lock and marks it dirty; an id already held is
    // not refused. 1, or 0 for no gadget.
    int AddGadget(Gadget* gadget, int id);
    // Takes the id out of every group, then forgets, removes and deletes its gadget; the gadget's index
    // in the creation order, or -1 when the window holds no gadget of the id.
    int RemoveGadget(int id);

    // Placement and visibility: 1 when the window holds the id, else 0. Coordinates are client ones.
    int MoveGadget(int id, int x, int y);
    // Centred across the client area at the height y.
    int CenterGadgetX(int id, int y);
    // Off: the pointer passes through the gadget.
    void SetGadgetClickable(int id, int flag);
    int GetGadgetPos(int id, int* x, int* y);
    int GetGadgetSize(int id, int* width, int* height);
    int ShowGadget(int id);
    // The window is redrawn whole afterwards.
    int HideGadget(int id);
    int SetGadgetVisible(int id, int flag);
    int IsGadgetVisible(int id);
    // A count, then that many ids; 0 for a count below 1, else 1.
    int ShowGadgets(int count, ...);
    int HideGadgets(int count, ...);

    // The Add table: each makes a gadget of its kind and adds it; 1, or 0 when the gadget could not be
    // made whole (it is deleted, the window is unchanged).
    // A Button of the mode (ButtonMode), selected or not.
    int AddButton(int id, int x, int y, const char* spriteName, int mode, int selected);
    // A TextButton; spriteName null for the caption alone.
    int AddTextButton(int id, int x, int y, const char* fontName, const char* caption, int toggle,
                      const char* spriteName);

    // One-message wrappers: each sends through GadgetNotify and answers the last answer, 0 (null for a
    // text) when the window holds no gadget of the id or of the kind; nothing is sent then.
    // GM_SET_TEXT to a gadget of any kind, the text cut to 1023 characters.
    int GadgetPrintf(int id, const char* format, ...) __attribute__((format(printf, 3, 4)));
    int SetButtonState(int id, int on);
    int IsButtonSelected(int id);
    // Makes the button an auto-repeat button.
    int SetButtonRepeat(int id);
    int SetTextButtonColors(int id, uint32_t normal, uint32_t hover, uint32_t selected);
    int SetTextButtonStyle(int id, uint32_t alignment, int16_t width, int16_t height, int16_t xOffset,
                           int16_t yOffset);
    int SetTextButtonState(int id, int on);
    int IsTextButtonSelected(int id);
    int SetTextButtonText(int id, const char* text);
    const char* GetTextButtonText(int id);

    // Texts, inputs, sliders, statics and graphics. Each Add makes the gadget and adds it: 1, or 0 when
    // it cannot be made (its font or a required sprite missing). The wrappers send one message each and
    // answer the gadget's answer (0 when the id is not a gadget of that kind).
    int AddText(int id, int x, int y, const char* fontName, const char* text);
    int AddInput(int id, int x, int y, const char* fontName, const char* text, int width);
    int AddSlider(int id, int x, int y, int length, const char* spriteName, int gauge, int vertical);
    // A static showing a sprite of the sprite cache.
    int AddStatic(int id, int x, int y, const char* spriteName);
    // A static playing an animation file, which it owns.
    int AddAnimation(int id, int x, int y, const char* fileName);
    // bitsPerPixel 8 or 16; the graphic, or null.
    Graphic* AddGraphic(int id, int x, int y, int width, int height, int bitsPerPixel);
    int SetTextColor(int id, uint32_t colour);
    int SetText(int id, const char* text);
    // The text shown as it stands even when it begins like a styled text: for what users typed.
    int SetPlainText(int id, const char* text);
    const char* GetText(int id);
    int SetTextStyle(int id, uint32_t alignment, int16_t width, int16_t height, uint32_t verticalMode);
    int SetInputColor(int id, uint32_t colour);
    int SetInputEditColor(int id, uint32_t colour);
    int SetInputHoverColor(int id, uint32_t colour);
    int SetInputCursorColor(int id, uint32_t colour);
    int SetInputText(int id, const char* text);
    const char* GetInputText(int id);
    int SetInputMaxLength(int id, int length);
    // Three colours: the fill's start, middle and end.
    int SetSliderParams(int id, const uint32_t* colours);
    int SetSliderContinuous(int id, int on);
    // The fill runs from the thumb when maximum <= minimum, the other way round with invert.
    int SetSliderRange(int id, int minimum, int maximum, int invert);
    // The maximum.
    int GetSliderRange(int id, int* minimum, int* maximum);
    int SetSliderPos(int id, int value, int thumb);
    int GetSliderPos(int id, int thumb);
    // The amount of a wheel or paging step; 0 takes no wheel steps.
    int SetSliderWheel(int id, int step);
    // textId -1: no label; the format takes one integer.
    int SetSliderLabel(int id, int textId, const char* format);
    // 0 when the sprite cannot be had.
    int SetStaticSprite(int id, const char* spriteName);
    // The static shows the sprite without owning it.
    int SetStaticImage(int id, Sprite* sprite);
    Sprite* GetStaticImage(int id);
    int PlayStaticAnimation(int id, int sequence);
    Graphic* GetGraphic(int id);

    // Groups (GadgetGroupType). AddGroup takes up to count ids, ending early at an id of -1 after the
    // first; AddGroupArray ends at any -1. Both apply the group's rules once and answer its index, or -1
    // for a count below 1.
    int AddGroup(uint32_t type, int count, ...);
    int AddGroupArray(uint32_t type, int count, const int* ids);
    GadgetGroup* GroupAt(int index) const;
    // The group's rules for a member id, or with -1 for the group as it is added.
    void ApplyGroup(GadgetGroup* group, int id);
    // A member was shown, changed its selection or was left by Tab: the first group holding the id
    // reacts to it.
    void OnGroupMember(int id);
    // Takes the id out of the member list of every group.
    void RemoveFromGroups(int id);
    void ClearGroups();

    // Key bindings: a key presses a gadget (GM_BOUND_KEY). A binding already held is not added again.
    void AddKeyBinding(int gadgetId, int key);
    void ClearKeyBindings();
    // Presses every gadget bound to the key that the window holds; 1 when any was pressed.
    int OnKey(int key);

    // A client-relative rectangle is moved by the client origin; the area is clamped to the window.
    void AddDirty(const Rect* rect, int clientRelative);
    // The whole window while it is to be redrawn whole, Rect{} when clean, else the dirty area.
    void GetDirtyRect(Rect* out) const;
    int IsDirty() const;
    // Draws the dirty part (the whole window while it is to be redrawn whole), then forgets it.
    void Draw(Canvas* canvas);

    // Writes the window and its gadgets as a window export file (".dlg"); 1, or 0 when the file cannot
    // be created or written whole (nothing is left of it then).
    int ExportDialog(const char* fileName);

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
    PtrList groups;       // GadgetGroup*, owned, in the order added
    PtrList keyBindings;  // KeyBinding*, owned, in the order added
    void* userData;  // free for the application
    int32_t snapshotTaken;
    void* owner;     // free for the application

private:
    // A gadget whose construction reported an error is deleted (0); any other is added (1). Make the
    // gadget in a statement of its own: an argument list may read the error before the constructor ran.
    int AdoptGadget(Gadget* gadget, int error);
    // Appends the group, applies its rules and answers its index.
    int AppendGroup(GadgetGroup* group);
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
