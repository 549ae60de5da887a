// Redraw of the dirty parts of the screen at the end of every pump step, the screen background and
// grab, and the window thread's presenter of lost areas.
#include "gfx/canvas.h"
#include "gfx/picture.h"
#include "gfx/render_target.h"
#include "menu/menu_system.h"
#include "menu/screen_transition.h"
#include "menu/window.h"
#include "menu/window_proc.h"

#include "core/safeguards.h"

void MenuSystem::CreateCanvas()
{
    canvas = new Canvas(nullptr);
    canvas->SetPixelMode(display && display->Is565() ? 1 : 0);
}

void MenuSystem::DeleteCanvas()
{
    delete canvas;
    canvas = nullptr;
}

void MenuSystem::AddDirty(int left, int top, int right, int bottom) { dirty = dirty.Unite(Rect{left, top, right, bottom}); }

void MenuSystem::AddDirtyRect(const Rect* rect)
{
    if (rect) AddDirty(rect->left, rect->top, rect->right, rect->bottom);
}

void MenuSystem::InvalidateAll() { AddDirty(0, 0, screenWidth, screenHeight); }

void MenuSystem::SetDrawing(int on)
{
    if (QuitEvent().IsSet()) return;
    LockScope guard(*menuLock);
    drawingOn.store(on ? 1 : 0);
}

void MenuSystem::Update()
{
    UpdateTooltip();
    if (transition && transition->IsRunning()) redrawFlag = 1;
    if (invalidateRequest.exchange(0)) InvalidateAll();
    LockScope guard(*menuLock);
    bool anything = redrawFlag || !dirty.IsEmpty();
    for (int i = 0; i < windowCount && !anything; i++) {
        if (windows[i]->visible && windows[i]->IsDirty()) anything = true;
    }
    if (anything) Redraw();
}

void MenuSystem::Redraw()
{
    if (QuitEvent().IsSet()) return;
    updateRect = Rect{};
    LockScope guard(*menuLock);
    // Without a display nothing is drawn; the dirty state stays for a later frame.
    if (!drawingOn.load() || !display || !canvas) return;
    int onDisplay = 0;
    if (!BeginFrame(&onDisplay)) return;
    if (transition && transition->IsRunning()) {
        transition->Step(canvas);
        updateRect = Rect{0, 0, screenWidth, screenHeight};
    } else {
        Compose(canvas);
    }
    if (softMouseOn) DrawSoftMouse(canvas);
    if (onDisplay) display->EndDraw(canvas);
    if (screenChanged) {
        if (transition) transition->Start(canvas, TRANSITION_MS);
        PostGlobal(MM_WINDOW_UPDATE, 0);
        screenChanged = 0;
    }
    if (IsApplicationActive()) {
        Rect shown = updateRect.IsEmpty() ? Rect{0, 0, screenWidth, screenHeight} : updateRect;
        display->Present(&shown);
    }
    redrawFlag = 0;
}

void MenuSystem::FinishTransition()
{
    // Completed on the screen, not on the off-screen picture it is revealing: the next frame is
    // composed there and must start from the whole new screen.
    if (display->BeginDraw(canvas)) {
        transition->Finish(canvas);
        display->EndDraw(canvas);
    } else {
        transition->Stop();
    }
}

void MenuSystem::CompleteTransition()
{
    LockScope guard(*menuLock);
    if (transition && transition->IsRunning() && display && canvas) FinishTransition();
}

int MenuSystem::BeginFrame(int* onDisplay)
{
    *onDisplay = 0;
    if (transition && screenChanged) {
        if (transition->IsRunning()) FinishTransition();
        // This frame is composed off screen while the screen keeps the old picture.
        if (transition->Capture(canvas)) {
            InvalidateAll();
            return 1;
        }
    }
    if (!display || !display->BeginDraw(canvas)) return 0;
    *onDisplay = 1;
    return 1;
}

void MenuSystem::DrawBackground(Canvas* target, const Rect& area)
{
    target->ResetClip();
    const bool covered = background && background->pixels && background->width >= area.right &&
                         background->height >= area.bottom;
    // Without a background picture what closed windows left is cleared.
    if (!covered) target->FillRect(&area, 0, 0);
    if (background) background->DrawRect(target, area.left, area.top, area.Width(), area.Height(), area.left, area.top);
}

void MenuSystem::Compose(Canvas* target)
{
    enum { NONE, AREA, FULL } mode = NONE;
    Rect update;
    if (fullRedraw) {
        fullRedraw = 0;
        redrawFlag = 0;
        mode = FULL;
        update = Rect{0, 0, screenWidth, screenHeight};
    } else if (!dirty.IsEmpty()) {
        mode = AREA;
        update = dirty.Intersect(Rect{0, 0, screenWidth, screenHeight});
    }
    dirty = Rect{};
    if (mode != NONE && !update.IsEmpty()) DrawBackground(target, update);

    for (int i = 0; i < windowCount; i++) {
        Window* window = windows[i];
        if (!window->visible) continue;
        bool windowDirty = window->IsDirty();
        bool draws = mode == FULL;
        if (mode == NONE && windowDirty) {
            mode = AREA;
            window->GetDirtyRect(&update);
            draws = true;
        } else if (mode == AREA) {
            // A clean window draws only where it overlaps what changed below it.
            draws = windowDirty || window->windowRect.Overlaps(update);
            if (windowDirty) {
                Rect own;
                window->GetDirtyRect(&own);
                update = update.Unite(own);
            }
        }
        if (!draws) continue;
        window->AddDirty(&update, 0);
        window->Draw(target);
    }
    updateRect = update;
    DrawOverlays(target);
}

void MenuSystem::PaintPresent(const Rect* rect)
{
    if (!rect || !drawingOn.load() || !IsApplicationActive() || !display) return;
    Rect area = rect->Intersect(Rect{0, 0, screenWidth, screenHeight});
    if (area.IsEmpty()) return;
    // The drawing surface is written by the main thread under the menu lock; reading it meanwhile
    // would race. Never wait here: a frame being drawn is followed by a whole-screen redraw instead.
    if (!menuLock->TryEnter()) {
        invalidateRequest.store(1);
        return;
    }
    display->Present(&area);
    menuLock->Leave();
}

int MenuSystem::SetBackground(const char* pictureFile)
{
    ReleaseBackground();
    if (!pictureFile) return 0;
    int error = 0;
    Picture* loaded = new Picture(pictureFile, canvas, files, &error);
    if (error || !loaded->ConvertTo16(canvas, 1)) {
        delete loaded;
        return 0;
    }
    LockScope guard(*menuLock);
    background = loaded;
    return 1;
}

void MenuSystem::ReleaseBackground()
{
    LockScope guard(*menuLock);
    delete background;
    background = nullptr;
    // A changed background is seen everywhere no window covers it.
    redrawFlag = 1;
    InvalidateAll();
}

int MenuSystem::GrabScreen(Picture* picture)
{
    if (!picture || !display || !canvas) return 0;
    LockScope guard(*menuLock);
    if (!display->BeginDraw(canvas)) return 0;
    int grabbed = picture->GrabFromCanvas(canvas, 0, 0);
    display->EndDraw(canvas);
    return grabbed;
}

int MenuSystem::SaveScreenTGA(const char* fileName)
{
    Picture picture(screenWidth, screenHeight, 2);
    // Without the picture's memory nothing is grabbed or written.
    if (!picture.pixels) return 0;
    if (!GrabScreen(&picture)) return 0;
    return picture.SaveTGA(canvas, 1, fileName);
}
