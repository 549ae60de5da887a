// Window core: the four kinds of construction, layout, drawing, dirty areas, visibility, posting, the
// countdown timer and the hit tests.
#include "menu/window.h"

#include "gfx/canvas.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "menu/gadget.h"
#include "menu/menu_system.h"

#include <limits>

#include "core/safeguards.h"

namespace {

// A colour this close to pure green would turn transparent in a background keyed on it.
uint32_t AvoidColourKey(uint32_t colour)
{
    // At 5 bits a channel, red and blue below 8 become 0 and green from 248 becomes 31, the same
    // as the key. 0x03FA05 (red 5, green 250, blue 3) is therefore replaced by 0x00F700, whose
    // green of 247 becomes 30.
    uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    if (red < 8 && blue < 8 && green >= 248) return 0x00F700;
    return colour;
}

}  // namespace

// Gives the fields their start values, so it has to run before a constructor stores its own:
// colours, fileWindow or picture set earlier would be lost. redrawWhole starts at 1, which makes
// the first Draw cover the whole window.
void Window::Init(MenuSystem* owner, WindowCallback windowCallback)
{
    id = 0;
    windowRect = clientRect = dirtyRect = Rect{};
    creationX = creationY = creationWidth = creationHeight = 0;
    callback = windowCallback;
    visible = 0;
    background = nullptr;
    canvas = new Canvas(owner ? owner->GetCanvas() : nullptr);
    redrawWhole = 1;
    for (uint32_t& c : colours) c = WINDOW_COLOUR_UNSET;
    setColours = 0;
    for (Sprite*& s : frameSprites) s = nullptr;
    menu = owner;
    picture = nullptr;
    needsBuild = 1;
    fileWindow = 0;
    frameWindow = 0;
    timerOn = timerInterval = timerCountdown = 0;
    userData = nullptr;
    snapshotTaken = 0;
    this->owner = nullptr;
}

Window::Window(MenuSystem* owner, int x, int y, int clientWidth, int clientHeight, WindowCallback windowCallback,
               const uint32_t given[4])
{
    Init(owner, windowCallback);
    creationX = x;
    creationY = y;
    creationWidth = clientWidth;
    creationHeight = clientHeight;
    SetColours(given);
    frameWindow = 1;
    for (int i = 0; i < FRAME_PIECES; i++) frameSprites[i] = menu->FrameSprite(i);
    int left = 0, top = 0, right = 0, bottom = 0, unused = 0;
    // The frame is added round the client area: with edges of 4 left, 4 right, 20 top and 4
    // bottom, a client of 200 x 100 makes a window of 208 x 124. clientRect is set last because
    // Layout makes it equal to windowRect.
    FramePieceSize(FRAME_LEFT, &left, &unused);
    FramePieceSize(FRAME_RIGHT, &right, &unused);
    FramePieceSize(FRAME_TOP, &unused, &top);
    FramePieceSize(FRAME_BOTTOM, &unused, &bottom);
    Layout(x, y, clientWidth + left + right, clientHeight + top + bottom);
    clientRect = Rect{windowRect.left + left, windowRect.top + top, windowRect.right - right, windowRect.bottom - bottom};
}

Window::Window(MenuSystem* owner, int x, int y, const char* windowFileName, WindowCallback windowCallback,
               const uint32_t given[4], const char* overlaySprite)
{
    Init(owner, windowCallback);
    creationX = x;
    creationY = y;
    name = windowFileName ? windowFileName : "";
    SetColours(given);
    if (overlaySprite && *overlaySprite) menu->GetSprite(overlaySprite, 0, &overlay);
    LoadWindowFile(windowFileName);
    // Set before Layout, which then ignores the size passed to it, starts from 320 x 200 and
    // leaves the rectangle as BuildBackground left it.
    fileWindow = 1;
    Layout(x, y, 300, 200);
}

