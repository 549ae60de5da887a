// Shared pieces of the menu tests: a fake clock and a recorder of posted messages.
#pragma once

#include "menu/gadget.h"
#include "menu/menu_all.h"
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

}  // namespace menutest
