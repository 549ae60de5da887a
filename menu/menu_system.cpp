// MenuSystem core: construction, the pump step and its tick, posting, and the window slots.
#include "menu/menu_system.h"

#include "gfx/picture.h"
#include "menu/gadget.h"
#include "menu/help_bubble.h"
#include "menu/popup_menu.h"
#include "menu/screen_transition.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "platform/clock.h"
#include "platform/thread.h"

#include <cstdarg>
#include <cstdio>

#include "core/safeguards.h"

namespace {

// Builds and tears down the MenuSystem and drives it one Pump step at a time: timers tick, an
// input event is dispatched, posted messages run and the changed screen is redrawn. Windows stand
// in an array ordered from bottom to top, without gaps, and the menu lock is held while slots are
// taken or removed. References kept between steps name their window by id, and HideWindow and
// DeleteWindow drop them through ForgetRefs.
std::atomic<MenuDebugSink> gDebugSink{nullptr};
std::atomic<int32_t> gInsertMode{1};
MenuSystem* gCurrent = nullptr;

}  // namespace

void SetMenuDebugSink(MenuDebugSink sink) { gDebugSink.store(sink); }

void MenuDebug(const char* format, ...)
{
    // Loaded once, so a sink reset between the test and the call cannot lead to a null call.
    // Longer text is cut to 511 characters.
    MenuDebugSink sink = gDebugSink.load();
    if (!sink) return;
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    sink(text);
}

MenuSystem::MenuSystem(RenderTarget* display, platform::MainWindow* window, LoadClass* files, int width, int height)
    : focusChain(nullptr), redrawNow(0), display(display), canvas(nullptr), files(files), windows(),
      dirty(), background(nullptr), menuLock(new NamedLock("MenuCriticalSection")), refs(), redrawFlag(1), fullRedraw(1),
      windowCount(0), mouseX(0), mouseY(0), screenWidth(width), screenHeight(height), drawingOn(1),
      globalCallback(nullptr), pumpThread(platform::CurrentThreadId()), windowHandle(window), tickList(0),
      repeatFirstDelay(REPEAT_FIRST_DELAY),
      repeatInterval(REPEAT_INTERVAL), repeatCountdown(0), screenChanged(0), updateRect(),
      nextWindowId(FIRST_WINDOW_ID), lastTickTime(0), ticked(0), leftHeld(0), rightHeld(0),
      inputBusy(0), invalidateRequest(0), mouseState(), clickPoint(), tooltipDue(0), tooltipOffsetX(0),
      tooltipOffsetY(TOOLTIP_OFFSET_Y), tooltipsEnabled(1), tooltipShown(0), tooltipDelay(TOOLTIP_DELAY),
      transition(nullptr), softMouseSprite(), softMouseLastX(-9999), softMouseLastY(-9999), softMouseOn(0),
      frameSprites(), textStyle(), popup(nullptr), bubble(nullptr)
{
    // The canvas comes first because the bubble and the frame sprites are built on it; the window
    // is attached only once these exist.
    CreateCanvas();
    bubble = new HelpBubble(canvas, this);
    LoadFrameSprites(FRAME_SPRITE_BASE);
    if (window) AttachMenuSystem(window, this);
    gCurrent = this;
}

MenuSystem* MenuSystem::Current() { return gCurrent; }

MenuSystem::~MenuSystem()
{
    if (gCurrent == this) gCurrent = nullptr;
    if (softMouseOn) ReleaseSprite(&softMouseSprite);
    softMouseOn = 0;
    SetDrawing(0);
    DetachMenuSystem(this);
    // The owners of pending messages may be gone already: nothing more is delivered.
    posted.CancelAll();
    {
        LockScope guard(*menuLock);
        // Entries are nulled one by one while windowCount stays, so a lookup made during a
        // window's deletion skips those already gone.
        for (int i = windowCount - 1; i >= 0; i--) {
            delete windows[i];
            windows[i] = nullptr;
        }
        windowCount = 0;
    }
    // After the windows, whose gadgets still use the references while they are destroyed.
    for (MenuRef& ref : refs) ref = MenuRef{};
    PurgeSprites();
    delete transition;
    transition = nullptr;
    delete background;
    background = nullptr;
    DeleteFrameSprites();
    delete popup;
    popup = nullptr;
    // Before FreeFontCache, as the bubble's font comes from that cache.
    delete bubble;
    bubble = nullptr;
    FreeFontCache();
    DeleteCanvas();
    delete menuLock;
}

