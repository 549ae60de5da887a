// The player editor's picture chooser, the import of a new picture and the picture options.
#include "editor/player_editor.h"

#include "core/language.h"
#include "core/strings.h"
#include "database/player.h"
#include "database/player_record.h"
#include "editor/editor_globals.h"
#include "editor/face_composer.h"
#include "editor/file_requester.h"
#include "editor/focus_chain.h"
#include "editor/list_dialog.h"
#include "editor/picture_import.h"
#include "editor/player_picture_options.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "menu/window_gadgets.h"
#include "menu/window_proc.h"
#include "platform/file.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/safeguards.h"

namespace {

// The chooser lists picture files whose names (".spr" included) have at most this many characters.
constexpr size_t LISTED_NAME_MAX = 16;
// The option texts are consecutive, 414 to 417, so option i is language text 414 + i.
constexpr int FIRST_OPTION_TEXT = 414;
constexpr int OPTION_COUNT = 4;

// The name needs at least one character before the extension, and case does not matter: "a.SPR"
// passes, ".spr" alone does not.
bool IsSpriteFileName(const std::string& name)
{
    return name.size() > 4 && CompareNoCase(name.c_str() + name.size() - 4, ".spr") == 0;
}

}  // namespace

// Entry 0 stands for no picture, so the files start at 1 and the list is never empty. The choice
// is read after the loop from markedRow, which both cancelling and an import set to -1.
void PlayerEditor::ChoosePicture()
{
    pictureMarked = 0;
    pictureScroll = 0;
    pictureNames.clear();
    pictureNames.push_back(GetText(64));
    std::vector<platform::DirEntry> entries;
    const std::string folder = std::string(HomePath) + "\\" + PLAYER_PICTURE_FOLDER;
    if (platform::ListDirectory(folder.c_str(), &entries))
        for (const platform::DirEntry& e : entries)
            if (!e.isDirectory && IsSpriteFileName(e.name) && e.name.size() <= LISTED_NAME_MAX &&
                IsPlainFileName(e.name.c_str()))
                pictureNames.push_back(e.name);
    const int count = int(pictureNames.size());

    markedRow = -1;
    int id = -1;
    Window* window = CreatePictureChooserWindow(menu, &id);
    if (!window) {
        pictureNames.clear();
        ShowPlayer();
        return;
    }
    if (count > 1) AddListRowGroup(window);
    window->SetButtonRepeat(LIST_UP);
    window->SetButtonRepeat(LIST_DOWN);
    window->SetSliderWheel(LIST_SCROLL, 1);
    window->SetTextButtonText(LIST_PICTURE_ACTION, GetText(30));
    window->GadgetPrintf(LIST_TITLE, "%s", GetText(31));
    listOwner = {this, LIST_KIND_PLAYER_PICTURES};
    window->userData = &listOwner;
    pictureScroll = SetListScroll(window, count, 0);
    ShowPictureRows(window);

    RunModal(menu, window, &pageDone);
    pageDone = 0;
    // The chooser is confirmed only while the clicked row is still selected, so row plus scroll
    // value gives the marked entry: row 2 at scroll 5 is entry 7.
    const int chosen = markedRow >= 0 && !QuitEvent().IsSet() ? markedRow + pictureScroll : -1;
    menu->DeleteWindow(window);
    if (currentWindow) menu->SetModalWindow(currentWindow);
    if (chosen >= 0 && chosen < count) {
        // A face composed earlier does not belong to the newly chosen picture, so its description
        // is emptied.
        face = FaceDescriptor{};
        if (chosen == 0) {
            CopyString(player->picture, NO_PLAYER_PICTURE);
        } else {
            const std::string name = pictureNames[size_t(chosen)];
            PictureOptions(name.c_str());
            CopyString(player->picture, name.c_str());
        }
    }
    pictureNames.clear();
    ShowPlayer();
}

