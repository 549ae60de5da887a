// The program's one window: opened on the thread that owns it, which pumps its events and shows what
// other threads present. Every SDL call happens on that thread; other threads' requests wake it.
#pragma once

#include "platform/screen.h"
#include "platform/window_event.h"

#include <cstdint>

namespace platform {

class ScriptHost;
class SdlScreen;

struct WindowOptions {
    const char* title = "TWK-Editor";  // Windows-1252
    int width = 800;                   // the picture's size; the window's client area in a window
    int height = 600;
    int x = -1, y = -1;                // the window's place on the desktop; -1 centres it
    bool fullScreen = false;           // desktop full screen, the picture scaled to it
    bool rgb555 = false;               // 5-5-5 pixels instead of 5-6-5; also TWK_PIXEL_FORMAT=555
};

// With TWK_INPUT_SCRIPT naming a script file, an opened window takes its input from that script as
// well: the window thread plays it during Pump and hands its events to the handler like SDL's (see
// ScriptRunner). A script that fails ends the process with code 3.
class MainWindow {
public:
    MainWindow();
    // Closes a window still open; delete it on the owning thread.
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Opens and shows the window; the calling thread owns it from now on. 1/0.
    int Open(const WindowOptions& options);
    // Each event goes to the handler on the owning thread, during Pump. Without a handler a Close
    // request closes the window.
    void SetEventHandler(WindowEventHandler handler, void* context);
    // Any thread: the toolkit that an input script's gadget commands and shots ask (null: none). The
    // window thread calls it during Pump.
    void SetScriptHost(ScriptHost* host);

    // Owning thread: waits up to waitMs for events or a wake-up, hands every pending event to the
    // handler, carries out the other threads' requests and shows what was presented meanwhile.
    // 1 while the window is open, 0 once it is closed.
    int Pump(uint32_t waitMs);
    // Any thread: makes a waiting Pump return soon.
    void Wake();

    // Any thread; carried out at once on the owning thread, else at its next Pump.
    void SetCapture(bool captured);
    void ShowCursor(bool shown);
    void SetTitle(const char* title);
    void SetIcon(const uint32_t* argb, int width, int height);  // 0xAARRGGBB pixels, rows top down
    void Close();  // the handler then receives Destroyed
    // Any thread: puts the text (Windows-1252) on the clipboard. 1 when the open window takes the
    // request; 0 when there is no window to own the clipboard.
    int SetClipboardText(const char* text);

    bool IsOpen() const;
    // The window counts as active from being shown until it loses the focus, and again once it regains it.
    bool IsActive() const;
    bool IsFullScreen() const;
    int Width() const;
    int Height() const;

    // The screen back end that shows its picture in this window; it lives as long as the MainWindow.
    ScreenBackEnd* Screen();

    struct Impl;

private:
    Impl* impl;
};

}  // namespace platform
