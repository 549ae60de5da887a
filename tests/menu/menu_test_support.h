// Shared pieces of the menu tests: a fake clock, a render target that records what it was asked, and
// a recorder of posted messages.
#pragma once

#include "gfx/canvas.h"
#include "gfx/render_target.h"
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

// Draws into its own 16-bit buffer and records every present.
class FakeTarget : public RenderTarget {
public:
    FakeTarget() : pixels(800 * 600) {}
    int BeginDraw(Canvas* canvas) override
    {
        begins++;
        canvas->Attach(pixels.data(), 800, 600, 1600);
        return 1;
    }
    int EndDraw(Canvas*) override
    {
        ends++;
        return 1;
    }
    int Present(const Rect* rect) override
    {
        presents.push_back(*rect);
        return 1;
    }
    void Restore() override { restores++; }
    void SetOrigin(const ScreenPoint* origin) override { origins.push_back(*origin); }

    std::vector<uint16_t> pixels;
    int begins = 0, ends = 0, restores = 0;
    std::vector<Rect> presents;
    std::vector<ScreenPoint> origins;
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