// pictureMarked starts at 0, which is a real entry, so markedRow has to tell whether anything is
// marked at all.
void PlayerEditor::ShowPictureRows(Window* window)
{
    FillListRows(window, int(pictureNames.size()), [this](int k) { return pictureNames[size_t(k)].c_str(); });
    MarkListRow(window, markedRow != -1 ? pictureMarked : -1);
}

// Here LIST_ACTION confirms the choice, unlike in the player list, where it deletes. A scroll
// updates pictureScroll before the rows are drawn, because later clicks are turned into entries
// with it.
void PlayerEditor::OnPictureChooser(Window* window, int id, int message, MenuParam param)
{
    if (!window) return;
    if (IsListScroll(id, message)) {
        ScrollList(window, id, message, param);
        pictureScroll = ListScrollValue(window);
        ShowPictureRows(window);
        return;
    }
    if (message != MM_BUTTON) return;
    if (id == LIST_CANCEL) {
        markedRow = -1;
        pageDone = 1;
    } else if (id == LIST_ACTION) {
        // After a scroll the marked entry may stand in another row than the one clicked.
        if (markedRow >= 0 && window->IsTextButtonSelected(LIST_ROW_FIRST + markedRow)) pageDone = 1;
    } else if (id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        markedRow = id - LIST_ROW_FIRST;
        pictureMarked = pictureScroll + markedRow;
        const std::string path =
            pictureMarked == 0 ? "" : HomePicturePath(PLAYER_PICTURE_FOLDER, pictureNames[size_t(pictureMarked)].c_str());
        if (path.empty() || !window->SetStaticSprite(LIST_PICTURE, path.c_str()))
            window->SetStaticSprite(LIST_PICTURE, NO_PLAYER_PICTURE);
    } else if (id == LIST_PICTURE_ACTION) {
        ImportPicture(window);
    }
}

// When the requester is cancelled or the name is too long, the chooser stays open for another try.
// After a conversion it closes, whether the picture was written or not.
void PlayerEditor::ImportPicture(Window* chooser)
{
    FileRequesterDescriptor request{};
    CopyString(request.title, GetText(30));
    CopyString(request.descriptions, GetText(26));
    CopyString(request.patterns, GetText(27));
    request.filterCount = 5;
    fileRequester = new FileRequester(menu);
    const int chosen = fileRequester->Run(&request, facePictureName, int(sizeof facePictureName), 40);
    delete fileRequester;
    fileRequester = nullptr;
    menu->InvalidateAll();
    if (!chosen) {
        menu->SetModalWindow(chooser);
        return;
    }
    // The picture's name: the chosen file's without folder and extension.
    std::string name = PathFileName(facePictureName);
    // Only the last extension is cut off: "a.b.bmp" becomes "a.b", and the picture is then named
    // "a.b.spr".
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
    // The record's picture field holds the name with ".spr": a longer one would name another file.
    if (int(name.size()) > PICTURE_NAME_MAX) {
        ShowMessage(GetText(70), PICTURE_NAME_MAX);
        menu->SetModalWindow(chooser);
        return;
    }
    char destination[HOME_PATH_SIZE * 2];
    FormatString(destination, sizeof destination, "%s\\%s%s.spr", HomePath, PLAYER_PICTURE_FOLDER, name.c_str());
    PictureImport import(menu->GetCanvas(), menu->GetFiles(), menu);
    const int converted = import.Convert(facePictureName, destination, int(sizeof destination), 64, 64);
    const char* fileName = PathFileName(destination);
    if (converted == PICTURE_IMPORT_DONE) {
        // The options show the picture just written, by its file name.
        const std::string picture = fileName;
        PictureOptions(picture.c_str());
        // The player gets the new picture only after a successful conversion; on failure he keeps
        // the one he had.
        CopyString(player->picture, picture.c_str());
    } else if (converted == PICTURE_IMPORT_UNREADABLE) {
        ShowMessage("%s", GetText(1));
    } else {
        ReportPictureNotWritten(fileName);
    }
    ShowPlayer();
    // Tells ChoosePicture that no row was chosen, so it does not replace the imported picture by a
    // marked entry.
    markedRow = -1;
    pageDone = 1;
    menu->SetModalWindow(chooser);
}

