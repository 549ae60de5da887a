// The player picture options requester's window.
#include "editor/player_picture_options.h"

#include "editor/list_dialog.h"
#include "editor/player_editor.h"
#include "menu/window.h"

#include "core/safeguards.h"

namespace {

// Builds the picture options requester from a fixed gadget table and passes its messages on to a
// PlayerEditor. The creator of the window has to put that editor into userData; until then the
// callback drops what arrives.
const char kFont[] = "BANKGOTHIC_08.fnt";
constexpr uint32_t kLabel = 0x00FFFF;
constexpr uint32_t kWhite = 0xFFFFFF;

// The picture lies 9 pixels inside the frame's corner in both directions and the overlay shares
// that corner, so the three have to be moved together.
const ScreenGadget kPictureOptions[] = {
    StaticAt(PICOPT_TITLE_BAR, 10, 8, "txtarray02_00.spr"),
    TextAt(PICOPT_TITLE, 18, 9, kFont, 413, kLabel),
    StaticAt(PICOPT_FLAG_LABEL_BAR, 16, 31, "txtarray02_00.spr"),
    TextAt(PICOPT_FLAG_LABEL, 24, 32, kFont, 326, kWhite),
    ListButton(PICOPT_FLAG, 21, 52, NO_TEXT, "txtbutsel00_00.spr", 200),
    StaticAt(PICOPT_OPTION_LABEL_BAR, 16, 71, "txtarray02_00.spr"),
    TextAt(PICOPT_OPTION_LABEL, 24, 72, kFont, 412, kWhite),
    ListButton(PICOPT_OPTION, 21, 90, NO_TEXT, "txtbutsel00_00.spr", 200),
    StaticAt(PICOPT_FRAME, 226, 30, "picarea02_00.spr"),
    StaticAt(PICOPT_PICTURE, 235, 39, "q_mark_064.spr"),
    StaticAt(PICOPT_FRAME_OVERLAY, 226, 30, "picarea02_01.spr"),
    ListBar(PICOPT_BAR, 14, 120, 288, false),
    ListButton(PICOPT_OK, 99, 121, 359, "txtbutton02_00.spr", 112),
};

}  // namespace

const ScreenTable PLAYER_PICTURE_OPTIONS_TABLE = MakeScreenTable("player picture options", kPictureOptions);

Window* CreatePlayerPictureOptionsWindow(MenuSystem* menu, int* id)
{
    Window* window = CreateDialogWindow(menu, 271, 226, "e1002req.set", PlayerPictureOptionsCallback, id);
    // The count comes from the table built over the same array, so a row added there needs no
    // change here.
    if (window) AddScreenGadgets(window, kPictureOptions, PLAYER_PICTURE_OPTIONS_TABLE.count);
    return window;
}

void PlayerPictureOptionsCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    // The cast is unchecked: userData must hold a PlayerEditor pointer or null.
    if (PlayerEditor* editor = window ? static_cast<PlayerEditor*>(window->userData) : nullptr)
        editor->OnPictureOptions(window, int(id), message, param);
}
