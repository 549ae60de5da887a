// The SDL window on its owning thread: events, requests of other threads, showing presented pictures.
#include "platform/main_window.h"

#include "platform/process.h"
#include "platform/script_runner.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/text_encoding.h"
#include "platform/thread.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Runs one SDL window on the thread that opened it, while other threads leave requests under
// requestMutex and wake that thread with a pushed SDL event. Pump carries out the requests, plays
// the input script, waits for SDL events and passes them through Handle and Deliver to the
// handler, then applies requests once more and lets the screen show its picture. Setters act at
// once on the owner of an open window and queue otherwise. A handler may close the window in the
// middle of this, so the window pointer is checked again between the steps.
struct MainWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlScreen* screen = nullptr;
    uint32_t owner = 0;
    uint32_t wakeType = 0;
    WindowEventHandler handler = nullptr;
    void* context = nullptr;
    // The mode last applied; ApplyFullScreen compares the screen's wish with it, so an unchanged
    // wish touches nothing.
    std::atomic<bool> appliedFullScreen{false};
    // Set by Open and cleared by the first Pump that finds a handler, which then gets one
    // Activated.
    bool announceActive = false;
    // The picture's size, not the desktop's: it stays the same in full screen, so that leaving it
    // can restore the window.
    int width = 0, height = 0;
    int posX = -1, posY = -1;
    ScriptRunner* script = nullptr;
    std::atomic<ScriptHost*> scriptHost{nullptr};

    std::atomic<bool> open{false};
    std::atomic<bool> active{false};

    // Requests of other threads, carried out by the next Pump.
    std::mutex requestMutex;
    // Each Set flag marks a request as pending, with its value beside it. A second request of the
    // same kind before the next Pump overwrites the first, so only the latest takes effect.
    bool closeRequested = false;
    bool captureSet = false, capture = false;
    bool cursorSet = false, cursor = true;
    bool titleSet = false;
    std::string title;
    bool iconSet = false;
    std::vector<uint32_t> icon;
    int iconWidth = 0, iconHeight = 0;
    bool clipboardSet = false;
    std::string clipboard;

    // Reads open before owner, as Open writes owner before it sets open. With the window closed
    // this is false on every thread, so setters then queue their request.
    bool OnOwner() const { return open && CurrentThreadId() == owner; }
    void Deliver(const WindowEvent& e);
    void Handle(const SDL_Event& ev);
    void ApplyRequests();
    void ApplyFullScreen();
    void CloseNow();
    void DoCapture(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }
    void DoCursor(bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }
    void DoTitle(const std::string& t) { SDL_SetWindowTitle(window, Cp1252ToUtf8(t).c_str()); }
    void DoIcon(const uint32_t* argb, int w, int h);
    void DoClipboard(const std::string& text);

    static void WakeThunk(void* self) { static_cast<Impl*>(self)->Wake(); }
    static void Translated(const WindowEvent& e, void* self) { static_cast<Impl*>(self)->Deliver(e); }
    // A scripted event that comes due after the window closed goes nowhere, as no SDL event would.
    static void Scripted(const WindowEvent& e, void* self)
    {
        auto* impl = static_cast<Impl*>(self);
        if (impl->window) impl->Deliver(e);
    }
    uint32_t RunScript();
    void Wake();
};

void MainWindow::Impl::Wake()
{
    // A wakeType of 0 means that SDL had no event number left; requests then wait until Pump
    // returns to them by its own timeout or another event.
    if (!open || wakeType == 0) return;
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = wakeType;
    SDL_PushEvent(&ev);
}

void MainWindow::Impl::Deliver(const WindowEvent& e)
{
    // The state changes before the handler runs, so a handler that asks IsActive gets the new
    // answer.
    if (e.type == WindowEvent::Activated) active = true;
    if (e.type == WindowEvent::Deactivated) active = false;
    if (handler)
        handler(e, context);
    else if (e.type == WindowEvent::Close)
        CloseNow();
}

