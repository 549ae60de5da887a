// The toolkit's central object: it owns the windows, queues input from the window thread, runs posted
// messages on the main thread and draws the dirty parts of the screen, one Pump step at a time.
#pragma once

#include "core/list.h"
#include "core/named_lock.h"
#include "menu/font_cache.h"
#include "menu/input_ring.h"
#include "menu/menu_all.h"
#include "menu/post_ring.h"
#include "menu/sprite_cache.h"
#include "menu/text_style.h"

#include <atomic>
#include <cstdint>

class Canvas;
class Font;
class HelpBubble;
class LoadClass;
class Picture;
class PopupMenu;
class RenderTarget;
class ScreenTransition;
class Sprite;

// The frame sprites of frame windows are this base's "%s_%02d.spr", 00 to 07.
constexpr char FRAME_SPRITE_BASE[] = "REQUEST_OUTL";
// The cursor the toolkit draws while the soft mouse is on.
constexpr char SOFT_MOUSE_SPRITE[] = "mouse.spr";
constexpr int TOOLTIP_DELAY = 500;     // ms the pointer rests on a gadget before its tooltip shows
constexpr int TOOLTIP_OFFSET_Y = 24;   // the bubble's place below the pointer
constexpr int KEEP_TOOLTIP_DELAY = -999;  // SetTooltipDelay's value for "enable, keep the delay"
constexpr int AT_MOUSE = -999;         // ShowTooltip's position for "at the pointer"

namespace platform {
class MainWindow;
struct WindowEvent;
}  // namespace platform

// The pointer record handed to gadgets with each mouse message.
struct MouseState {
    int32_t x, y;    // client coordinates of the event
    int32_t dx, dy;  // change since the previous mouse event
    uint32_t keyFlags;
    int32_t captured;  // 1 once the event went to a capture gadget
};

// A pointer position handed to callbacks with the raw button and click messages.
struct MousePoint {
    int32_t x, y;
};

// The windows and gadgets the MenuSystem keeps hold of between pump steps.
enum MenuRefKind : int {
    REF_CAPTURE,      // the gadget that receives every mouse event while it holds the mouse
    REF_HOVER,        // the gadget under the pointer
    REF_FOCUS,        // the gadget that takes keys first
    REF_TOOLTIP,      // the gadget whose tooltip is due or shown
    REF_REPEAT,       // the auto-repeat target
    REF_POPUP_OWNER,  // the window the open pop-up menu's choice goes to (no gadget)
    REF_MODAL,        // the window that alone receives mouse input (no gadget)
    REF_COUNT,
};

// One such reference: the window by its id (-1 for none) and, where one is needed, a gadget of it.
struct MenuRef {
    int32_t windowId = -1;
    Gadget* gadget = nullptr;
};

class MenuSystem {
public:
    // display and window may be null (headless: nothing is drawn, no window is served).
    MenuSystem(RenderTarget* display, platform::MainWindow* window, LoadClass* files, int width, int height);
    // Cancels every pending message, then deletes every window.
    virtual ~MenuSystem();
    MenuSystem(const MenuSystem&) = delete;
    MenuSystem& operator=(const MenuSystem&) = delete;

    // The MenuSystem the requesters open on: the one made last, while it lives (the application has one).
    static MenuSystem* Current();

    // One step: tick, at most one input event, every posted message, redraw. With measure non-zero,
    // the milliseconds the step took.
    int Pump(int measure = 0);
    void Tick();
    void RunPostedMessages();

    // 1 when queued.
    int PostMessage(WindowCallback callback, Window* window, MenuParam id, int message, MenuParam param);
    // Queues (global callback, null, 0, message, param); 0 without a global callback.
    int PostGlobal(int message, MenuParam param);
    void SetGlobalCallback(GlobalCallback callback) { globalCallback = callback; }
    GlobalCallback GetGlobalCallback() const { return globalCallback; }
    // Marks the window's pending messages as cancelled.
    void CancelMessages(Window* window);

