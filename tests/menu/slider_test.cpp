// Sliders and gauges: values and thumb positions, dragging through the capture, continuous mode, the
// wheel, paging on the track, the label and the fill.
#include "gadget_fixture.h"
#include "menu/slider.h"
#include "menu/text_gadget.h"

#include <gtest/gtest.h>

using namespace menutest;

namespace {

// The fixture's set: a 208-pixel track whose fill marks run from 4 to 203 (200 pixels), and 8-pixel
// thumbs centred on them. The slider's origin is the client point (20, 40).
constexpr int SLIDER_X = 20, SLIDER_Y = 40;

struct SliderGadget : GadgetWindow {
    Slider* Add(int id, const char* sprites = "sl_00", int gauge = 0)
    {
        EXPECT_EQ(window->AddSlider(id, SLIDER_X, SLIDER_Y, 208, sprites, gauge, 0), 1);
        return static_cast<Slider*>(window->FindGadget(id));
    }
    // Thumb 0's distance from its place at the range's start.
    int ThumbOffset(int id)
    {
        int32_t at[2] = {};
        window->GadgetNotify(id, GADGET_SLIDER, GM_GET_THUMB_POS, 0, reinterpret_cast<MenuParam>(at));
        return at[0] - SLIDER_X;
    }
    // Mouse events through the input ring to the capture gadget, one pump step each.
    void Mouse(uint32_t message, int x, int y)
    {
        menu->PushInput(1, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, window->clientRect.left + x,
                        window->clientRect.top + y);
        menu->Pump();
    }
    // A press on the client point: queued (so that its release is taken too), then handed to the slider,
    // which holds the mouse as the dispatch makes it.
    MenuParam Press(Slider* slider, int x, int y)
    {
        Mouse(WM_LBUTTONDOWN, x, y);
        const MouseState state = At(x, y);
        MenuParam answer = slider->HandleMessage(GM_LEFT_DOWN, 0, Param(state));
        if (answer) menu->SetRef(REF_CAPTURE, window, slider);
        return answer;
    }
    std::vector<std::pair<int, MenuParam>> Posted(int id) const
    {
        std::vector<std::pair<int, MenuParam>> out;
        for (const Delivered& d : Log())
            if (d.id == id) out.push_back({d.message, d.param});
        return out;
    }
};

using Posts = std::vector<std::pair<int, MenuParam>>;

}  // namespace

TEST_F(SliderGadget, ValueAndPositionTable)
{
    Slider* slider = Add(1);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->trackLength, 200);
    EXPECT_EQ(slider->fillStart, 4);
    EXPECT_EQ(slider->rect, (Rect{SLIDER_X, SLIDER_Y - 2, SLIDER_X + 208, SLIDER_Y + 12}));
    const struct {
        int minimum, maximum, value;
        int stored, position;
    } cases[] = {
        {0, 100, 50, 50, 100},   {0, 100, 0, 0, 0},      {0, 100, 100, 100, 200}, {0, 100, 150, 100, 200},
        {0, 100, -5, 0, 0},      {-50, 50, 0, 0, 100},   {100, 0, 100, 100, 0},   {100, 0, 0, 0, 200},
        {100, 0, 25, 25, 150},   {1, 1, 1, 1, 0},        {0, 0, 7, 0, 0},         {0, 3, 1, 1, 66},
    };
    for (const auto& c : cases) {
        window->SetSliderRange(1, c.minimum, c.maximum, 0);
        window->SetSliderPos(1, c.value, 0);
        EXPECT_EQ(window->GetSliderPos(1, 0), c.stored) << c.minimum << ".." << c.maximum << " " << c.value;
        EXPECT_EQ(ThumbOffset(1), c.position) << c.minimum << ".." << c.maximum << " " << c.value;
    }
    int low = 0, high = 0;
    EXPECT_EQ(window->GetSliderRange(1, &low, &high), 3);
    EXPECT_EQ(low, 0);
    // A gauge keeps any value; a missing sprite makes no slider.
    Slider* gauge = Add(2, "sl_00", 1);
    window->SetSliderPos(2, 300, 0);
    EXPECT_EQ(window->GetSliderPos(2, 0), 300);
    EXPECT_EQ(gauge->PositionOf(300), 200);
    EXPECT_EQ(window->AddSlider(3, 0, 0, 100, "sl_04", 0, 0), 0);
}

