// The club editor's pictures and sound: the picture chooser with its import, the sound file copied
// into "sfx", playing and stopping the club sound, and the free space of a file system.
#include "core/language.h"
#include "core/strings.h"
#include "editor/club_editor.h"
#include "editor/editor_globals.h"
#include "editor/editor_messages.h"
#include "editor/file_requester.h"
#include "editor/list_dialog.h"
#include "editor/picture_import.h"
#include "editor/main_menu.h"
#include "editor/progress_window.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "platform/file.h"
#include "sound/sound.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

namespace {

const char* PictureFolder(int small) { return small ? SMALL_CLUB_PICTURE_FOLDER : BIG_CLUB_PICTURE_FOLDER; }
const char* NoPicture(int small) { return small ? NO_SMALL_CLUB_PICTURE : NO_BIG_CLUB_PICTURE; }

bool EndsWithNoCase(const std::string& name, const char* end)
{
    // The length test comes first, because without it the start pointer would lie before the text
    // when the name is shorter than the ending.
    const size_t n = strlen(end);
    return name.size() >= n && CompareNoCase(name.c_str() + name.size() - n, end) == 0;
}

// A file requester of the language texts' title, filter descriptions and patterns: 1 with the path.
int ChooseFile(MenuSystem* menu, int title, int descriptions, int patterns, int filters, char* path, int size,
               int maxName)
{
    FileRequester requester(menu);
    // The descriptor starts zeroed, so the fields not set below hold zero when the requester reads
    // them.
    FileRequesterDescriptor request{};
    CopyString(request.title, GetText(title));
    CopyString(request.descriptions, GetText(descriptions));
    CopyString(request.patterns, GetText(patterns));
    request.filterCount = filters;
    return requester.Run(&request, path, size, maxName);
}

void CopyFailed(const char* name)
{
    ShowMessage("The sound %s could not be copied into \"sfx\"; the club keeps its sound.", name);
}

}  // namespace

DiskSpaceInfo* GetDiskSpace(DiskSpaceInfo* out, const char* path)
{
    *out = DiskSpaceInfo{};
    int64_t freeBytes = 0, totalBytes = 0;
    if (!platform::FileSystemSpace(path, &freeBytes, &totalBytes)) return nullptr;
    out->free = uint64_t(freeBytes);
    out->total = uint64_t(totalBytes);
    // The counts are unsigned, so a free count above the total would wrap to a huge number; it
    // gives 0 used instead.
    out->used = out->total > out->free ? out->total - out->free : 0;
    return out;
}

// Builds the list of names, runs the chooser as a modal window and then copies the choice into the
// club's picture field. OnPictureChooser reports back through members: done ends the loop,
// markedRow is the chosen visible row or -1 for no choice, and pictureRow is the row to remember.
void ClubEditor::ChoosePicture(int small)
{
    choosingSmall = small;
    // pictureRow is a working copy. The remembered row of the kind changes further down only when
    // a choice stands, so a cancelled chooser leaves it alone.
    pictureRow = small ? smallPictureRow : bigPictureRow;
    pictureNames.clear();
    // Entry 0 is the "no picture" line, so the files start at entry 1.
    pictureNames.push_back(GetText(64));
    char folder[600];
    FormatString(folder, sizeof folder, "%s\\%s", HomePath, PictureFolder(small));
    std::vector<platform::DirEntry> entries;
    platform::ListDirectory(folder, &entries);
    for (const platform::DirEntry& e : entries)
        // A name the record's 40 bytes cannot hold is not offered.
        if (!e.isDirectory && EndsWithNoCase(e.name, ".spr") && e.name.size() <= size_t(CLUB_FILE_NAME_MAX))
            pictureNames.push_back(e.name);

    markedRow = -1;
    int id = -1;
    Window* w = CreatePictureChooserWindow(menu, &id);
    if (!w) return;
    // The window keeps a pointer to this local object, so it has to outlive the window, which is
    // deleted below in the same function.
    ListDialogOwner owner{this, LIST_KIND_CLUB_PICTURES};
    w->userData = &owner;
    w->GadgetPrintf(LIST_TITLE, "%s", GetText(28));
    w->SetTextButtonText(LIST_PICTURE_ACTION, GetText(25));
    w->SetSliderWheel(LIST_SCROLL, 1);
    w->SetButtonRepeat(LIST_UP);
    w->SetButtonRepeat(LIST_DOWN);
    if (pictureNames.size() > 1) AddListRowGroup(w);
    w->SetSliderPos(LIST_SCROLL, 0, 0);
    FillPictureRows(w);
    RunModal(menu, w, &done);
    // The choosers share this flag, so it is cleared here; a 1 left over would end the next modal
    // loop at once.
    done = 0;
    // The slider belongs to the window and must be read before the window is deleted.
    const int scroll = ListScrollValue(w);
    menu->DeleteWindow(w);
    if (markedRow != -1) {
        // The entry is the scroll position plus the visible row: scrolled by 5 with row 2 marked,
        // entry 7 is taken.
        const size_t entry = size_t(scroll + markedRow);
        if (entry < pictureNames.size()) {
            char* target = small ? smallPicture : bigPicture;
            // Entry 0 stores the kind's placeholder instead of the list's text. Both picture
            // fields have 512 bytes, so one size fits either target.
            CopyString(target, sizeof bigPicture, entry == 0 ? NoPicture(small) : pictureNames[entry].c_str());
            (small ? smallPictureRow : bigPictureRow) = pictureRow;
        }
    }
    pictureNames.clear();
    Refresh();
}