// Taking one event per step lets its messages and redraw finish before the next event is looked
// at. A callback may enter Pump again, sharing the rings and inputBusy with the outer step. The
// measured time starts after Tick.
int MenuSystem::Pump(int measure)
{
    pumpThread.store(platform::CurrentThreadId());
    Tick();
    uint64_t start = measure ? platform::PerfCounter() : 0;
    InputEvent event;
    // Input still in the ring once the quit event is set is never dispatched.
    if (!QuitEvent().IsSet()) {
        // Marked before the event leaves the ring, so that it is never seen as done meanwhile.
        if (input.Pending()) inputBusy.store(1);
        if (input.Take(&event)) {
            DispatchInput(event.message, event.wParam, event.x, event.y);
            // A group change is on screen before the click's messages run.
            if (redrawNow) {
                redrawNow = 0;
                Redraw();
            }
        }
    }
    RunPostedMessages();
    Update();
    // A nested modal loop's step ends here too: the program then waits for input.
    inputBusy.store(0);
    if (!measure) return 0;
    uint64_t frequency = platform::PerfFrequency();
    if (!frequency) return 0;
    return int((platform::PerfCounter() - start) * 1000 / frequency);
}

void MenuSystem::Tick()
{
    if (softMouseOn) TrackSoftMouse();
    uint32_t now = platform::TimeMs();
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. The first
    // tick and any gap above MAX_TICK_ELAPSED count as 0, so a long pause does not run timers down
    // at once.
    uint32_t elapsed = ticked ? now - lastTickTime : 0;
    if (elapsed > MAX_TICK_ELAPSED) elapsed = 0;
    ticked = 1;
    lastTickTime = now;

    int count = tickList.Count();
    for (int i = 0; i < count; i++) {
        if (auto* gadget = static_cast<Gadget*>(tickList.Get(i))) gadget->Tick(int(elapsed));
    }
    // At most one repeat per tick. With 10 ms left, an interval of 50 and 30 ms elapsed, the
    // countdown goes to -20 and then to 30. It is renewed before the message, so a StartRepeat or
    // StopRepeat in the handler has the last word.
    if (Gadget* repeat = RefGadget(REF_REPEAT)) {
        repeatCountdown -= int(elapsed);
        if (repeatCountdown <= 0) {
            // The overshoot is carried, so the repeats keep their rate whatever the pump's pace.
            repeatCountdown += repeatInterval;
            repeat->HandleMessage(GM_REPEAT, 0, 0);
        }
    }
    for (int i = 0; i < windowCount; i++) {
        if (windows[i]) windows[i]->Tick(int(elapsed));
    }
}

void MenuSystem::RunPostedMessages()
{
    PostedMessage entry;
    // Each entry leaves the ring before its callback runs: a nested pump goes on with those behind it.
    while (posted.Take(&entry)) {
        if (entry.message == MM_USER || !entry.callback) continue;
        entry.callback(entry.window, entry.id, entry.message, entry.param);
    }
}

int MenuSystem::PostMessage(WindowCallback callback, Window* window, MenuParam id, int message, MenuParam param)
{
    return posted.Post(PostedMessage{callback, window, id, message, param});
}

int MenuSystem::PostGlobal(int message, MenuParam param)
{
    if (!globalCallback) return 0;
    PostMessage(globalCallback, nullptr, 0, message, param);
    return 1;
}

void MenuSystem::CancelMessages(Window* window) { posted.Cancel(window); }

// Reserves the slot above all others. The caller must hold the menu lock until the slot is filled,
// since windowCount already includes it. A failed call still uses up an id.
int MenuSystem::AllocWindowSlot(int* id)
{
    LockScope guard(*menuLock);
    screenChanged = 1;
    *id = nextWindowId++;
    if (windowCount >= MAX_MENUS) {
        MenuDebug("To many windows created. Please delete unused windows or change define 'MAX_MENUS' in "
                  "'menu_all'");
        return -1;
    }
    return windowCount++;
}