// The dialog uses two fields of face as working storage: parts[3].variant for the option and set
// for the flag. They are copied to the player when the loop ends. Without a window the face is
// still emptied, but the player's two values stay as they were.
void PlayerEditor::PictureOptions(const char* name)
{
    int id = -1;
    Window* window = CreatePlayerPictureOptionsWindow(menu, &id);
    face = FaceDescriptor{};
    if (!window) return;
    window->userData = this;
    const std::string path = HomePicturePath(PLAYER_PICTURE_FOLDER, name);
    if (!path.empty()) window->SetStaticSprite(PICOPT_PICTURE, path.c_str());
    face.parts[3].variant = 0;
    face.set = 1;
    window->SetTextButtonText(PICOPT_FLAG, GetText(286));
    window->SetTextButtonText(PICOPT_OPTION, GetText(FIRST_OPTION_TEXT));
    openPopup = 0;
    RunModal(menu, window, &pageDone);
    player->appearance = face.parts[3].variant;
    // The flag is stored the other way round: the first choice, text 286, sets face.set to 1 and
    // gives appearanceFlag 0, while text 287 gives 0 and then 1.
    player->appearanceFlag = face.set == 1 ? 0 : 1;
    pageDone = 0;
    menu->DeleteWindow(window);
}

void PlayerEditor::OnPictureOptions(Window* window, int id, int message, MenuParam)
{
    if (!window) return;
    if (message == MM_BUTTON) {
        if (id == PICOPT_OK) {
            pageDone = 1;
        } else if (id == PICOPT_FLAG) {
            openPopup = PICOPT_FLAG;
            const char* texts[] = {GetText(286), GetText(287), nullptr};
            ShowChoiceList(menu, window, texts, -1);
        } else if (id == PICOPT_OPTION) {
            openPopup = PICOPT_OPTION;
            // One element more than there are options; it stays null and ends the list, as no
            // count is passed.
            const char* texts[OPTION_COUNT + 1] = {};
            for (int i = 0; i < OPTION_COUNT; i++) texts[i] = GetText(FIRST_OPTION_TEXT + i);
            ShowChoiceList(menu, window, texts, -1);
        }
    } else if (message == MM_ENDRCLICK) {
        // As id is now the position in the choice list, openPopup must tell which of the two lists
        // it belongs to.
        if (openPopup == PICOPT_FLAG) {
            face.set = id == 0 ? 1 : 0;
            window->SetTextButtonText(PICOPT_FLAG, GetText(id == 0 ? 286 : 287));
        } else if (openPopup == PICOPT_OPTION && id >= 0 && id < OPTION_COUNT) {
            face.parts[3].variant = uint8_t(id);
            window->SetTextButtonText(PICOPT_OPTION, GetText(FIRST_OPTION_TEXT + id));
        }
    }
}

// The name is taken from the input field and not from the player, so text typed but not yet stored
// goes to the composer too. Name and picture change only if a face is present afterwards.
void PlayerEditor::ComposeFace(Window* window)
{
    const char* typed = window ? window->GetInputText(PLAYER_NAME) : nullptr;
    char name[PLAYER_NAME_SIZE];
    CopyString(name, typed ? typed : "");
    {
        // The block destroys the composer before the page is drawn and given the focus again.
        FaceComposer composer(menu, name, facePictureName, int(sizeof facePictureName), &face);
        composer.Run();
    }
    if (face.present) {
        CopyString(player->name, name);
        // With no picture name from the composer the player keeps his present picture.
        if (facePictureName[0]) CopyString(player->picture, facePictureName);
    }
    ShowPlayer();
    if (GlobalFocusChain && currentWindow) GlobalFocusChain->SetCurrentWindow(currentWindow);
    if (currentWindow) menu->SetModalWindow(currentWindow);
}