    // Each makes a hidden window and returns its id, or -1 when MAX_MENUS windows exist. Colours are
    // 0x00BBGGRR (top-left, bottom-right, top-right, bottom-left corner), WINDOW_COLOUR_UNSET where not set.
    // A window of a client area width x height framed by the frame sprites (the requesters).
    int CreateFrameWindow(int x, int y, int width, int height, WindowCallback callback, uint32_t colour0,
                          uint32_t colour1, uint32_t colour2, uint32_t colour3);
    // A window built from a window file; overlaySprite may be null.
    int CreateFileWindow(int x, int y, const char* windowFile, WindowCallback callback, uint32_t colour0,
                         uint32_t colour1, uint32_t colour2, uint32_t colour3, const char* overlaySprite);
    // A window at (0, 0) whose background is a picture file.
    int CreateRequester(const char* pictureFile, WindowCallback callback);
    // A window at (0, 0) on a picture, which the window takes over (deleted when no window can be made).
    int CreatePictureWindow(Picture* picture, WindowCallback callback);
    Window* FindWindow(int id, int* slot = nullptr);
    int GetWindowId(Window* window);
    int ShowWindow(int id);
    void HideWindow(int id);
    void DeleteWindow(Window* window);
    int WindowCount() const { return windowCount; }
    // Slot 0 is the bottom window, WindowCount() - 1 the topmost.
    Window* WindowAt(int slot) const;

    // Process-wide: 1 makes every Input gadget insert, 0 overwrite.
    void SetInsertMode(int insert);
    static int GetInsertMode();

    // The references to windows and gadgets. A window or gadget that goes is forgotten by ForgetRefs,
    // which DeleteWindow, HideWindow and the gadget's destructor call: nothing is cleared anywhere else.
    // window may be null for a gadget outside any window.
    void SetRef(MenuRefKind kind, Window* window, Gadget* gadget);
    void ClearRef(MenuRefKind kind);
    Gadget* RefGadget(MenuRefKind kind) const { return refs[kind].gadget; }
    int RefWindowId(MenuRefKind kind) const { return refs[kind].windowId; }
    // Looked up by its id: null once the window is gone.
    Window* RefWindow(MenuRefKind kind);
    // Every reference to the window (and its gadgets) or to the gadget, with what leaving entails: the
    // tooltip gadget's MM_HOVER_LEAVE, the end of auto-repeat; a gadget also leaves the tick list.
    void ForgetRefs(const Window* window, const Gadget* gadget);

    void SetModalWindow(Window* window) { SetRef(REF_MODAL, window, nullptr); }
    void ClearModalWindow() { ClearRef(REF_MODAL); }
    Window* GetModalWindow() { return RefWindow(REF_MODAL); }

    // Auto-repeat: message 61 now, after REPEAT_FIRST_DELAY, then every REPEAT_INTERVAL ms.
    void StartRepeat(Window* window, Gadget* gadget);
    void StopRepeat();
    void AddTickGadget(Gadget* gadget);
    void RemoveTickGadget(Gadget* gadget);
    void ForgetFocus(Gadget* gadget);
    // ForgetRefs for a gadget that is removed, and for a window that is hidden or deleted.
    void ClearGadgetRefs(Gadget* gadget) { ForgetRefs(nullptr, gadget); }
    void ClearWindowRefs(Window* window) { ForgetRefs(window, nullptr); }

    // Input (window thread): one event into the ring; append = 0 lets it merge. 1 when queued or merged.
    int PushInput(int append, uint32_t message, int32_t wParam, int32_t x, int32_t y);
    // The window's events, on the window thread; 1 where the event was handled.
    int HandleWindowMessage(const platform::WindowEvent& event);
    // Input not yet dealt with: the events in the ring, and one being dispatched until its step has run
    // its messages and drawn the screen.
    int InputPending() const { return input.Pending() + inputBusy.load(); }

    // Input dispatch (main thread).
    void DispatchInput(uint32_t message, int32_t wParam, int32_t x, int32_t y);
    void DispatchKey(int key);
    void DispatchMouse(uint32_t message, int x, int y, uint32_t keyFlags);
    void DispatchWheel(uint32_t message, int32_t delta, int x, int y);
    void ResendMouseMove();
    // Keyboard activation: the gadget of the id becomes the hover gadget and is sent GM_ACTIVATE; a
    // non-zero answer gives it the mouse. Nothing unless the window is visible and no other is modal.
    void SetActiveGadget(Window* window, int gadgetId);
    void SetFocusGadget(Gadget* gadget);
    Gadget* GetFocusGadget() const { return RefGadget(REF_FOCUS); }
    Gadget* GetCaptureGadget() const { return RefGadget(REF_CAPTURE); }
    Gadget* GetHoverGadget() const { return RefGadget(REF_HOVER); }

    // Tooltips. The tooltip gadget is the gadget last found under the pointer; its text shows once the
    // pointer has rested on it for the delay. x, y of AT_MOUSE: beside the pointer.
    void ShowTooltip(const char* text, int x, int y);
    void HideTooltip();
    // KEEP_TOOLTIP_DELAY only enables tooltips.
    void SetTooltipDelay(int ms);
    Gadget* GetTooltipGadget() const { return RefGadget(REF_TOOLTIP); }
    int IsTooltipShown() const { return tooltipShown; }