Window::Window(MenuSystem* owner, const char* pictureFile, WindowCallback windowCallback)
{
    Init(owner, windowCallback);
    name = pictureFile ? pictureFile : "";
    int error = 0;
    Picture* loaded = new Picture(name.c_str(), menu->GetCanvas(), menu->GetFiles(), &error);
    if (error) {
        delete loaded;
        MenuDebug("Unable to load requester background picture (%s) !", name.c_str());
        Layout(0, 0, WINDOW_DEFAULT_WIDTH, WINDOW_DEFAULT_HEIGHT);
        return;
    }
    TakePicture(loaded);
}

Window::Window(MenuSystem* owner, Picture* given, WindowCallback windowCallback)
{
    Init(owner, windowCallback);
    TakePicture(given);
}

void Window::TakePicture(Picture* given)
{
    picture = given;
    if (picture) picture->ConvertTo16(menu->GetCanvas(), 1);
    Layout(0, 0, picture ? picture->width : WINDOW_DEFAULT_WIDTH, picture ? picture->height : WINDOW_DEFAULT_HEIGHT);
}

Window::~Window()
{
    // Gadgets go first, because their destructors may still need this window: Text gives its font
    // back through window->menu.
    gadgets.DeleteAll();
    FreeWindowFile();
    if (overlay.name[0]) menu->ReleaseSprite(&overlay);
    FreeBackground();
    delete canvas;
    delete picture;
}

WindowKind Window::Kind() const
{
    if (fileWindow) return WINDOW_FILE;
    if (frameWindow) return WINDOW_FRAME;
    if (picture) return WINDOW_PICTURE;
    return WINDOW_PLAIN;
}

void Window::SetColours(const uint32_t given[4])
{
    for (int i = 0; i < 4; i++) colours[i] = given ? given[i] : WINDOW_COLOUR_UNSET;
}

// The order counts: colours are moved off the key before the background is built, and a frame
// window's background is made before that too. windowRect holds the default size during the build
// and gets the real one afterwards, except in a file window.
void Window::Layout(int x, int y, int width, int height)
{
    setColours = 0;
    for (uint32_t& c : colours) {
        if (c == WINDOW_COLOUR_UNSET) continue;
        setColours++;
        c = AvoidColourKey(c);
    }
    if (frameWindow) MakeBackground(width, height);
    windowRect = Rect{x, y, x + WINDOW_DEFAULT_WIDTH, y + WINDOW_DEFAULT_HEIGHT};
    BuildBackground();
    if (!fileWindow) windowRect = Rect{x, y, x + width, y + height};
    clientRect = windowRect;
}

void Window::SetVisible(int flag)
{
    // Reduced to 0 or 1 first, so that two different non-zero flags are no change. visible is set
    // before the mouse move is sent again, so that the dispatch meets the new state.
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
    // The interval is added, not set, so that lateness is not lost: at 100 ms and ticks of 30 the
    // countdown reaches -20, posts, and goes on from 80. A call posts at most once; after a long
    // tick the following calls catch up.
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

Gadget* Window::GadgetAtPoint(int x, int y, int* onWindow)
{
    int cx = x, cy = y;
    ScreenToClient(&cx, &cy);
    // Backwards, because Draw paints in creation order and a later gadget covers an earlier one.
    for (int i = gadgets.Count() - 1; i >= 0; i--) {
        Gadget* gadget = gadgets.InCreationOrder(i);
        if (gadget->HitTestAt(cx, cy)) {
            if (onWindow) *onWindow = 1;
            return gadget;
        }
    }
    // The background covers the whole window, its frame too: it is tested at the window's own
    // coordinates, not the client's.
    int on = 0;
    if (background) on = background->IsOpaqueAt(background->GetData(), background->GetDataSize(), x - windowRect.left, y - windowRect.top);
    if (onWindow) *onWindow = on;
    return nullptr;
}

int Window::PointOverGadget(int x, int y, Gadget* gadget, int hover)
{
    int cx = x, cy = y;
    ScreenToClient(&cx, &cy);
    for (int i = gadgets.Count() - 1; i >= 0; i--) {
        Gadget* g = gadgets.InCreationOrder(i);
        // The hover test is for the gadget asked about; those created after it block it by their
        // plain hit test. A gadget that the window does not hold answers 0.
        if (g == gadget) return hover ? gadget->HitTestHoverAt(cx, cy) : gadget->HitTestAt(cx, cy);
        if (g->HitTestAt(cx, cy)) return 0;
    }
    return 0;
}

Gadget* Window::NearestSlider(int x, int y, int* squaredDistance)
{
    int cx = x, cy = y;
    ScreenToClient(&cx, &cy);
    Gadget* nearest = nullptr;
    // Squares are summed in 64 bits: 50000 pixels across give 2500000000, more than an int holds,
    // and the answer is then cut to the largest int. At equal distance the later-created slider
    // stays, since the loop runs backwards and asks for less.
    int64_t best = std::numeric_limits<int64_t>::max();
    for (int i = gadgets.Count() - 1; i >= 0; i--) {
        Gadget* g = gadgets.InCreationOrder(i);
        if (g->kind != GADGET_SLIDER || !g->visible) continue;
        if (g->HandleMessage(GM_GET_GAUGE, 0, 0) != 0 || g->HandleMessage(GM_GET_STEP, 0, 0) == 0) continue;
        int64_t dx = cx - (g->rect.left + (g->rect.right - g->rect.left) / 2);
        int64_t dy = cy - (g->rect.top + (g->rect.bottom - g->rect.top) / 2);
        int64_t d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            nearest = g;
        }
    }
    if (squaredDistance) *squaredDistance = nearest ? int(std::min<int64_t>(best, std::numeric_limits<int>::max())) : 0;
    return nearest;
}