void MainWindow::Impl::Handle(const SDL_Event& ev)
{
    // The wake-up has done its work by ending the wait; Pump applies the requests themselves after
    // the event loop.
    if (ev.type == wakeType) return;
    if (ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET) {
        // The renderer has lost what it held, so the screen hears of it before it is asked to show
        // again. The handler then gets an Exposed that spans the whole picture.
        screen->RendererReset();
        screen->Service(true);
        WindowEvent e = MakeWindowEvent(WindowEvent::Exposed);
        e.w = width;
        e.h = height;
        Deliver(e);
        return;
    }
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED) screen->Service(true);
    if (ev.type == SDL_DISPLAYEVENT) {
        // A display event is recast as the window's own display change, with the display's index
        // in data1, so that TranslateSdlEvent handles both in one form.
        SDL_Event changed;
        std::memset(&changed, 0, sizeof changed);
        changed.type = SDL_WINDOWEVENT;
        changed.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
        changed.window.windowID = SDL_GetWindowID(window);
        changed.window.data1 = int(ev.display.display);
        TranslateSdlEvent(changed, &Impl::Translated, this);
        return;
    }
    TranslateSdlEvent(ev, &Impl::Translated, this);
}

// The script's due events; the time until its next.
uint32_t MainWindow::Impl::RunScript()
{
    // UINT32_MAX stands for no step to come; as Pump takes the smaller of the two waits, it leaves
    // the caller's waitMs as it is.
    if (!script || !window) return UINT32_MAX;
    script->SetHost(scriptHost.load());
    return script->Run();
}

void MainWindow::Impl::DoIcon(const uint32_t* argb, int w, int h)
{
    // The surface borrows the pixels instead of copying them, with rows w * 4 bytes apart and
    // masks for 0xAARRGGBB. SDL takes its own copy for the icon, so surface and pixels may go
    // right after the call.
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(argb), w, h, 32, w * 4, 0x00FF0000,
                                              0x0000FF00, 0x000000FF, 0xFF000000);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

void MainWindow::Impl::DoClipboard(const std::string& text)
{
    if (SDL_SetClipboardText(Cp1252ToUtf8(text).c_str()) != 0) fprintf(stderr, "clipboard: %s\n", SDL_GetError());
}

void MainWindow::Impl::ApplyFullScreen()
{
    bool full = false;
    if (!screen->WantsFullScreen(&full) || full == appliedFullScreen.load()) return;
    SDL_DisplayMode desktop;
    if (full && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, 0, 0);
        SDL_SetWindowSize(window, desktop.w, desktop.h);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen ends before frame, size and place are set, since those belong to the
        // windowed state. A posX of 40 puts the window back at 40, while -1 centres it.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, posX < 0 ? int(SDL_WINDOWPOS_CENTERED) : posX,
                              posY < 0 ? int(SDL_WINDOWPOS_CENTERED) : posY);
    }
    appliedFullScreen = full;
}

void MainWindow::Impl::ApplyRequests()
{
    bool doClose, doCapture, doCursor, doTitle, doIcon, doClipboard;
    bool cap, cur;
    std::string t, clip;
    std::vector<uint32_t> ic;
    int iw, ih;
    {
        // The lock is held only to take the requests over. Carrying them out may call the handler,
        // which may call a setter that takes the same mutex; doing that under the lock would
        // deadlock.
        std::lock_guard<std::mutex> hold(requestMutex);
        doClose = closeRequested;
        doCapture = captureSet;
        doCursor = cursorSet;
        doTitle = titleSet;
        doIcon = iconSet;
        doClipboard = clipboardSet;
        // Swapping empties the shared string without copying the text under the lock; the icon's
        // pixels are taken the same way.
        clip.swap(clipboard);
        cap = capture;
        cur = cursor;
        t = title;
        ic.swap(icon);
        iw = iconWidth;
        ih = iconHeight;
        closeRequested = captureSet = cursorSet = titleSet = iconSet = clipboardSet = false;
    }
    // A close drops the other requests taken with it, as there is no window left to apply them to.
    if (doClose) {
        CloseNow();
        return;
    }
    if (doCapture) DoCapture(cap);
    if (doCursor) DoCursor(cur);
    if (doTitle) DoTitle(t);
    if (doIcon && !ic.empty()) DoIcon(ic.data(), iw, ih);
    if (doClipboard) DoClipboard(clip);
    ApplyFullScreen();
}

