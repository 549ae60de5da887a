// The question asked before a picture file is overwritten: the existing and the new picture side by
// side, with replace, a new name or cancel.
#pragma once

#include "editor/screen_gadget.h"
#include "menu/menu_all.h"

#include <cstdint>
#include <string>

class MenuSystem;
class Sprite;
class Window;

enum PictureExistsId : int {
    PICEXISTS_OK = 1002,
    PICEXISTS_BAR = 1004,
    PICEXISTS_NEW_FRAME = 1008,
    PICEXISTS_NEW = 1009,
    PICEXISTS_NEW_OVERLAY = 1010,
    PICEXISTS_TITLE_BAR = 1011,
    PICEXISTS_TITLE = 1012,
    PICEXISTS_OLD_FRAME = 1013,
    PICEXISTS_OLD = 1014,
    PICEXISTS_OLD_OVERLAY = 1015,
    PICEXISTS_NAME_FRAME_LEFT = 1016,
    PICEXISTS_NAME_FRAME = 1017,
    PICEXISTS_NAME = 1018,
    PICEXISTS_ICON = 1019,
    PICEXISTS_NAME_LABEL_BAR = 1020,
    PICEXISTS_NAME_LABEL = 1021,
    PICEXISTS_REPLACE = 1022,
    PICEXISTS_CANCEL = 1023,
    PICEXISTS_OLD_LABEL = 1024,
    PICEXISTS_NEW_LABEL = 1025,
};

// What the name field takes.
constexpr int PICTURE_EXISTS_NAME_LENGTH = 18;

enum PictureExistsResult : int {
    PICEXISTS_CANCELLED = -1,  // also: no file at the path
    PICEXISTS_NEW_NAME = 0,
    PICEXISTS_REPLACE_FILE = 1,
};

class PictureExistsRequester {
public:
    explicit PictureExistsRequester(MenuSystem* menu);
    PictureExistsRequester(const PictureExistsRequester&) = delete;
    PictureExistsRequester& operator=(const PictureExistsRequester&) = delete;

    // Asks while a file exists at the path (pathSize bytes): a PictureExistsResult. With a new name the
    // path holds the old path's folder, the typed name and ".spr", and no file exists there; with
    // replace it holds the file shown last.
    int Run(char* path, int pathSize, Sprite* picture);
    void HandleMessage(Window* window, int id, int message, MenuParam param);

    MenuSystem* menu;
    int32_t windowId;
    int32_t done;
    int32_t result;  // PictureExistsResult
    std::string proposedName;  // the file name without folder and extension
    std::string folder;        // the path up to and with its last separator
    int32_t pathSize;

private:
    // The path OK would take: 1 when the field holds a plain name whose path fits.
    int TypedPath(Window* window, std::string* path) const;
};

// The requester's window, hidden, from "e1000req.set" at 203,175 in the dialog colours with its gadgets:
// the window, its id through id; null when it cannot be had.
Window* CreatePictureExistsWindow(MenuSystem* menu, int* id);
// Hands every message to the PictureExistsRequester in the window's user data.
void PictureExistsCallback(Window* window, MenuParam id, int message, MenuParam param);

extern const ScreenTable PICTURE_EXISTS_TABLE;
