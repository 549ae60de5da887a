// The base of every window control: an id, a rectangle in the window's client area and the
// operations through which the toolkit draws it, hands it messages and tests the pointer against it.
#pragma once

#include "menu/menu_all.h"

#include <cstdint>
#include <cstdio>

class Canvas;
struct DlgRecord;

enum GadgetKind : int {
    GADGET_ANY = 0,
    GADGET_BUTTON = 1,
    GADGET_TEXT_BUTTON = 2,
    GADGET_TEXT = 3,
    GADGET_INPUT = 4,
    GADGET_SLIDER = 5,
    GADGET_STATIC = 6,
    GADGET_GRAPHIC = 7,
};

class Gadget {
public:
    using TickHook = void (*)(Gadget* gadget, int elapsedMs, void* data);

    // Origin and rectangle at (x, y), 100 x 20, clickable and visible.
    Gadget(int id, int x, int y, Window* window);
    // Is forgotten by the MenuSystem (the tick list among its references) and frees the tooltip.
    virtual ~Gadget();
    Gadget(const Gadget&) = delete;
    Gadget& operator=(const Gadget&) = delete;

    // x, y: the window's client origin on the canvas.
    virtual void Draw(Canvas* canvas, int x, int y);
    // Fills the kind's part of the gadget's window-export record; the window writes the common part.
    virtual void Export(DlgRecord* record);
    // Writes the gadget's export record, the common part and the kind's, after its length; 1/0.
    int WriteDlgRecord(FILE* file);
    // Answers a value, a pointer, or for mouse messages whether the gadget keeps the mouse; 0 when unhandled.
    virtual MenuParam HandleMessage(int message, MenuParam a, MenuParam b);
    // x, y relative to the origin.
    virtual int HitTest(int x, int y);
    virtual int HitTestHover(int x, int y);
    virtual void Tick(int elapsedMs);

    void SetSize(int width, int height);
    // To the origin (x, y) in client coordinates, the rectangle shifted with it; both places become
    // dirty, and a gadget the pointer no longer hits is told GM_MOUSE_LEAVE.
    void Move(int x, int y);
    // Shown: the window's group rules run for it.
    void Show();
    void Hide();
    // Disable sends GM_DISABLED, Enable GM_ENABLED and answers its answer; each only on a change.
    void Disable();
    MenuParam Enable();
    // Marks the rectangle dirty in the window.
    void Invalidate();
    // x, y in client coordinates.
    int HitTestAt(int x, int y);
    int HitTestHoverAt(int x, int y);

    // Joins or leaves the MenuSystem's list of gadgets ticked every pump step.
    void JoinTickList();
    void LeaveTickList();

    const char* GetTooltip() const { return tooltip; }
    MenuParam GetHoverValue() const { return hoverValue; }
    int GetHoverNotify() const { return hoverNotify; }

    int32_t id;
    Window* window;
    char* tooltip;         // owned
    MenuParam hoverValue;  // posted with MM_HOVER; no kind of gadget sets it yet
    int32_t hoverNotify;
    int32_t clickable;
    int32_t grabbed;
    int32_t disabled;
    int32_t visible;
    Rect rect;
    int32_t originX, originY;
    int32_t kind;
    TickHook tickHook;
    void* tickHookData;
    int32_t inTickList;
    int32_t mouseInside;
};