void MainWindow::Impl::CloseNow()
{
    if (!window) return;
    // The screen lets go of window and renderer while both still exist; then the renderer goes
    // before the window it draws to.
    screen->Detach();
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    {
        // Under the lock, so that SetClipboardText sees the window either open or closed for the
        // whole of its check and store.
        std::lock_guard<std::mutex> hold(requestMutex);
        open = false;
    }
    active = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL keeps per-thread data (its error text) of threads it did not start until it is asked to free it.
    SDL_TLSCleanup();
    // Comes last, when window is null and open is false, so the handler finds the window already
    // closed. Pump still uses impl after this call, so the handler must not delete the MainWindow
    // here.
    if (handler) handler(MakeWindowEvent(WindowEvent::Destroyed), context);
}

MainWindow::MainWindow() : impl(new Impl)
{
    impl->screen = new SdlScreen(false, &Impl::WakeThunk, impl);
}

MainWindow::~MainWindow()
{
    // Without a handler, CloseNow sends no Destroyed to a context that may be gone by now.
    impl->handler = nullptr;
    if (impl->window) impl->CloseNow();
    delete impl->screen;
    delete impl->script;
    delete impl;
}

int MainWindow::Open(const WindowOptions& options)
{
    if (impl->window) return 0;
    if (options.width <= 0 || options.height <= 0) return 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    // Registered once for the process and kept for later windows, because SDL does not take event
    // numbers back. SDL answers uint32_t(-1) when none are left, which becomes 0 here, the mark
    // for no wake-ups.
    static uint32_t wakeType = SDL_RegisterEvents(1);
    if (wakeType == uint32_t(-1)) wakeType = 0;

    // The environment can only turn 5-5-5 pixels on; it does not override an option that asks for
    // them.
    bool rgb555 = options.rgb555 || GetEnv("TWK_PIXEL_FORMAT") == "555";
    impl->screen->SetRgb555(rgb555);

    std::string title = Cp1252ToUtf8(options.title ? options.title : "");
    uint32_t flags = SDL_WINDOW_SHOWN;
    int x = options.x < 0 ? int(SDL_WINDOWPOS_CENTERED) : options.x;
    int y = options.y < 0 ? int(SDL_WINDOWPOS_CENTERED) : options.y;
    int cw = options.width, ch = options.height;
    SDL_DisplayMode desktop;
    if (options.fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Made at the desktop's size without a frame, so that it covers the screen also where no window
        // manager carries out the full-screen request.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        x = y = 0;
        cw = desktop.w;
        ch = desktop.h;
    }
    SDL_Window* w = SDL_CreateWindow(title.c_str(), x, y, cw, ch, flags);
    if (!w) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    // Tries a renderer that waits for the display's refresh, then whichever SDL picks without that
    // demand, and last the software one. Only when all three fail is the window given up.
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, 0);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    // Scaled full screen keeps the picture's proportions and gives mouse positions in picture pixels.
    SDL_RenderSetLogicalSize(r, options.width, options.height);
    // Shows a black window until the first picture arrives.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_StartTextInput();

    // Members are filled only once window and renderer both exist; the failures above undo their
    // own steps and leave impl closed.
    impl->window = w;
    impl->renderer = r;
    impl->wakeType = wakeType;
    impl->owner = CurrentThreadId();
    impl->width = options.width;
    impl->height = options.height;
    impl->posX = options.x;
    impl->posY = options.y;
    impl->appliedFullScreen = options.fullScreen;
    impl->screen->Attach(w, r);
    {
        // open is set after owner, wakeType and the attached screen, because other threads test it
        // before they use the rest.
        std::lock_guard<std::mutex> hold(impl->requestMutex);
        impl->open = true;
    }
    // Shown counts as active: a window manager may never send the focus (or there is none).
    impl->active = true;
    impl->announceActive = true;

    std::string scriptPath = GetEnv("TWK_INPUT_SCRIPT");
    // A script left from an earlier Open is dropped, so a reopened window starts its script from
    // the beginning.
    delete impl->script;
    impl->script = scriptPath.empty() ? nullptr : ScriptRunner::Load(scriptPath.c_str(), &Impl::Scripted, impl);
    return 1;
}

void MainWindow::SetEventHandler(WindowEventHandler handler, void* context)
{
    // Pump reads both fields without a lock, so set them on the owning thread or before it starts
    // pumping.
    impl->handler = handler;
    impl->context = context;
}

