// Small pieces the gadget kinds share: a clip narrowed for a while, and the font and text of an export.
#pragma once

#include "gfx/canvas.h"
#include "gfx/rect.h"
#include "menu/dlg_record.h"
#include "menu/menu_system.h"
#include "menu/window.h"

// Narrows the canvas's clip to its intersection with an area and restores it when it goes.
class ClipScope {
public:
    ClipScope(Canvas* canvas, const Rect& area) : canvas(canvas)
    {
        canvas->GetClip(&saved.left, &saved.top, &saved.right, &saved.bottom);
        clip = saved.Intersect(area);
        if (!clip.IsEmpty()) canvas->SetClip(clip.left, clip.top, clip.right, clip.bottom);
    }
    ~ClipScope() { canvas->SetClip(saved.left, saved.top, saved.right, saved.bottom); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

    // Nothing of the area can be drawn.
    bool Empty() const { return clip.IsEmpty(); }

private:
    Canvas* canvas;
    Rect saved, clip;
};

// The part of an export record that texts and inputs share: their type, the font's name in the font
// cache, the text and the flag 1 after it.
constexpr int DLG_TEXT_SIZE = 512;
constexpr int DLG_AFTER_TEXT = DLG_OWN + DLG_TEXT_SIZE;

inline void ExportFontAndText(DlgRecord* record, uint32_t type, const Window* window, const Font* font, const char* text)
{
    record->PutU32(DLG_KIND, type);
    char name[CACHE_KEY_SIZE] = {};
    if (window && window->menu) window->menu->GetFontName(font, name);
    record->PutText(DLG_NAME, DLG_NAME_SIZE, name);
    record->PutText(DLG_OWN, DLG_TEXT_SIZE, text ? text : "");
    record->PutU32(DLG_AFTER_TEXT, 1);
}
