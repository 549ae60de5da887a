// The face composer: a full-screen page of the player editor that builds a 64 x 64 face from six
// layered parts, saves it as the player's picture and describes it in the player's face descriptor.
#pragma once

#include "editor/screen_gadget.h"
#include "menu/menu_all.h"

#include <cstdint>

class MenuSystem;
class PlayerFace;
class Window;
struct FaceDescriptor;
struct FacePart;

enum FacePageId : int {
    FACE_TITLE = 1184,
    FACE_NAME_LABEL = 1017,
    FACE_NAME = 1016,
    FACE_NAME_LABEL_FRAME = 1012,
    FACE_NAME_FRAME = 1019,
    FACE_GRAPHIC = 1083,
    FACE_FRAME = 1010,
    FACE_RIM_LEFT = 1164,
    FACE_RIM_RIGHT = 1165,
    FACE_RIM_TOP = 1166,
    FACE_RIM_BOTTOM = 1167,
    FACE_UP = 1161,
    FACE_DOWN = 1159,
    FACE_LEFT = 1160,
    FACE_RIGHT = 1157,
    FACE_MOVE_LABEL_FRAME = 1162,
    FACE_MOVE_LABEL = 1163,
    FACE_MOVE_FIRST = 1100,  // the move toggles of lists 00 .. 05
    FACE_PARTS_LABEL_FRAME = 1258,
    FACE_PARTS_LABEL = 1183,
    FACE_SET_LABEL_FRAME = 1227,
    FACE_SET_LABEL = 1226,
    FACE_SET = 1220,
    FACE_RESET = 1188,
    FACE_RANDOM = 1259,
    FACE_LEAVE = 1191,
};

// One row of the part controls, for list k of the file suffix k.
struct FacePartRow {
    int32_t slider;
    int32_t minus;
    int32_t plus;
    int32_t label;
    int32_t frameLeft, frameRight;  // behind the list's move toggle
};
extern const FacePartRow FACE_PART_ROWS[6];

class FaceComposer {
public:
    // pictureName (pictureNameSize bytes) is emptied; it receives the written picture's file name.
    FaceComposer(MenuSystem* menu, const char* playerName, char* pictureName, int pictureNameSize,
                 FaceDescriptor* descriptor);
    ~FaceComposer();
    FaceComposer(const FaceComposer&) = delete;
    FaceComposer& operator=(const FaceComposer&) = delete;

    // Runs the page until the user leaves it (or the quit event).
    void Run();
    // A new part library of the current set, the sliders' ranges and labels, the set's caption.
    void BuildFace();
    // The face of the sliders' elements into the page's graphic.
    void DrawFace();
    // Takes over the descriptor: set, elements and offsets.
    void LoadDescriptor();
    void HandleMessage(Window* window, int id, int message, MenuParam param);
    // Moves the elements of the selected move toggles; list 00 only sideways.
    void MoveParts(int dx, int dy);
    // Writes the face as "pics\player\<name>.spr" and describes it; 0 when nothing was written (cancel,
    // a name that cannot be a file name, a failed write), the descriptor and the name then unchanged.
    int Save();

    Window* GetWindow() const;

    MenuSystem* menu;
    int32_t windowId;
    int32_t done;
    PlayerFace* face;  // owned
    int32_t set;       // 1 or 0
    int32_t openPopup;
    FaceDescriptor* descriptor;  // the caller's
    char* pictureName;           // the caller's
    int32_t pictureNameSize;
    int32_t unchanged;
    const char* playerName;  // the caller's

private:
    // The element the list's slider selects, or null.
    FacePart* Selected(int list);
    // The name the face is saved under: the player's, or language text 0 for none.
    const char* FaceName() const;
};

// The page, hidden, on "Editor.tga" with its gadgets: the window, its id through id; null when it
// cannot be had.
Window* CreateFacePageWindow(MenuSystem* menu, int* id);
// Hands every message to the FaceComposer in the window's user data.
void FacePageCallback(Window* window, MenuParam id, int message, MenuParam param);

extern const ScreenTable FACE_PAGE_TABLE;