void MainWindow::SetScriptHost(ScriptHost* host)
{
    // Takes effect at the next RunScript, which passes the host on before it plays any step.
    impl->scriptHost.store(host);
}

int MainWindow::Pump(uint32_t waitMs)
{
    if (!impl->window) return 0;
    // Requests made before this call are applied first, so that they do not sit out the wait
    // below.
    impl->ApplyRequests();
    // Held back until here because the handler is usually set after Open, and events are to reach
    // it during Pump.
    if (impl->window && impl->announceActive && impl->handler) {
        impl->announceActive = false;
        impl->Deliver(MakeWindowEvent(WindowEvent::Activated));
    }
    // A script's next step ends the wait like an event.
    uint32_t wait = std::min(waitMs, impl->RunScript());
    SDL_Event ev;
    // SDL takes the wait as an int, where -1 means without end; UINT32_MAX is therefore cut to
    // INT32_MAX. With waitMs 100 and a script step due in 30, the wait is 30 ms.
    if (impl->window && SDL_WaitEventTimeout(&ev, int(std::min<uint32_t>(wait, INT32_MAX)))) {
        impl->Handle(ev);
        while (impl->window && SDL_PollEvent(&ev)) impl->Handle(ev);
    }
    // Plays the steps that came due during the wait; the requests that ended it follow below,
    // within the same Pump.
    impl->RunScript();
    if (!impl->window) return 0;
    impl->ApplyRequests();
    if (!impl->window) return 0;
    impl->screen->Service(false);
    return 1;
}

void MainWindow::Wake() { impl->Wake(); }

void MainWindow::SetCapture(bool captured)
{
    if (impl->OnOwner()) return impl->DoCapture(captured);
    {
        std::lock_guard<std::mutex> hold(impl->requestMutex);
        impl->captureSet = true;
        impl->capture = captured;
    }
    impl->Wake();
}

void MainWindow::ShowCursor(bool shown)
{
    if (impl->OnOwner()) return impl->DoCursor(shown);
    {
        std::lock_guard<std::mutex> hold(impl->requestMutex);
        impl->cursorSet = true;
        impl->cursor = shown;
    }
    impl->Wake();
}

void MainWindow::SetTitle(const char* title)
{
    std::string t = title ? title : "";
    if (impl->OnOwner()) return impl->DoTitle(t);
    {
        std::lock_guard<std::mutex> hold(impl->requestMutex);
        impl->titleSet = true;
        impl->title = t;
    }
    impl->Wake();
}

void MainWindow::SetIcon(const uint32_t* argb, int width, int height)
{
    // The limit keeps a queued copy at 1024 x 1024 pixels, 4 MB, at most.
    if (!argb || width <= 0 || height <= 0 || width > 1024 || height > 1024) return;
    if (impl->OnOwner()) return impl->DoIcon(argb, width, height);
    {
        std::lock_guard<std::mutex> hold(impl->requestMutex);
        impl->iconSet = true;
        // Copied, because the caller's pixels need not outlive this call while the icon waits for
        // the next Pump.
        impl->icon.assign(argb, argb + size_t(width) * height);
        impl->iconWidth = width;
        impl->iconHeight = height;
    }
    impl->Wake();
}

void MainWindow::Close()
{
    if (impl->OnOwner()) return impl->CloseNow();
    {
        std::lock_guard<std::mutex> hold(impl->requestMutex);
        impl->closeRequested = true;
    }
    impl->Wake();
}

int MainWindow::SetClipboardText(const char* text)
{
    std::string t = text ? text : "";
    if (impl->OnOwner()) {
        impl->DoClipboard(t);
        return 1;
    }
    {
        std::lock_guard<std::mutex> hold(impl->requestMutex);
        // Tested under the same lock that CloseNow takes to clear open, so no text is accepted
        // after the window has closed.
        if (!impl->open) return 0;
        impl->clipboardSet = true;
        impl->clipboard = t;
    }
    impl->Wake();
    return 1;
}

bool MainWindow::IsOpen() const { return impl->open; }

bool MainWindow::IsActive() const { return impl->active; }

bool MainWindow::IsFullScreen() const { return impl->appliedFullScreen; }

int MainWindow::Width() const { return impl->width; }

int MainWindow::Height() const { return impl->height; }

ScreenBackEnd* MainWindow::Screen() { return impl->screen; }

}  // namespace platform