TEST_F(SliderGadget, VerticalSliderCountsFromItsBottom)
{
    // The set turned on its side: pieces 10 long, the fill marks in rows 2 to 7 of each middle piece,
    // so the marks run from 10 to 195 counted from the bottom of the 208-pixel track.
    ASSERT_EQ(window->AddSlider(1, SLIDER_X, SLIDER_Y, 208, "sl_00", 0, 1), 1);
    auto* slider = static_cast<Slider*>(window->FindGadget(1));
    EXPECT_EQ(slider->fillStart, 10);
    EXPECT_EQ(slider->trackLength, 186);
    int32_t at[2] = {};
    auto thumbY = [&] {
        window->GadgetNotify(1, GADGET_SLIDER, GM_GET_THUMB_POS, 0, reinterpret_cast<MenuParam>(at));
        return at[1] - SLIDER_Y;
    };
    EXPECT_EQ(thumbY(), 190) << "value 0: the thumb's centre on the lowest mark";
    window->SetSliderPos(1, 100, 0);
    EXPECT_EQ(thumbY(), 4);
    window->SetSliderPos(1, 0, 0);
    ASSERT_EQ(Press(slider, SLIDER_X + 4, SLIDER_Y + 197), 1);
    Mouse(WM_MOUSEMOVE, SLIDER_X + 4, SLIDER_Y + 187);
    EXPECT_EQ(window->GetSliderPos(1, 0), 5) << "10 pixels up of 186";
    Mouse(WM_LBUTTONUP, SLIDER_X + 4, SLIDER_Y + 187);
    EXPECT_EQ(Posted(1), (Posts{{MM_SLIDER_START, 0}, {MM_SLIDER, 5}}));
}

TEST_F(SliderGadget, TrackWithoutFillMarksPutsEveryValueAtTheStart)
{
    Slider* slider = Add(1, "nomarks_00");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->trackLength, 0);
    window->SetSliderPos(1, 60, 0);
    EXPECT_EQ(ThumbOffset(1), slider->thumbBaseX);
    ASSERT_EQ(Press(slider, SLIDER_X, SLIDER_Y + 5), 1);
    Mouse(WM_MOUSEMOVE, SLIDER_X + 100, SLIDER_Y + 5);
    Mouse(WM_LBUTTONUP, SLIDER_X + 100, SLIDER_Y + 5);
    EXPECT_EQ(window->GetSliderPos(1, 0), 60);
}

TEST_F(SliderGadget, DragChangesTheValueEveryTwoPixels)
{
    Slider* slider = Add(1);
    ASSERT_EQ(Press(slider, SLIDER_X + 4, SLIDER_Y + 5), 1);  // the thumb's centre at value 0
    std::vector<int> seen;
    for (int d = 1; d <= 6; d++) {
        Mouse(WM_MOUSEMOVE, SLIDER_X + 4 + d, SLIDER_Y + 30);  // off the slider: it still follows
        seen.push_back(window->GetSliderPos(1, 0));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 2, 3, 3}));
    Mouse(WM_LBUTTONUP, SLIDER_X + 10, SLIDER_Y + 30);
    EXPECT_EQ(menu->GetCaptureGadget(), nullptr);
    EXPECT_EQ(Posted(1), (Posts{{MM_SLIDER_START, 0}, {MM_SLIDER, 3}})) << "no changes posted outside continuous mode";

    // A reversed range: dragging to the right lowers the value.
    Log().clear();
    window->SetSliderRange(1, 100, 0, 0);
    window->SetSliderPos(1, 100, 0);
    Press(slider, SLIDER_X + 4, SLIDER_Y + 5);
    Mouse(WM_MOUSEMOVE, SLIDER_X + 4 + 3, SLIDER_Y + 5);
    EXPECT_EQ(window->GetSliderPos(1, 0), 98);
    Mouse(WM_LBUTTONUP, SLIDER_X + 7, SLIDER_Y + 5);
}

