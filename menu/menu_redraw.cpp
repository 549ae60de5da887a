// Redraw of the dirty parts of the screen at the end of every pump step, and the window thread's
// presenter of lost areas.
#include "gfx/canvas.h"
#include "gfx/picture.h"
#include "gfx/render_target.h"
#include "menu/menu_system.h"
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
    if (!drawingOn.load() || !display || !canvas || !display->BeginDraw(canvas)) return;
    Compose();
    display->EndDraw(canvas);
    if (screenChanged) {
        PostGlobal(MM_WINDOW_UPDATE, 0);
        screenChanged = 0;
    }
    if (IsApplicationActive()) {
        Rect shown = updateRect.IsEmpty() ? Rect{0, 0, screenWidth, screenHeight} : updateRect;
        display->Present(&shown);
    }
    redrawFlag = 0;
}

void MenuSystem::Compose()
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
        update = dirty;
    }
    dirty = Rect{};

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
        window->Draw(canvas);
    }
    updateRect = update;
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

void MenuSystem::GrabScreen(Picture* picture)
{
    if (!picture) return;
    LockScope guard(*menuLock);
    if (!display || !canvas || !display->BeginDraw(canvas)) return;
    picture->GrabFromCanvas(canvas, 0, 0);
    display->EndDraw(canvas);
}

int MenuSystem::SaveScreenTGA(const char* fileName)
{
    Picture picture(screenWidth, screenHeight, 2);
    // Without the picture's memory nothing is grabbed or written.
    if (!picture.pixels) return 0;
    GrabScreen(&picture);
    return picture.SaveTGA(canvas, 1, fileName);
}