// Shared by the four creators: make runs only when there is a slot, with the lock held. Meanwhile
// the new slot is null, which FindWindow and Tick allow for, and the window gets its id only
// afterwards.
template <class Make>
int MenuSystem::CreateWindowWith(Make make)
{
    LockScope guard(*menuLock);
    int id;
    int slot = AllocWindowSlot(&id);
    if (slot < 0) return -1;
    Window* window = make();
    window->id = id;
    windows[slot] = window;
    return id;
}

int MenuSystem::CreateFrameWindow(int x, int y, int width, int height, WindowCallback callback, uint32_t colour0,
                                  uint32_t colour1, uint32_t colour2, uint32_t colour3)
{
    const uint32_t colours[4] = {colour0, colour1, colour2, colour3};
    return CreateWindowWith([&] { return new Window(this, x, y, width, height, callback, colours); });
}

int MenuSystem::CreateFileWindow(int x, int y, const char* windowFile, WindowCallback callback, uint32_t colour0,
                                 uint32_t colour1, uint32_t colour2, uint32_t colour3, const char* overlaySprite)
{
    const uint32_t colours[4] = {colour0, colour1, colour2, colour3};
    return CreateWindowWith([&] { return new Window(this, x, y, windowFile, callback, colours, overlaySprite); });
}

int MenuSystem::CreateRequester(const char* pictureFile, WindowCallback callback)
{
    return CreateWindowWith([&] { return new Window(this, pictureFile ? pictureFile : "", callback); });
}

int MenuSystem::CreatePictureWindow(Picture* picture, WindowCallback callback)
{
    int id = CreateWindowWith([&] { return new Window(this, picture, callback); });
    // Without a slot make never ran, so no window took the picture over.
    if (id < 0) delete picture;
    return id;
}

// An unknown id gives null and a slot of -1. The null test passes over a slot whose window is
// still being made or already deleted.
Window* MenuSystem::FindWindow(int id, int* slot)
{
    for (int i = 0; i < windowCount; i++) {
        if (windows[i] && windows[i]->id == id) {
            if (slot) *slot = i;
            return windows[i];
        }
    }
    if (slot) *slot = -1;
    return nullptr;
}

int MenuSystem::GetWindowId(Window* window) { return window ? window->id : -1; }

Window* MenuSystem::WindowAt(int slot) const
{
    if (slot < 0 || slot >= windowCount) return nullptr;
    return windows[slot];
}

int MenuSystem::ShowWindow(int id)
{
    Window* window = FindWindow(id);
    if (!window) return 0;
    if (window->visible) return 1;
    window->SetVisible(1);
    screenChanged = 1;
    AddDirtyRect(&window->windowRect);
    PostGlobal(MM_WINDOW_SHOW, reinterpret_cast<MenuParam>(window));
    return 1;
}

void MenuSystem::HideWindow(int id)
{
    Window* window = FindWindow(id);
    if (!window || !window->visible) return;
    AddDirtyRect(&window->windowRect);
    screenChanged = 1;
    window->SetVisible(0);
    Gadget* hover = RefGadget(REF_HOVER);
    // The hover gadget gets its leave message while the reference still exists; ClearWindowRefs
    // then drops every reference to the window, a modal one included.
    if (hover && RefWindowId(REF_HOVER) == window->id) {
        hover->HandleMessage(GM_MOUSE_LEAVE, 0, 0);
        ClearRef(REF_CAPTURE);
    }
    ClearWindowRefs(window);
}

