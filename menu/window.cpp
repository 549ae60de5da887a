// Window core: layout, visibility, posting and the countdown timer.
#include "menu/window.h"

#include "menu/menu_system.h"

#include "core/safeguards.h"

namespace {

// A colour this close to pure green would turn transparent in a background keyed on it.
uint32_t AvoidColourKey(uint32_t colour)
{
    uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    if (red < 8 && blue < 8 && green >= 248) return 0x00F700;
    return colour;
}

}  // namespace

Window::Window(MenuSystem* menu, int x, int y, int clientWidth, int clientHeight, WindowCallback callback,
               const uint32_t colours[4], const Rect& frameInsets)
    : id(0), windowRect(), clientRect(), creationX(x), creationY(y), creationWidth(clientWidth),
      creationHeight(clientHeight), dirtyRect(), callback(callback), visible(0),
      redrawWhole(1), colours(), setColours(0), menu(menu), timerOn(0), timerInterval(0), timerCountdown(0),
      userData(nullptr), owner(nullptr)
{
    SetColours(colours);
    int width = clientWidth + frameInsets.left + frameInsets.right;
    int height = clientHeight + frameInsets.top + frameInsets.bottom;
    windowRect = Rect{x, y, x + width, y + height};
    clientRect = Rect{x + frameInsets.left, y + frameInsets.top, x + width - frameInsets.right,
                          y + height - frameInsets.bottom};
}

Window::~Window() {}

void Window::SetColours(const uint32_t given[4])
{
    for (int i = 0; i < 4; i++) {
        uint32_t c = given ? given[i] : WINDOW_COLOUR_UNSET;
        if (c != WINDOW_COLOUR_UNSET) {
            setColours++;
            c = AvoidColourKey(c);
        }
        colours[i] = c;
    }
}

void Window::SetVisible(int flag)
{
    flag = flag ? 1 : 0;
    if (visible == flag) return;
    visible = flag;
    if (menu) menu->ResendMouseMove();
    PostMessage(-1, flag ? MM_WINDOW_SHOW : MM_WINDOW_HIDE, 0);
}

void Window::PostMessage(MenuParam gadgetId, int message, MenuParam param)
{
    if (!callback || !menu) return;
    menu->PostMessage(callback, this, gadgetId, message, param);
}

void Window::StartTimer(int ms)
{
    timerOn = 1;
    timerInterval = ms;
    timerCountdown = ms;
}

void Window::Tick(int elapsedMs)
{
    if (!timerOn) return;
    timerCountdown -= elapsedMs;
    if (timerCountdown < 0) {
        PostMessage(-1, MM_TIMER, 0);
        timerCountdown += timerInterval;
    }
}

void Window::ClientToScreen(int* x, int* y) const
{
    *x += clientRect.left;
    *y += clientRect.top;
}

void Window::ScreenToClient(int* x, int* y) const
{
    *x -= clientRect.left;
    *y -= clientRect.top;
}

void Window::AddDirty(const Rect* rect, int clientRelative)
{
    Rect r = clientRelative ? rect->Offset(clientRect.left, clientRect.top) : *rect;
    dirtyRect = dirtyRect.Unite(r.Intersect(windowRect));
}

void Window::GetDirtyRect(Rect* out) const { *out = redrawWhole ? windowRect : dirtyRect; }

int Window::IsDirty() const { return redrawWhole || !dirtyRect.IsEmpty(); }

void Window::Draw(Canvas*)
{
    // Backgrounds and gadgets draw here once windows own them; the dirty state is consumed either way.
    redrawWhole = 0;
    dirtyRect = Rect{};
}
