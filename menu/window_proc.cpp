// The main window's procedure: window events become input ring entries; one entry per pump step is
// dispatched on the main thread.
#include "menu/window_proc.h"

#include "gfx/render_target.h"
#include "menu/key_table.h"
#include "menu/menu_system.h"
#include "platform/text_encoding.h"
#include "platform/main_window.h"

#include <atomic>
#include <mutex>
#include <string>

#include "core/safeguards.h"

namespace {

std::atomic<int32_t> gApplicationActive{1};

std::mutex gWindowRectLock;
Rect gWindowRect;

// The attachment plays the part of the window's user data. The lock keeps a MenuSystem from going away
// while the window thread is inside its HandleWindowMessage. It is recursive: closing the window from
// inside the procedure delivers the window's destruction to the procedure again on the same thread.
std::recursive_mutex gAttachLock;
MenuSystem* gAttached = nullptr;
platform::MainWindow* gAttachedWindow = nullptr;

constexpr int VKEY_X = 'X';
constexpr int VKEY_F4 = platform::VK_F1 + 3;

uint32_t MouseKeyFlags(int modifiers, int leftHeld, int rightHeld)
{
    uint32_t flags = 0;
    if (leftHeld) flags |= MK_LBUTTON;
    if (rightHeld) flags |= MK_RBUTTON;
    if (modifiers & platform::MOD_SHIFT) flags |= MK_SHIFT;
    if (modifiers & platform::MOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

}  // namespace

platform::ManualResetEvent& QuitEvent()
{
    // Never destroyed: the window thread may still set it while the process ends.
    static auto* event = new platform::ManualResetEvent(false);
    return *event;
}

int IsApplicationActive() { return gApplicationActive.load(); }

void SetApplicationActive(int active) { gApplicationActive.store(active ? 1 : 0); }

Rect GetMainWindowRect()
{
    std::lock_guard<std::mutex> guard(gWindowRectLock);
    return gWindowRect;
}

void AttachMenuSystem(platform::MainWindow* window, MenuSystem* menu)
{
    std::lock_guard<std::recursive_mutex> guard(gAttachLock);
    gAttached = menu;
    gAttachedWindow = window;
}

void DetachMenuSystem(MenuSystem* menu)
{
    std::lock_guard<std::recursive_mutex> guard(gAttachLock);
    if (gAttached != menu) return;
    gAttached = nullptr;
    gAttachedWindow = nullptr;
}

void MenuWindowProc(const platform::WindowEvent& event, void* context)
{
    auto* window = static_cast<platform::MainWindow*>(context);
    if (event.type == platform::WindowEvent::Destroyed) QuitEvent().Set();
    if (event.type == platform::WindowEvent::Activated) SetApplicationActive(1);
    if (event.type == platform::WindowEvent::Deactivated) SetApplicationActive(0);

    std::lock_guard<std::recursive_mutex> guard(gAttachLock);
    if (gAttached && gAttachedWindow == window) {
        gAttached->HandleWindowMessage(event);
        if (event.type == platform::WindowEvent::Destroyed) {
            gAttached = nullptr;
            gAttachedWindow = nullptr;
        }
        return;
    }
    // What the window system would do by itself: close on request.
    if (event.type == platform::WindowEvent::Close && window) window->Close();
}

int MenuSystem::HandleWindowMessage(const platform::WindowEvent& event)
{
    using platform::WindowEvent;
    platform::MainWindow* window = windowHandle.load();
    switch (event.type) {
    case WindowEvent::MouseMove:
        PushInput(0, WM_MOUSEMOVE, int32_t(MouseKeyFlags(event.modifiers, leftHeld, rightHeld)), event.x, event.y);
        return 1;
    case WindowEvent::ButtonDown:
        if (event.button == 1) {
            // Capture keeps the drag's moves and the release coming while the pointer is outside.
            if (window) window->SetCapture(true);
            leftHeld = 1;
            PushInput(0, WM_LBUTTONDOWN, int32_t(MouseKeyFlags(event.modifiers, 1, rightHeld)), event.x, event.y);
        } else if (event.button == 2) {
            rightHeld = 1;
            PushInput(0, WM_RBUTTONDOWN, int32_t(MouseKeyFlags(event.modifiers, leftHeld, 1)), event.x, event.y);
        }
        return event.button == 1 || event.button == 2;
    case WindowEvent::ButtonUp:
        if (event.button == 1) {
            if (window) window->SetCapture(false);
            leftHeld = 0;
            PushInput(1, WM_LBUTTONUP, int32_t(MouseKeyFlags(event.modifiers, 0, rightHeld)), event.x, event.y);
        } else if (event.button == 2) {
            rightHeld = 0;
            PushInput(1, WM_RBUTTONUP, int32_t(MouseKeyFlags(event.modifiers, leftHeld, 0)), event.x, event.y);
        }
        return event.button == 1 || event.button == 2;
    case WindowEvent::Wheel:
        PushInput(1, WM_MOUSEWHEEL, event.wheel, event.x, event.y);
        return 1;
    case WindowEvent::KeyDown: {
        int ctrl = (event.modifiers & platform::MOD_CTRL) != 0;
        if (event.modifiers & platform::MOD_ALT) {
            // System keys: Alt+X and Alt+F4 ask to shut down; the window system keeps the others.
            if (event.virtualKey == VKEY_X || event.virtualKey == VKEY_F4) {
                PushInput(1, WM_SYSKEYDOWN, event.virtualKey, 0, 0);
                return 1;
            }
            if (event.virtualKey != platform::VK_F10) return 0;
        }
        int code = LookupMenuKey(event.virtualKey, ctrl);
        if (!code) return 0;
        PushInput(1, WM_KEYDOWN, code, 0, 0);
        return 1;
    }
    case WindowEvent::Text: {
        // Characters as the program's texts hold them; those Windows-1252 lacks are dropped.
        std::string text(event.text);
        size_t pos = 0;
        while (pos < text.size()) {
            int c = platform::CodePointToCp1252(platform::DecodeUtf8(text, &pos));
            if (c > 0) PushInput(1, WM_CHAR, c, 0, 0);
        }
        return 1;
    }
    case WindowEvent::Close:
        if (window) window->Close();
        return 1;
    case WindowEvent::Destroyed:
        windowHandle.store(nullptr);
        return 1;
    case WindowEvent::Activated:
        if (drawingOn.load()) {
            if (display) display->Restore();
            invalidateRequest.store(1);
        }
        return 1;
    case WindowEvent::Moved:
    case WindowEvent::DisplayChanged: {
        if (event.type == WindowEvent::Moved) {
            std::lock_guard<std::mutex> guard(gWindowRectLock);
            gWindowRect = Rect{event.frame.left, event.frame.top, event.frame.right, event.frame.bottom};
        }
        // A minimised window's position is not where the picture will be shown again.
        if (display && !event.minimised) {
            ScreenPoint origin{event.x, event.y};
            display->SetOrigin(&origin);
        }
        return 1;
    }
    case WindowEvent::Exposed: {
        if (event.w > 0 && event.h > 0) {
            Rect area{event.x, event.y, event.x + event.w, event.y + event.h};
            PaintPresent(&area);
        }
        return 1;
    }
    default:
        return 0;
    }
}

int MenuSystem::PushInput(int append, uint32_t message, int32_t wParam, int32_t x, int32_t y)
{
    return input.Push(append, message, wParam, x, y);
}

void MenuSystem::DispatchInput(uint32_t message, int32_t wParam, int32_t x, int32_t y)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
        DispatchKey(wParam);
        break;
    case WM_SYSKEYDOWN:
        if (globalCallback)
            PostMessage(globalCallback, nullptr, reinterpret_cast<MenuParam>(this), MM_SHUTDOWN, wParam);
        else
            QuitEvent().Set();
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        DispatchMouse(message, x, y, uint32_t(wParam));
        break;
    case WM_MOUSEWHEEL:
        DispatchWheel(message, wParam, x, y);
        break;
    default:
        break;
    }
}
