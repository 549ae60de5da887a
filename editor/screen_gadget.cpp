// Builds a window's gadgets from its screen table.
#include "editor/screen_gadget.h"

#include "core/language.h"
#include "menu/button_base.h"
#include "menu/style_block.h"
#include "menu/text_gadget.h"
#include "menu/window.h"

#include "core/safeguards.h"

namespace {

// Turns a table of rows into gadgets of a window. AddScreenGadgets walks the rows in order and
// works out the id and y of each copy, and AddOne picks the window calls for the row's kind. Kinds
// with colours or a style are created first and styled only once that succeeds, because the
// setters address the gadget by its id. Results are summed, so a gadget that cannot be made lowers
// the total without stopping the rest.
const char* RowText(const ScreenGadget& row) { return row.text == NO_TEXT ? "" : GetText(row.text); }

uint32_t RowAlignment(const ScreenGadget& row)
{
    // SG_CENTRED wins when both flags are set: 2 + 64 gives ALIGN_CENTRED.
    return row.flags & SG_CENTRED ? ALIGN_CENTRED : row.flags & SG_RIGHT ? ALIGN_RIGHT : ALIGN_LEFT;
}

// The row holds the id and y of its first copy only, so both come from the caller; x and
// everything else are shared by the copies.
int AddOne(Window* window, const ScreenGadget& row, int id, int y)
{
    switch (row.kind) {
    case GADGET_STATIC:
        if (!(row.flags & SG_ANIMATED)) return window->AddStatic(id, row.x, y, row.sprite);
        if (!window->AddAnimation(id, row.x, y, row.sprite)) return 0;
        window->PlayStaticAnimation(id, 0);
        return 1;
    case GADGET_BUTTON:
        return window->AddButton(id, row.x, y, row.sprite, row.flags & SG_TOGGLE ? BUTTON_TOGGLE : BUTTON_PUSH, 0);
    case GADGET_TEXT:
        if (!window->AddText(id, row.x, y, row.font, RowText(row))) return 0;
        window->SetTextColor(id, row.colours[0]);
        window->SetTextStyle(id, RowAlignment(row), row.size, 0, VERTICAL_TOP);
        return 1;
    case GADGET_SLIDER:
        if (!window->AddSlider(id, row.x, y, row.size, row.sprite, row.flags & SG_GAUGE ? 1 : 0,
                               row.flags & SG_VERTICAL ? 1 : 0))
            return 0;
        window->SetSliderParams(id, row.colours);
        return 1;
    case GADGET_TEXT_BUTTON:
        if (!window->AddTextButton(id, row.x, y, row.font, RowText(row), row.flags & SG_TOGGLE ? 1 : 0, row.sprite))
            return 0;
        window->SetTextButtonColors(id, row.colours[0], row.colours[1], row.colours[2]);
        window->SetTextButtonStyle(id, RowAlignment(row), row.size, 0, 0, row.flags & SG_CAPTION_UP ? -1 : 0);
        return 1;
    case GADGET_INPUT:
        if (!window->AddInput(id, row.x, y, row.font, RowText(row), row.size)) return 0;
        window->SetInputColor(id, row.colours[0]);
        window->SetInputEditColor(id, row.colours[1]);
        window->SetInputHoverColor(id, row.colours[2]);
        window->SetInputCursorColor(id, row.colours[3]);
        return 1;
    case GADGET_GRAPHIC:
        return window->AddGraphic(id, row.x, y, row.size, int(row.colours[0]), int(row.colours[1])) ? 1 : 0;
    default: return 0;
    }
}

}  // namespace

int AddScreenGadgets(Window* window, const ScreenGadget* rows, int count)
{
    if (!window) return 0;
    int made = 0;
    // A row with id 10, y 100, count 3 and step 20 gives ids 10, 11 and 12 at y 100, 120 and 140.
    // A count of zero or less adds nothing.
    for (int i = 0; i < count; i++)
        for (int k = 0; k < rows[i].count; k++) made += AddOne(window, rows[i], rows[i].id + k, rows[i].y + k * rows[i].step);
    return made;
}