TEST_F(SliderGadget, ContinuousModePostsEveryStepAndTheFinalValueAtTheRelease)
{
    Slider* slider = Add(1);
    window->SetSliderContinuous(1, 1);
    window->SetSliderPos(1, 50, 0);
    ASSERT_EQ(Press(slider, SLIDER_X + 104, SLIDER_Y + 5), 1);
    for (int x : {105, 106, 107, 108, 108}) Mouse(WM_MOUSEMOVE, SLIDER_X + x, SLIDER_Y + 5);
    Mouse(WM_LBUTTONUP, SLIDER_X + 108, SLIDER_Y + 5);
    EXPECT_EQ(Posted(1), (Posts{{MM_SLIDER_START, 50},
                                {MM_SLIDER_CHANGED, 51},
                                {MM_SLIDER_CHANGED, 52},
                                {MM_SLIDER, 52}}));
    // A right press makes thumb 0 jump to the pointer.
    const MouseState state = At(SLIDER_X + 4 + 40, SLIDER_Y + 5);
    slider->HandleMessage(GM_RIGHT_DOWN, 0, Param(state));
    EXPECT_EQ(window->GetSliderPos(1, 0), 20);
}

TEST_F(SliderGadget, WheelStepsByTheStepOrFivePercent)
{
    Add(1);
    const struct {
        int maximum, step, forward, from, to;
    } cases[] = {
        {100, -1, 0, 50, 55}, {100, -1, 1, 50, 45}, {10, -1, 0, 5, 6}, {10, -1, 1, 0, 0},
        {100, 3, 1, 50, 47},  {1000, -1, 0, 0, 50}, {0, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        window->SetSliderRange(1, 0, c.maximum, 0);
        window->SetSliderWheel(1, c.step);
        window->SetSliderPos(1, c.from, 0);
        Log().clear();
        window->GadgetNotify(1, GADGET_SLIDER, GM_WHEEL, c.forward, 0);
        EXPECT_EQ(window->GetSliderPos(1, 0), c.to) << c.maximum << " " << c.step << " " << c.forward;
        Run();
        const Posts expected = c.to == c.from ? Posts{} : Posts{{MM_SLIDER_START, c.from}, {MM_SLIDER, c.to}};
        EXPECT_EQ(Posted(1), expected);
    }
    // A slider that does not take the mouse takes no steps.
    window->SetSliderRange(1, 0, 100, 0);
    window->SetSliderPos(1, 50, 0);
    window->SetGadgetClickable(1, 0);
    window->GadgetNotify(1, GADGET_SLIDER, GM_WHEEL, 0, 0);
    EXPECT_EQ(window->GetSliderPos(1, 0), 50);
}

TEST_F(SliderGadget, PressOnTheTrackPagesTowardThePointer)
{
    Slider* slider = Add(1);
    // The track outside the thumb takes the press; the thumb is not under it.
    EXPECT_EQ(slider->HitTestAt(SLIDER_X + 60, SLIDER_Y + 5), 1);
    EXPECT_EQ(slider->overThumb, -1);
    EXPECT_EQ(slider->HitTestAt(SLIDER_X + 60, SLIDER_Y + 11), 0) << "beside the track";
    ASSERT_EQ(Press(slider, SLIDER_X + 60, SLIDER_Y + 5), 1);
    EXPECT_EQ(window->GetSliderPos(1, 0), 5) << "one step at the press";
    clock.Advance(500);
    menu->Pump();
    EXPECT_EQ(window->GetSliderPos(1, 0), 10);
    for (int i = 0; i < 8; i++) {
        clock.Advance(50);
        menu->Pump();
    }
    // The thumb stops once it lies under the pointer (its left edge at 60, value 30).
    EXPECT_EQ(window->GetSliderPos(1, 0), 30);
    EXPECT_EQ(menu->RefGadget(REF_REPEAT), nullptr);
    Mouse(WM_LBUTTONUP, SLIDER_X + 60, SLIDER_Y + 5);
    EXPECT_EQ(slider->dragging, 0);
    EXPECT_EQ(slider->grabbed, 0);
}

TEST_F(SliderGadget, LabelIsLookedUpWhenUsed)
{
    Add(1);
    ASSERT_EQ(window->AddText(50, 0, 0, "TEST", ""), 1);
    window->SetSliderPos(1, 30, 0);
    window->SetSliderLabel(1, 50, "%d %%");
    EXPECT_STREQ(window->GetText(50), "30 %");
    window->SetSliderPos(1, 40, 0);
    EXPECT_STREQ(window->GetText(50), "40 %");
    // A format that does not take one integer shows the number alone.
    for (const char* format : {"%s", "%d %d", "%n", "%ld", "%"}) {
        window->SetSliderLabel(1, 50, format);
        EXPECT_STREQ(window->GetText(50), "40") << format;
    }
    window->RemoveGadget(50);
    window->SetSliderPos(1, 45, 0);
    EXPECT_EQ(window->GetSliderPos(1, 0), 45);
    EXPECT_TRUE(IsIntegerFormat("%+05.2x km"));
    EXPECT_FALSE(IsIntegerFormat("%*d"));
}

TEST_F(SliderGadget, TwoThumbsKeepTheirOrderAndTheFillLiesBetweenThem)
{
    Slider* slider = Add(1);
    window->GadgetNotify(1, GADGET_SLIDER, GM_SET_THUMB_COUNT, 2, 0);
    ASSERT_EQ(slider->ThumbCount(), 2);
    window->SetSliderPos(1, 60, 0);
    window->SetSliderPos(1, 20, 1);
    // fillFromThumb 0: thumb 1 cannot pass thumb 0 upwards.
    slider->dragging = 2;
    const MouseState far = At(SLIDER_X + 4 + 180, SLIDER_Y + 5);
    slider->HandleMessage(GM_MOUSE_MOVE, 0, Param(far));
    EXPECT_EQ(window->GetSliderPos(1, 1), 60);
    slider->dragging = 0;
    window->SetSliderPos(1, 20, 1);
    const uint32_t colours[3] = {0x0000FF, 0x0000FF, 0x0000FF};
    window->SetSliderParams(1, colours);
    DrawAlone(slider);
    // Red fill between position 40 (value 20) and 120 (value 60), where the track is transparent.
    const int row = SLIDER_Y + 5;
    EXPECT_EQ(Pixel(SLIDER_X + 4 + 30, row), 0) << "before the lower thumb";
    EXPECT_NE(Pixel(SLIDER_X + 4 + 60, row), 0);
    EXPECT_EQ(Pixel(SLIDER_X + 4 + 60, row) & 0x7C00, 0x7C00) << "red";
    EXPECT_EQ(Pixel(SLIDER_X + 4 + 130, row), 0) << "beyond the upper thumb";
    window->GadgetNotify(1, GADGET_SLIDER, GM_SET_THUMB_COUNT, 1, 0);
    EXPECT_EQ(slider->ThumbCount(), 1);
}

TEST_F(SliderGadget, FillColoursNearTheKeyAreMovedOffIt)
{
    Slider* slider = Add(1);
    const uint32_t green[3] = {0x00FF00, SLIDER_COLOUR_AVERAGE, 0x00F8FF};
    window->SetSliderParams(1, green);
    EXPECT_EQ(slider->colourStart, SLIDER_NEAR_KEY_COLOUR);
    EXPECT_EQ(slider->colourEnd, 0x00F8FFu) << "red 255 is far from the key";
    window->GadgetNotify(1, GADGET_SLIDER, GM_SET_FILL_WHOLE, 1, 0);
    DrawAlone(slider);
    const uint16_t key = uint16_t(MakePixel(0, 0, 255, 0));
    int drawn = 0;
    for (int x = SLIDER_X + 4; x < SLIDER_X + 204; x++) {
        const uint16_t p = Pixel(x, SLIDER_Y + 4);
        EXPECT_NE(p, key) << x;
        drawn += p != 0;
    }
    EXPECT_EQ(drawn, 200);
}