    // The sprite cache. GetSprite: 1 with the sprite in out, else 0 (a required one leaves a diagnostic
    // text). Sprites released stay until PurgeSprites, which every DeleteWindow runs.
    int GetSprite(const char* name, int required, SpriteInfo* out);
    void ReleaseSprite(SpriteInfo* info);
    void PurgeSprites();
    const SpriteCacheEntry* FindCachedSprite(const char* key) const;
    const SpriteCache& GetSpriteCache() const { return sprites; }
    // The frame sprites "<base>_00.spr" to "<base>_07.spr", all or none; 1/0.
    int LoadFrameSprites(const char* base);
    Sprite* FrameSprite(int piece) const;
    // The font cache: a font is freed at its last release.
    Font* GetFont(const char* name);
    void ReleaseFont(Font* font);
    // The name the font is cached under (at most 63 characters), or "".
    void GetFontName(const Font* font, char out[CACHE_KEY_SIZE]) const;
    void FreeFontCache();
    const FontCache& GetFontCache() const { return fonts; }
    // The tooltip bubble's font, taken through the font cache.
    void SetTooltipFont(const char* name);
    Font* GetTooltipFont() const;
    HelpBubble* GetBubble() const { return bubble; }

    // The pop-up menu of the skin "<name>_00.spr" to "_08.spr", with the colours black and white; 1, or
    // 0 when a piece is missing: there is no pop-up menu then, and the pop-up calls do nothing.
    int LoadPopupSkin(const char* name);
    // 0x00BBGGRR: the items' text and the highlighted item's.
    void SetPopupColors(uint32_t normal, uint32_t highlight);
    // Opens the pop-up menu of the items (up to a null) for the owner, whose callback gets the choice
    // as MM_ENDRCLICK (the item's index as id, the tag as param: POPUP_NO_TAG from OpenPopup), in the
    // text style's font. colours may be null; x, y of POPUP_AT_MOUSE: a little up and left of the pointer.
    void OpenPopup(Window* owner, const char* const* items, const uint32_t* colours, int x, int y);
    void OpenPopupTagged(Window* owner, int tag, const char* const* items, const uint32_t* colours, int x, int y);
    PopupMenu* GetPopup() const { return popup; }
    // Closes an open pop-up menu without a choice.
    void ClosePopup();
    TextStyle* GetTextStyle() { return &textStyle; }

    // Redraw. The screen dirty rectangle marks areas whose background is redrawn with every window
    // over them; each window keeps its own dirty area besides.
    void AddDirty(int left, int top, int right, int bottom);
    void AddDirtyRect(const Rect* rect);
    void InvalidateAll();
    void SetDrawing(int on);
    int IsDrawing() const { return drawingOn.load(); }
    // The pump's last step: tooltip timing, then a frame when anything is dirty.
    void Update();
    // One frame: composed (or a transition step), the soft mouse, presented while the application is active.
    void Redraw();
    // Attaches the canvas for the frame: to the off-screen picture when a window change starts a
    // transition, else to the display. 1/0; *onDisplay tells which (EndDraw only follows a BeginDraw).
    int BeginFrame(int* onDisplay);
    // Draws into canvas what changed: everything after a full-redraw request, else the dirty area with
    // every window over it, else only the dirty windows (and those over them).
    void Compose(Canvas* canvas);
    // The window thread's presenter of an area the window system lost.
    void PaintPresent(const Rect* rect);
    const Rect& GetDirty() const { return dirty; }
    // Writes the screen as a run-length TGA file of 5-5-5 pixels; 1/0.
    int SaveScreenTGA(const char* fileName);
    const Rect& GetUpdateRect() const { return updateRect; }

    // The screen background, converted to 16 bits with dithering; 1/0. Without one the areas no
    // window covers are cleared.
    int SetBackground(const char* pictureFile);
    void ReleaseBackground();
    const Picture* GetBackground() const { return background; }
    // Copies the screen into a 16-bit picture (from the top-left, the picture's size); 1/0.
    int GrabScreen(Picture* picture);

    // Exports the window (else the modal window, else the topmost visible window under the pointer of
    // the state) to the file, or to the file the user names in the save dialog, which blocks until it
    // is answered; 1 when a file was written.
    int ExportWindowDialog(Window* window, const char* fileName, const MouseState* state);