void ClubEditor::FillPictureRows(Window* w)
{
    FillListRows(w, int(pictureNames.size()), [this](int k) { return pictureNames[size_t(k)].c_str(); });
}

void ClubEditor::ShowPreview(Window* w, const char* folder, const char* name, int small)
{
    // A null name and the two texts that stand for no picture keep this placeholder; other names
    // are looked up in the folder.
    std::string path = NoPicture(small);
    if (name && strcmp(name, GetText(0)) != 0 && strcmp(name, GetText(64)) != 0)
        path = HomePicturePath(folder, name, NoPicture(small));
    // The sprite shown before is given back first, since previewSprite has room for one.
    if (previewSprite.sprite) menu->ReleaseSprite(&previewSprite);
    if (menu->GetSprite(path.c_str(), 0, &previewSprite)) w->SetStaticImage(LIST_PICTURE, previewSprite.sprite);
}

void ClubEditor::OnPictureChooser(Window* w, int id, int message, MenuParam param)
{
    if (!w) return;
    const int count = int(pictureNames.size());
    const char* folder = PictureFolder(choosingSmall);
    if (message == MM_WINDOW_SHOW) {
        // A remembered row the list no longer reaches marks nothing.
        markedRow = pictureRow >= 0 && pictureRow < LIST_ROWS && pictureRow < count ? pictureRow : -1;
        if (markedRow == -1) return;
        w->SetTextButtonState(LIST_ROW_FIRST + markedRow, 1);
        ShowPreview(w, folder, pictureNames[size_t(ListScrollValue(w) + markedRow)].c_str(), choosingSmall);
        return;
    }
    // The row buttons stay in place while the names move through them, so after a scroll the names
    // are filled in again and the mark is set anew.
    if (IsListScroll(id, message)) {
        ScrollList(w, id, message, param);
        FillPictureRows(w);
        MarkListRow(w, pictureRow);
        return;
    }
    if (message != MM_BUTTON) return;
    if (id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        const int r = id - LIST_ROW_FIRST;
        const int k = ListScrollValue(w) + r;
        if (k >= count) return;
        // markedRow is the place on the screen and pictureRow the entry behind it: scrolled by 4,
        // a click on row 3 gives 3 and 7.
        markedRow = r;
        pictureRow = k;
        ShowPreview(w, folder, pictureNames[size_t(k)].c_str(), choosingSmall);
        return;
    }
    switch (id) {
    case LIST_ACTION:
        // A second click can turn the marked row off again, so the button's state is asked as
        // well; with no row on, the chooser stays open.
        if (markedRow != -1 && w->IsTextButtonSelected(LIST_ROW_FIRST + markedRow)) {
            // Back to the visible row, the form in which MM_WINDOW_SHOW compares it with LIST_ROWS
            // when the chooser next opens.
            pictureRow = markedRow;
            done = 1;
        }
        return;
    case LIST_CANCEL:
        pictureRow = markedRow;
        // -1 tells ChoosePicture that nothing was chosen, and the club keeps its picture.
        markedRow = -1;
        done = 1;
        return;
    case LIST_PICTURE_ACTION: ImportPicture(w); return;
    default: return;
    }
}

void ClubEditor::ImportPicture(Window* w)
{
    char chosen[1024];
    const int taken = ChooseFile(menu, 25, 26, 27, 5, chosen, sizeof chosen, 40);
    menu->SetModalWindow(w);
    if (!taken) return;
    // The base name is cut so that the stored name, with "_64x64.spr", fits the record's field.
    std::string base = PathFileName(chosen);
    const size_t dot = base.rfind('.');
    // A dot at the very start is part of the name and not an extension, so such a name is not cut
    // to nothing.
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    // "_32x32" is as long as "_64x64", so one length serves both kinds. For example, "crest.bmp"
    // becomes "crest_64x64.spr" as the big picture and "crest_32x32.spr" as the small one.
    const size_t room = size_t(PICTURE_NAME_MAX) - strlen("_64x64");
    if (base.size() > room) base.resize(room);
    const int size = choosingSmall ? 32 : 64;
    char target[1200];
    FormatString(target, sizeof target, "%s\\%s%s_%dx%d.spr", HomePath, PictureFolder(choosingSmall), base.c_str(), size, size);
    // Starts as a failure, so a base name that is refused below reaches the error message without
    // a conversion.
    int answer = PICTURE_IMPORT_UNREADABLE;
    if (IsPlainFileName(base.c_str())) {
        PictureImport import(menu->GetCanvas(), menu->GetFiles(), menu);
        answer = import.Convert(chosen, target, sizeof target, size, size);
        menu->SetModalWindow(w);
    }
    const char* written = PathFileName(target);
    if (answer == PICTURE_IMPORT_DONE && strlen(written) <= size_t(CLUB_FILE_NAME_MAX)) {
        CopyString(choosingSmall ? smallPicture : bigPicture, sizeof bigPicture, written);
    } else {
        ShowMessage("%s", GetText(1));
        menu->SetModalWindow(w);
    }
    // The field was already set above, or stays as it was after a failure. With -1 here
    // ChoosePicture closes the chooser without copying a list entry over it.
    markedRow = -1;
    done = 1;
}

