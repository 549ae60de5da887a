// The player picture options requester: the two appearance choices that go with a player picture.
#pragma once

#include "editor/screen_gadget.h"
#include "menu/menu_all.h"

class MenuSystem;
class Window;

enum PlayerPictureOptionsId : int {
    PICOPT_TITLE_BAR = 1051,
    PICOPT_TITLE = 1052,
    PICOPT_FLAG_LABEL_BAR = 1003,
    PICOPT_FLAG_LABEL = 1004,
    PICOPT_FLAG = 1012,  // the two-way choice; opens its pop-up
    PICOPT_OPTION_LABEL_BAR = 1045,
    PICOPT_OPTION_LABEL = 1046,
    PICOPT_OPTION = 1047,  // the four-way choice; opens its pop-up
    PICOPT_FRAME = 1048,
    PICOPT_PICTURE = 1049,
    PICOPT_FRAME_OVERLAY = 1050,
    PICOPT_BAR = 1042,
    PICOPT_OK = 1010,
};

// The requester's window, hidden, from "e1002req.set" at 271,226 in the dialog colours with its gadgets:
// the window, its id through id; null when it cannot be had.
Window* CreatePlayerPictureOptionsWindow(MenuSystem* menu, int* id);
// Hands every message to the PlayerEditor in the window's user data.
void PlayerPictureOptionsCallback(Window* window, MenuParam id, int message, MenuParam param);

extern const ScreenTable PLAYER_PICTURE_OPTIONS_TABLE;