    // On: every window change is revealed by a transition.
    void SetTransition(int on);
    // A running transition is completed on the screen at once, so that the screen shows the whole frame.
    void CompleteTransition();
    ScreenTransition* GetTransition() const { return transition; }
    // On: the toolkit draws the cursor sprite at the pointer and the system cursor is hidden. Without
    // the sprite the soft mouse stays off.
    void SetSoftMouse(int on);
    int IsSoftMouse() const { return softMouseOn; }

    NamedLock& MenuLock() { return *menuLock; }
    RenderTarget* GetDisplay() const { return display; }
    Canvas* GetCanvas() const { return canvas; }
    LoadClass* GetFiles() const { return files; }
    platform::MainWindow* GetWindowHandle() const { return windowHandle.load(); }
    uint32_t GetPumpThread() const { return pumpThread.load(); }
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    int MouseX() const { return mouseX; }
    int MouseY() const { return mouseY; }

    void* focusChain;  // set by the application, read only by its global callback
    int32_t redrawNow;  // set after a group's selection changed: redraw before the click's messages run

private:
    int AllocWindowSlot(int* id);
    // Takes a slot under the menu lock, then makes the window; its id, or -1 without a slot.
    template <class Make>
    int CreateWindowWith(Make make);
    void DeleteFrameSprites();
    // Offers a mouse event to one window; 1 when the window takes it, with the gadget's answer.
    int OfferMouse(int message, Window* window, int x, int y, MenuParam* answer);
    // Whether a visible window above the window covers the point with a gadget or an opaque part.
    int IsCovered(const Window* window, int x, int y);
    void CreateCanvas();
    void DeleteCanvas();
    // The background under the area, or a clear area without a background picture.
    void DrawBackground(Canvas* canvas, const Rect& area);
    // A window change while a transition runs: the running one is completed on the screen first.
    void FinishTransition();
    // The tooltip gadget is forgotten: MM_HOVER_LEAVE where it wants it, and the bubble hidden.
    void LeaveTooltip();
    // Shows the tooltip that is due.
    void UpdateTooltip();
    // The tick's part: the cursor's old and new places become dirty when the pointer moved.
    void TrackSoftMouse();
    void DrawSoftMouse(Canvas* canvas);
    Rect SoftMouseRect(int x, int y) const;
    // The overlays over every window: the pop-up menu, which takes the mouse while it is open, and the
    // tooltip bubble.
    int PopupIsOpen() const;
    void PopupMouse(int gadgetMessage, int x, int y);
    int BubbleIsVisible() const;
    void BubbleShow(const char* text, int x, int y);
    void BubbleHide();
    // Draws both over the frame; the bubble's changed area joins the update rectangle.
    void DrawOverlays(Canvas* canvas);

    RenderTarget* display;
    Canvas* canvas;
    LoadClass* files;
    Window* windows[MAX_MENUS];
    Rect dirty;
    Picture* background;
    NamedLock* menuLock;
    MenuRef refs[REF_COUNT];
    int32_t redrawFlag;
    int32_t fullRedraw;
    int32_t windowCount;
    int32_t mouseX, mouseY;
    int32_t screenWidth, screenHeight;
    std::atomic<int32_t> drawingOn;
    InputRing input;
    PostRing posted;
    GlobalCallback globalCallback;
    std::atomic<uint32_t> pumpThread;
    std::atomic<platform::MainWindow*> windowHandle;
    PtrList tickList;
    int32_t repeatFirstDelay;
    int32_t repeatInterval;
    int32_t repeatCountdown;
    int32_t screenChanged;
    Rect updateRect;
    int32_t nextWindowId;
    uint32_t lastTickTime;
    int32_t ticked;  // 0 until the first tick
    // Held buttons as the window thread saw them, for the key flags of mouse events.
    int32_t leftHeld, rightHeld;
    std::atomic<int32_t> inputBusy;  // 1 from taking an event until the end of its pump step
    // Set by the window thread after reactivation; the pump then redraws the whole screen.
    std::atomic<int32_t> invalidateRequest;
    MouseState mouseState;
    MousePoint clickPoint;
    uint32_t tooltipDue;
    int32_t tooltipOffsetX, tooltipOffsetY;
    int32_t tooltipsEnabled, tooltipShown;
    int32_t tooltipDelay;
    ScreenTransition* transition;
    SpriteInfo softMouseSprite;
    int32_t softMouseLastX, softMouseLastY;  // -9999 until first drawn
    int32_t softMouseOn;
    SpriteCache sprites;
    FontCache fonts;
    Sprite* frameSprites[FRAME_PIECES];
    TextStyle textStyle;
    PopupMenu* popup;
    HelpBubble* bubble;
};
