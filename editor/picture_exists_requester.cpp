// The picture-exists requester.
#include "editor/picture_exists_requester.h"

#include "core/language.h"
#include "core/strings.h"
#include "editor/editor_globals.h"
#include "editor/list_dialog.h"
#include "editor/picture_import.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/window.h"
#include "platform/file.h"

#include <string>

#include "core/safeguards.h"

namespace {

// Asks what to do when a picture file is already there, and repeats the question as long as the
// new name typed is taken too. Run builds a fresh window for each round, shows the old and new
// picture and waits in RunModal, while PictureExistsCallback passes messages to HandleMessage,
// which sets result and done. TypedPath turns the name field into a path; it is used once to
// decide whether OK counts and again to fetch the path before the window goes. The caller's path
// buffer is written only on replace or on a free new name.
const char kFont[] = "BANKGOTHIC_08.fnt";
constexpr uint32_t kLabel = 0x00FFFF;

const ScreenGadget kPictureExists[] = {
    ListButton(PICEXISTS_OK, 8, 183, 359, "txtbutton02_00.spr", 100),
    ListBar(PICEXISTS_BAR, 7, 180, 333, false),
    StaticAt(PICEXISTS_NEW_FRAME, 236, 40, "picarea02_00.spr"),
    StaticAt(PICEXISTS_NEW, 245, 49, "q_mark_064.spr"),
    StaticAt(PICEXISTS_NEW_OVERLAY, 236, 40, "picarea02_01.spr"),
    StaticAt(PICEXISTS_TITLE_BAR, 10, 8, "txtarray02_00.spr"),
    TextAt(PICEXISTS_TITLE, 18, 9, kFont, NO_TEXT, kLabel),
    StaticAt(PICEXISTS_OLD_FRAME, 35, 40, "picarea02_00.spr"),
    StaticAt(PICEXISTS_OLD, 44, 49, "q_mark_064.spr"),
    StaticAt(PICEXISTS_OLD_OVERLAY, 35, 40, "picarea02_01.spr"),
    StaticAt(PICEXISTS_NAME_FRAME_LEFT, 77, 151, "txtarray01_00.spr"),
    StaticAt(PICEXISTS_NAME_FRAME, 133, 151, "txtarray03_00.spr"),
    InputAt(PICEXISTS_NAME, 85, 152, kFont, 198, 0xFFFFFF, 0x0000FF, 0xC0C0C0, 0xFFFFFF),
    StaticAt(PICEXISTS_ICON, 73, 146, "editicon.spr"),
    StaticAt(PICEXISTS_NAME_LABEL_BAR, 50, 127, "txtarray02_00.spr"),
    TextAt(PICEXISTS_NAME_LABEL, 58, 128, kFont, 431, kLabel),
    ListButton(PICEXISTS_REPLACE, 109, 183, 430, "txtbutton02_00.spr", 125),
    ListButton(PICEXISTS_CANCEL, 235, 183, 293, "txtbutton02_00.spr", 100),
    TextAt(PICEXISTS_OLD_LABEL, 43, 27, kFont, 432, kLabel),
    TextAt(PICEXISTS_NEW_LABEL, 264, 25, kFont, 427, kLabel),
};

// Null without a window or before Run has stored itself in userData; the callback then drops the
// message.
PictureExistsRequester* Owner(Window* window)
{
    return window ? static_cast<PictureExistsRequester*>(window->userData) : nullptr;
}

}  // namespace

const ScreenTable PICTURE_EXISTS_TABLE = MakeScreenTable("picture-exists requester", kPictureExists);

Window* CreatePictureExistsWindow(MenuSystem* menu, int* id)
{
    Window* window = CreateDialogWindow(menu, 203, 175, "e1000req.set", PictureExistsCallback, id);
    if (window) AddScreenGadgets(window, kPictureExists, PICTURE_EXISTS_TABLE.count);
    return window;
}

void PictureExistsCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (PictureExistsRequester* requester = Owner(window)) requester->HandleMessage(window, int(id), message, param);
}

PictureExistsRequester::PictureExistsRequester(MenuSystem* menu)
    : menu(menu), windowId(-1), done(0), result(PICEXISTS_CANCELLED), pathSize(0)
{
}

