// Shared pieces of the menu tests: a fake clock and a recorder of posted messages.
#pragma once

#include "menu/gadget.h"
#include "menu/input_ring.h"
#include "menu/menu_all.h"
#include "menu/menu_system.h"
#include "platform/clock.h"

#include <cstdint>
#include <vector>

namespace menutest {

// Replaces the program's millisecond clock while it lives.
class FakeClock {
public:
    explicit FakeClock(uint32_t start = 1000)
    {
        Now() = start;
        platform::SetTimeSource([] { return Now(); });
    }
    ~FakeClock() { platform::SetTimeSource(nullptr); }
    void Advance(uint32_t ms) { Now() += ms; }
    static uint32_t& Now()
    {
        static uint32_t now = 0;
        return now;
    }
};

struct Delivered {
    Window* window;
    MenuParam id;
    int message;
    MenuParam param;
};

// Every callback of the tests records here; tests clear it first.
inline std::vector<Delivered>& Log()
{
    static std::vector<Delivered> log;
    return log;
}

inline void Record(Window* window, MenuParam id, int message, MenuParam param)
{
    Log().push_back(Delivered{window, id, message, param});
}

// Counts the messages it is sent and answers what it is told to.
class ProbeGadget : public Gadget {
public:
    explicit ProbeGadget(Window* window, int id = 1) : Gadget(id, 0, 0, window) {}
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override
    {
        received.push_back(message);
        args.push_back(a);
        return answer;
    }
    int Count(int message) const
    {
        int n = 0;
        for (int m : received) n += m == message;
        return n;
    }
    std::vector<int> received;
    std::vector<MenuParam> args;
    MenuParam answer = 0;
};

// A shown frame window of the client size at (x, y) with a dark fill, its show message delivered.
inline Window* ShownFrameWindow(MenuSystem& menu, int x, int y, int width, int height, WindowCallback callback)
{
    const uint32_t unset = 0xFF000000u;
    int id = menu.CreateFrameWindow(x, y, width, height, callback, 0x404040, unset, unset, unset);
    Window* window = menu.FindWindow(id);
    if (!window) return nullptr;
    menu.ShowWindow(id);
    menu.Pump();
    return window;
}

// Queues one input event as the window thread does and runs pump steps until it is dispatched.
inline void Inject(MenuSystem& menu, uint32_t message, int32_t wParam, int x = 0, int y = 0)
{
    menu.PushInput(1, message, wParam, x, y);
    while (menu.InputPending()) menu.Pump();
}

}  // namespace menutest