// Copies a chosen sound into "sfx" and then takes its name. The name changes last, after the copy
// is in place. A file that is too large or does not fit on the disk sets the default sound, while
// one that cannot be opened or copied leaves the club's sound as it was.
void ClubEditor::ChooseSound()
{
    char chosen[1024];
    // The record's 40 bytes hold a name of 39 characters.
    if (!ChooseFile(menu, 409, 54, 55, 1, chosen, sizeof chosen, CLUB_FILE_NAME_MAX)) return;
    const char* name = PathFileName(chosen);
    if (!*name || strlen(name) > size_t(CLUB_FILE_NAME_MAX)) return;
    char target[1200];
    FormatString(target, sizeof target, "%s\\sfx\\%s", HomePath, name);
    // A file of "sfx" is taken as it is: a copy onto itself would empty it.
    if (platform::IsSameFile(chosen, target)) {
        CopyString(soundName, name);
        return;
    }
    int64_t size = 0;
    FILE* in = platform::OpenRegularFile(chosen, &size);
    if (!in) {
        ShowMessage("The sound file %s cannot be opened.", name);
        return;
    }
    // The limit is 50 MiB, and a file of exactly that size is still copied.
    if (size > MAX_SOUND_SIZE) {
        fclose(in);
        ShowMessage("%s", GetText(58));
        CopyString(soundName, DEFAULT_CLUB_SOUND);
        return;
    }
    char folder[600];
    FormatString(folder, sizeof folder, "%s\\sfx", HomePath);
    DiskSpaceInfo space;
    // Space that cannot be asked for is not refused: the writes tell.
    if (GetDiskSpace(&space, folder) && uint64_t(size) > space.free) {
        fclose(in);
        ShowNameMessage(56, name);
        CopyString(soundName, DEFAULT_CLUB_SOUND);
        return;
    }
    // Written beside the target and put in place only whole, so a failed copy leaves nothing behind.
    platform::ReplacementFile copy;
    if (!copy.Open(target, ".part")) {
        fclose(in);
        CopyFailed(name);
        return;
    }
    ProgressWindow progress(menu);
    char status[64];
    FormatString(status, sizeof status, "%s", name);
    progress.Open(GetText(409), status, 100);
    std::vector<uint8_t> block(SOUND_COPY_BLOCK);
    int64_t copied = 0;
    int shown = 0;
    bool failed = false;
    while (copied < size && !failed) {
        // The last block is cut to what is left: 10000 bytes are copied as 4096, 4096 and 1808.
        const size_t want = size_t(std::min<int64_t>(SOUND_COPY_BLOCK, size - copied));
        const size_t got = fread(block.data(), 1, want, in);
        // Nothing read before the announced size is reached means that the file became shorter or
        // cannot be read. A short read that brings some bytes is fine, as the loop asks for the
        // rest.
        if (got == 0 || fwrite(block.data(), 1, got, copy.File()) != got) {
            failed = true;
            break;
        }
        copied += int64_t(got);
        // The product is 64 bits wide, since a large file times 100 exceeds 32 bits. The size is
        // above 0 inside the loop, so an empty file never gets to this division. 4096 of 10000
        // bytes show 40.
        const int percent = int(copied * 100 / size);
        if (percent != shown) {
            shown = percent;
            progress.Step(percent);
        } else {
            // Blocks that do not change the percentage still give the menu its turn.
            menu->Pump(0);
        }
        // A quit request stops the copy, but not when the last block has just been written; the
        // copy is then whole and is kept.
        if (QuitEvent().IsSet()) failed = copied < size;
    }
    if (!failed) progress.Step(100);
    progress.Close();
    fclose(in);
    // Commit puts the copy in the target's place. Its failure takes the same way out as a failed
    // write.
    if (!failed) failed = !copy.Commit();
    if (failed) {
        copy.Abandon();
        CopyFailed(name);
        return;
    }
    CopyString(soundName, name);
}

void ClubEditor::PlayOrStopSound()
{
    if (!GlobalSound) return;
    // The playing flag decides between starting and stopping, so the same button serves for both.
    if (!playing) {
        char path[600];
        FormatString(path, sizeof path, "%s\\sfx\\%s", HomePath, soundName);
        streamNumber = GlobalSound->StreamFile(path, -1, SOUND_PLAY_ONCE);
        playing = 1;
    } else {
        StopSound();
    }
}

void ClubEditor::StopSound()
{
    // Does nothing when no sound was started, so callers need not ask first. The flag is cleared
    // even when there is no sound system left to stop the stream.
    if (!playing) return;
    if (GlobalSound) GlobalSound->StopStream(streamNumber);
    playing = 0;
    streamNumber = 0;
}