// The path is both input and output and keeps its old text on cancel. The new picture is only
// shown and stays the caller's; a null one leaves the question mark in its place.
int PictureExistsRequester::Run(char* path, int size, Sprite* picture)
{
    if (!menu || !path || size < 1) return PICEXISTS_CANCELLED;
    // Kept for TypedPath, which HandleMessage also calls while the loop runs.
    pathSize = size;
    std::string current = path;
    // Remembered before the first window opens, so that each round can hand modality back to the
    // window that had it.
    const int previousModal = menu->RefWindowId(REF_MODAL);
    for (;;) {
        // In the first round this means there is nothing to ask about. In later rounds it holds
        // only if the file has vanished since the check at the end of the loop.
        if (!platform::FileExists(current.c_str())) return PICEXISTS_CANCELLED;
        // Reset in each round, so that a loop ending without one of the buttons counts as
        // cancelled and not as the previous round's answer.
        result = PICEXISTS_CANCELLED;
        done = 0;
        Window* window = CreatePictureExistsWindow(menu, &windowId);
        if (!window) return PICEXISTS_CANCELLED;
        window->userData = this;

        // For "pics\teams\a.b.spr" start is 11: folder becomes "pics\teams\" and the name
        // "a.b.spr". Only the last dot is cut at, which leaves "a.b".
        const size_t start = size_t(PathFileName(current.c_str()) - current.c_str());
        folder = current.substr(0, start);
        proposedName = current.substr(start);
        const size_t dot = proposedName.find_last_of('.');
        if (dot != std::string::npos) proposedName.resize(dot);

        // Names are shown as typed, never read as a format or a styled text.
        const std::string title = proposedName + " " + GetText(433);
        window->SetPlainText(PICEXISTS_TITLE, title.c_str());
        window->SetInputMaxLength(PICEXISTS_NAME, PICTURE_EXISTS_NAME_LENGTH);
        window->SetInputText(PICEXISTS_NAME, proposedName.c_str());
        // The file itself, not a cached sprite that shares its name.
        int error = 0;
        Sprite* existing = new Sprite(menu->GetCanvas(), nullptr, current.c_str(), &error, nullptr, 0);
        // If the file cannot be loaded, the question mark from the gadget table stays.
        if (!error) window->SetStaticImage(PICEXISTS_OLD, existing);
        if (picture) window->SetStaticImage(PICEXISTS_NEW, picture);

        RunModal(menu, window, &done);
        std::string chosen;
        // The field has to be read now, since the window that holds it is deleted next.
        const int typed = result == PICEXISTS_NEW_NAME && TypedPath(window, &chosen);
        menu->DeleteWindow(window);
        // Deleted only after the window that was showing it.
        delete existing;
        windowId = -1;
        done = 0;
        if (Window* before = menu->FindWindow(previousModal)) menu->SetModalWindow(before);

        // Replacing after a second question replaces the file that question showed.
        if (result == PICEXISTS_REPLACE_FILE) CopyString(path, size_t(size), current.c_str());
        if (result != PICEXISTS_NEW_NAME) return result;
        // Reached when OK was taken but the field no longer gives a usable path.
        if (!typed) return PICEXISTS_CANCELLED;
        // A free name ends the loop. A taken one becomes the file of the next round, so its
        // picture and name are shown and replacing then means that file.
        current = chosen;
        if (!platform::FileExists(current.c_str())) {
            CopyString(path, size_t(size), current.c_str());
            return PICEXISTS_NEW_NAME;
        }
    }
}

// The extension is always ".spr", whatever the old file had. The path is filled in even when it
// turns out too long, so it counts only if the answer is 1.
int PictureExistsRequester::TypedPath(Window* window, std::string* path) const
{
    const char* typed = window ? window->GetInputText(PICEXISTS_NAME) : nullptr;
    if (!IsPlainFileName(typed)) return 0;
    *path = folder + typed + ".spr";
    // Strictly less, to leave room for the closing zero: a buffer of 20 bytes takes a path of 19
    // characters at most.
    return path->size() < size_t(pathSize);
}

// Only records the answer; setting done lets RunModal return, and Run does the rest. OK with the
// unchanged name of a ".spr" file is accepted here, but Run finds that file again and asks once
// more.
void PictureExistsRequester::HandleMessage(Window* window, int id, int message, MenuParam)
{
    if (!window) return;
    if (message == MM_BUTTON) {
        std::string path;
        if (id == PICEXISTS_OK) {
            // A name that is no plain file name of the folder is not taken: OK waits for one.
            if (!TypedPath(window, &path)) return;
            result = PICEXISTS_NEW_NAME;
            done = 1;
        } else if (id == PICEXISTS_REPLACE) {
            result = PICEXISTS_REPLACE_FILE;
            done = 1;
        } else if (id == PICEXISTS_CANCEL) {
            result = PICEXISTS_CANCELLED;
            done = 1;
        }
    } else if ((message == MM_EDIT || message == MM_EDIT_CANCEL) && id == PICEXISTS_NAME) {
        // Replacing is offered only for the file the requester shows.
        const char* typed = window->GetInputText(PICEXISTS_NAME);
        // The comparison is exact, so a change of case alone hides the button, and typing the old
        // name again brings it back.
        window->SetGadgetVisible(PICEXISTS_REPLACE, typed && proposedName == typed);
    }
}
