// The modal loop: it shows the window, makes it modal, and ends on the owner's flags or the quit event.
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/window.h"
#include "menu/window_proc.h"

#include <gtest/gtest.h>

namespace {

int32_t gDone = 0;
int gSteps = 0;

// Done once the window has been shown and one timer message has come.
void DoneAfterTheShow(Window* window, MenuParam, int message, MenuParam)
{
    gSteps++;
    if (message == MM_WINDOW_SHOW) window->StartTimer(1);
    if (message == MM_TIMER) gDone = 1;
}

}  // namespace

TEST(ModalLoopTest, EndsOnTheFlagsOrTheQuitEvent)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    QuitEvent().Reset();
    int id = menu.CreateFrameWindow(0, 0, 100, 100, DoneAfterTheShow, 0, WINDOW_COLOUR_UNSET, WINDOW_COLOUR_UNSET,
                                    WINDOW_COLOUR_UNSET);
    Window* window = menu.FindWindow(id);
    ASSERT_NE(window, nullptr);

    gDone = 0;
    RunModal(&menu, window, &gDone);
    EXPECT_EQ(gDone, 1);
    EXPECT_GE(gSteps, 2);
    EXPECT_EQ(window->visible, 1);
    EXPECT_EQ(menu.GetModalWindow(), nullptr);

    int32_t notYet = 0, other = 1;
    RunModal(&menu, window, &notYet, &other);
    QuitEvent().Set();
    RunModal(&menu, window, &notYet);
    QuitEvent().Reset();
    RunModal(&menu, nullptr, &notYet);
    menu.DeleteWindow(window);
}