// A visible window is hidden first and pending callbacks run while it is alive; then it leaves the
// slots and is freed. Null or an unknown pointer does nothing. Since callbacks run here, a caller
// must not count on other windows still existing afterwards.
void MenuSystem::DeleteWindow(Window* window)
{
    // A window no longer in the slots may be gone: find it by address before touching it.
    int slot = -1;
    for (int i = 0; i < windowCount && slot < 0; i++) {
        if (windows[i] == window) slot = i;
    }
    if (!window || slot < 0) return;
    int id = window->id;
    if (window->visible) {
        window->SetVisible(0);
        // The callback sees MM_WINDOW_HIDE while its window still exists; everything else pending runs too.
        RunPostedMessages();
        // A callback may have deleted this window already; ids are never reused, pointers may be.
        if (FindWindow(id, &slot) != window) return;
    }
    {
        LockScope guard(*menuLock);
        ClearWindowRefs(window);
        if (FindWindow(id, &slot) != window) return;
        // The stacking order is kept: with four windows, deleting slot 1 moves 2 to 1 and 3 to 2,
        // and slot 3 becomes null.
        for (int i = slot; i < windowCount - 1; i++) windows[i] = windows[i + 1];
        windowCount--;
        windows[windowCount] = nullptr;
        // After ClearWindowRefs, which may post to this window, and before the delete, so that no
        // pending entry reaches a freed window.
        CancelMessages(window);
        delete window;
    }
    PurgeSprites();
    screenChanged = 1;
    redrawFlag = 1;
    fullRedraw = 1;
}

// Switching on again keeps the existing transition. Off deletes it under the menu lock, which
// Redraw holds while it steps one.
void MenuSystem::SetTransition(int on)
{
    if (on) {
        if (!transition) transition = new ScreenTransition(this);
        return;
    }
    LockScope guard(*menuLock);
    delete transition;
    transition = nullptr;
}

void MenuSystem::SetInsertMode(int insert) { gInsertMode.store(insert ? 1 : 0); }

int MenuSystem::GetInsertMode() { return gInsertMode.load(); }

// Reference and countdown are set before the first message, so a StopRepeat in the handler holds.
// A null gadget sends nothing and leaves no target.
void MenuSystem::StartRepeat(Window* window, Gadget* gadget)
{
    SetRef(REF_REPEAT, window, gadget);
    repeatCountdown = repeatFirstDelay;
    if (gadget) gadget->HandleMessage(GM_REPEAT, 0, 0);
}

void MenuSystem::StopRepeat()
{
    ClearRef(REF_REPEAT);
    repeatCountdown = 0;
}

// The flag keeps a gadget from being listed twice, and lets RemoveTickGadget ignore one that is
// not listed.
void MenuSystem::AddTickGadget(Gadget* gadget)
{
    if (!gadget || gadget->inTickList) return;
    tickList.Add(gadget);
    gadget->inTickList = 1;
}

void MenuSystem::RemoveTickGadget(Gadget* gadget)
{
    if (!gadget || !gadget->inTickList) return;
    tickList.Remove(gadget);
    gadget->inTickList = 0;
}

void MenuSystem::ForgetFocus(Gadget* gadget)
{
    if (gadget && RefGadget(REF_FOCUS) == gadget) ClearRef(REF_FOCUS);
}

void MenuSystem::SetRef(MenuRefKind kind, Window* window, Gadget* gadget)
{
    // A gadget alone brings its own window; with neither, the id is -1.
    if (!window && gadget) window = gadget->window;
    refs[kind] = MenuRef{window ? window->id : -1, gadget};
}

void MenuSystem::ClearRef(MenuRefKind kind) { refs[kind] = MenuRef{}; }

Window* MenuSystem::RefWindow(MenuRefKind kind)
{
    return refs[kind].windowId < 0 ? nullptr : FindWindow(refs[kind].windowId);
}

// Goes through all kinds, matching the window by id or the gadget by pointer, and does the work
// tied to a kind before blanking it. The window must still be alive, since its id is read.
void MenuSystem::ForgetRefs(const Window* window, const Gadget* gadget)
{
    if (!window && !gadget) return;
    for (int kind = 0; kind < REF_COUNT; kind++) {
        MenuRef& ref = refs[kind];
        bool byWindow = window && ref.windowId >= 0 && ref.windowId == window->id;
        bool byGadget = gadget && ref.gadget == gadget;
        if (!byWindow && !byGadget) continue;
        // The gadget's window is told that the pointer left while the window still exists.
        if (kind == REF_TOOLTIP) LeaveTooltip();
        if (kind == REF_REPEAT) repeatCountdown = 0;
        // The choice of a pop-up menu has nowhere to go once its owner is gone.
        if (kind == REF_POPUP_OWNER) ClosePopup();
        ref = MenuRef{};
    }
    if (gadget) RemoveTickGadget(const_cast<Gadget*>(gadget));
}