void Window::AddDirty(const Rect* rect, int clientRelative)
{
    if (!rect) return;
    Rect r = clientRelative ? rect->Offset(clientRect.left, clientRect.top) : *rect;
    // Clipped before it is united, so that parts outside the window do not widen the dirty area.
    // One Rect holds it, so two small areas far apart make what lies between them dirty as well.
    dirtyRect = dirtyRect.Unite(r.Intersect(windowRect));
}

void Window::GetDirtyRect(Rect* out) const { *out = redrawWhole ? windowRect : dirtyRect; }

int Window::IsDirty() const { return redrawWhole || !dirtyRect.IsEmpty(); }

// Paints from back to front: the background or picture, then the gadgets. Without a target nothing
// is painted, but a pending file window is still built and the dirty state is cleared.
void Window::Draw(Canvas* target)
{
    Rect area = redrawWhole ? windowRect : dirtyRect;
    if (fileWindow && (needsBuild || !background)) BuildBackground();
    if (target) {
        target->SetClip(area.left, area.top, area.right, area.bottom);
        if (background) background->Draw(target, windowRect.left, windowRect.top);
        else if (picture) picture->DrawRect(target, windowRect.left, windowRect.top, -1, 0, 0, 0);
        // Grabbed before the gadgets are drawn, so that later draws can restore the bare screen
        // under them. snapshotTaken is set even without pixels, so the grab is tried once.
        if (!fileWindow && !background && !picture && !snapshotTaken && !windowRect.IsEmpty()) {
            // Without a background of its own the window keeps what the screen showed under it.
            picture = new Picture(windowRect.Width(), windowRect.Height(), 2);
            if (picture->pixels) picture->GrabFromCanvas(target, windowRect.left, windowRect.top);
            snapshotTaken = 1;
        }
        Rect gadgetArea = area.Intersect(clientRect);
        target->SetClip(gadgetArea.left, gadgetArea.top, gadgetArea.right, gadgetArea.bottom);
        if (!gadgetArea.IsEmpty()) {
            for (int i = 0; i < gadgets.Count(); i++) {
                Gadget* gadget = gadgets.InCreationOrder(i);
                if (gadget->visible) gadget->Draw(target, clientRect.left, clientRect.top);
            }
        }
        target->ResetClip();
    }
    // Cleared last, so an area that a gadget marks dirty while it is being drawn is forgotten too.
    redrawWhole = 0;
    dirtyRect = Rect{};
}
