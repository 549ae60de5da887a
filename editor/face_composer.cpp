// The face composer's page.
#include "editor/face_composer.h"

#include "core/language.h"
#include "core/strings.h"
#include "database/face_descriptor.h"
#include "editor/editor_globals.h"
#include "editor/editor_messages.h"
#include "editor/list_dialog.h"
#include "editor/picture_exists_requester.h"
#include "editor/picture_import.h"
#include "editor/player_face.h"
#include "menu/graphic_gadget.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "platform/file.h"
#include "platform/random.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/safeguards.h"

// Constant here, so that the page's table below is built from it at compile time.
constexpr FacePartRow FACE_PART_ROWS[FACE_LISTS] = {
    {1229, 1228, 1230, 1232, 1115, 1116}, {1234, 1233, 1235, 1237, 1119, 1120},
    {1239, 1238, 1240, 1242, 1122, 1123}, {1244, 1243, 1245, 1247, 1125, 1126},
    {1257, 1248, 1249, 1251, 1128, 1129}, {1256, 1252, 1253, 1255, 1131, 1132},
};

namespace {

const char kFont[] = "BANKGOTHIC_08.fnt";
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLabel = 0x00FFFF;
constexpr uint32_t kHover = 0xC8C8C8;
constexpr int FACE_SIZE = 64;
// The descriptor's slots describe the lists in this order.
constexpr int SLOT_LIST[FACE_PART_COUNT] = {0, 1, 4, 5, 3, 2};
// The variant stored for a part whose slider selects no element.
constexpr uint8_t NO_VARIANT = 255;
// The sliders the random face sets, in this order.
constexpr int RANDOM_ORDER[FACE_LISTS] = {1, 4, 5, 0, 2, 3};
// Indexed by list like FACE_PART_ROWS: entry k is the caption of the toggle that picks list k for
// moving.
constexpr int MOVE_TEXTS[FACE_LISTS] = {333, 330, 349, 353, 302, 324};

// Rows lie 29 pixels apart: list 0 has its slider at 241 and its toggle at 235, list 5 at 386 and
// 380.
constexpr int SliderY(int list) { return 241 + 29 * list; }
constexpr int ToggleY(int list) { return 235 + 29 * list; }

constexpr ScreenGadget Label(int id, int x, int y, int text, uint32_t colour = kWhite)
{
    return TextAt(id, x, y, kFont, text, colour);
}
constexpr ScreenGadget Frame(int id, int x, int y, const char* sprite) { return StaticAt(id, x, y, sprite); }

// One row of the page for list k: two frames, the move toggle, the slider, its minus and plus
// buttons and its label. The toggle's id is FACE_MOVE_FIRST + k, and MoveParts uses the same sum,
// so those ids must follow each other in list order. No comma ends the macro, because the table
// supplies it.
#define FACE_ROW(k)                                                                                                   \
    Frame(FACE_PART_ROWS[k].frameLeft, 318, ToggleY(k) - 4, "txtarray05_00.spr"),                                     \
        Frame(FACE_PART_ROWS[k].frameRight, 397, ToggleY(k) - 4, "txtarray06_00.spr"),                                \
        TextButtonAt(FACE_MOVE_FIRST + k, 324, ToggleY(k), kFont, MOVE_TEXTS[k], "txtmrk02_00.spr", 120,              \
                     SG_TOGGLE, kWhite, kHover, kLabel),                                                              \
        SliderAt(FACE_PART_ROWS[k].slider, 520, SliderY(k), 100, "slider01_00.spr", 0, 0x000080, 0x0000FF,            \
                 0x00FFFF),                                                                                           \
        ButtonAt(FACE_PART_ROWS[k].minus, 491, SliderY(k) - 10, "PFEILE07_00.spr"),                                   \
        ButtonAt(FACE_PART_ROWS[k].plus, 625, SliderY(k) - 10, "PFEILE05_00.spr"),                                    \
        TextAt(FACE_PART_ROWS[k].label, 664, SliderY(k) - 6, kFont, NO_TEXT, kWhite, SG_CENTRED)

const ScreenGadget kFacePage[] = {
    TextAt(FACE_TITLE, 274, 6, "SERPENTINELIGHT_32.fnt", 371, kWhite),
    Frame(FACE_NAME_LABEL_FRAME, 147, 158, "txtarray02_00.spr"),
    Frame(FACE_NAME_FRAME, 241, 157, "txtarray03_00.spr"),
    Label(FACE_NAME_LABEL, 155, 159, 380, kLabel),
    Label(FACE_NAME, 249, 159, NO_TEXT),
    Frame(FACE_FRAME, 170, 282, "picarea02_00.spr"),
    Frame(FACE_RIM_LEFT, 145, 295, "RB_AREA_00.spr"),
    Frame(FACE_RIM_RIGHT, 247, 295, "RB_AREA_01.spr"),
    Frame(FACE_RIM_TOP, 182, 257, "RB_AREA_02.spr"),
    Frame(FACE_RIM_BOTTOM, 182, 358, "RB_AREA_03.spr"),
    GraphicAt(FACE_GRAPHIC, 178, 290, FACE_SIZE, FACE_SIZE, 16),
    ButtonAt(FACE_UP, 188, 222, "PFEILE04_00.spr"),
    ButtonAt(FACE_DOWN, 189, 378, "PFEILE02_00.spr"),
    ButtonAt(FACE_LEFT, 110, 301, "PFEILE03_00.spr"),
    ButtonAt(FACE_RIGHT, 267, 301, "PFEILE01_00.spr"),
    Frame(FACE_MOVE_LABEL_FRAME, 323, 199, "txtarray02_00.spr"),
    Label(FACE_MOVE_LABEL, 331, 200, 310),
    Frame(FACE_PARTS_LABEL_FRAME, 477, 199, "txtarray02_00.spr"),
    Label(FACE_PARTS_LABEL, 485, 200, 320),
    FACE_ROW(0),
    FACE_ROW(1),
    FACE_ROW(2),
    FACE_ROW(3),
    FACE_ROW(4),
    FACE_ROW(5),
    Frame(FACE_SET_LABEL_FRAME, 549, 159, "txtarray07_00.spr"),
    Label(FACE_SET_LABEL, 557, 160, 326),
    TextButtonAt(FACE_SET, 631, 159, kFont, NO_TEXT, "txtbutsel00_00.spr", 90, SG_CENTRED, kWhite, kHover, kLabel),
    TextButtonAt(FACE_RESET, 316, 402, kFont, 311, "TXTBUTTON01_00.spr", 165, SG_CENTRED, kWhite, kHover, kLabel),
    TextButtonAt(FACE_RANDOM, 491, 402, kFont, 407, "TXTBUTTON01_00.spr", 165, SG_CENTRED, kWhite, kHover, kLabel),
    TextButtonAt(FACE_LEAVE, 600, 554, "BANKGOTHIC_24.fnt", 463, "TXTMRK06_00.SPR", 0, SG_CENTRED, kWhite, 0x0000FF,
                 0x00FFFF),
};

#undef FACE_ROW

// Gives null for a window without a composer, and FacePageCallback then drops the message.
FaceComposer* Owner(Window* window) { return window ? static_cast<FaceComposer*>(window->userData) : nullptr; }

// Loading and moving both go through this, so an offset taken from a record obeys the same limits
// as one made with the buttons.
int Clamp(int32_t value) { return std::clamp(value, -FACE_OFFSET_LIMIT, FACE_OFFSET_LIMIT); }

}  // namespace

const ScreenTable FACE_PAGE_TABLE = MakeScreenTable("face composer", kFacePage);

Window* CreateFacePageWindow(MenuSystem* menu, int* id)
{
    *id = menu->CreateRequester("Editor.tga", FacePageCallback);
    Window* window = menu->FindWindow(*id);
    // The same table supplies the gadgets and their count, so a gadget added to kFacePage needs no
    // second change here.
    if (window) AddScreenGadgets(window, kFacePage, FACE_PAGE_TABLE.count);
    return window;
}

void FacePageCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (FaceComposer* composer = Owner(window)) composer->HandleMessage(window, int(id), message, param);
}

FaceComposer::FaceComposer(MenuSystem* menu, const char* playerName, char* pictureName, int pictureNameSize,
                           FaceDescriptor* descriptor)
    : menu(menu), windowId(-1), done(0), face(nullptr), set(1), openPopup(0), descriptor(descriptor),
      pictureName(pictureName), pictureNameSize(pictureNameSize), unchanged(1), playerName(playerName)
{
    // Emptied at once, so the caller finds an empty name unless Save fills it in.
    if (pictureName && pictureNameSize > 0) pictureName[0] = 0;
}

// The composer owns the face. BuildFace deletes the old one before making another, and the last
// one goes here.
FaceComposer::~FaceComposer() { delete face; }

// The window is looked up by id each time instead of being kept as a pointer. Run sets the id back
// to -1 after deleting the window, so later calls get null and do nothing.
Window* FaceComposer::GetWindow() const { return windowId == -1 ? nullptr : menu->FindWindow(windowId); }

// Without a player's name, language text 0 takes its place, both on the page and as the file name
// in Save.
const char* FaceComposer::FaceName() const { return playerName && playerName[0] ? playerName : GetText(0); }

void FaceComposer::Run()
{
    // Kept so that the window that was modal before can become so again at the end; it is looked
    // up anew there because it may be gone by then.
    const int previousModal = menu->RefWindowId(REF_MODAL);
    Window* window = CreateFacePageWindow(menu, &windowId);
    if (!window) return;
    // FacePageCallback finds the composer through this pointer, so it must be set before the modal
    // loop hands out messages.
    window->userData = this;
    // LoadDescriptor builds and draws the face itself, so only the other branch has to do so.
    if (descriptor && descriptor->present) {
        LoadDescriptor();
    } else {
        BuildFace();
        DrawFace();
    }
    // Must follow the first drawing: DrawFace marks the face as changed, and leaving an untouched
    // page would otherwise ask about saving.
    unchanged = 1;
    done = 0;
    RunModal(menu, window, &done);
    menu->DeleteWindow(window);
    windowId = -1;
    if (Window* before = menu->FindWindow(previousModal)) menu->SetModalWindow(before);
}

void FaceComposer::BuildFace()
{
    Window* window = GetWindow();
    if (!window) return;
    for (const FacePartRow& row : FACE_PART_ROWS) {
        window->SetButtonRepeat(row.minus);
        window->SetButtonRepeat(row.plus);
    }
    // The offsets of all parts go with the old face, so a change of set starts from unmoved parts.
    delete face;
    window->SetPlainText(FACE_NAME, FaceName());
    face = new PlayerFace(menu->GetCanvas(), menu->GetFiles(), set);
    for (int list = 0; list < FACE_LISTS; list++) {
        const FacePartRow& row = FACE_PART_ROWS[list];
        const int count = face->Count(list);
        // Slider positions count from 1 and the elements of a list from 0: position 1 stands for
        // element 0.
        window->SetSliderRange(row.slider, 1, count, 0);
        window->SetSliderContinuous(row.slider, 1);
        char format[32];
        // The doubled sign survives this formatting: a count of 12 gives "%d/12", in which the
        // slider's position is still to be filled in.
        FormatString(format, sizeof format, "%%d/%d", count);
        window->SetSliderLabel(row.slider, row.label, format);
    }
    window->SetTextButtonText(FACE_SET, GetText(set == 1 ? 286 : 287));
}

void FaceComposer::DrawFace()
{
    Window* window = GetWindow();
    if (!window || !face) return;
    window->SetPlainText(FACE_NAME, FaceName());
    uint8_t p[FACE_LISTS];
    // A position of 0 wraps to 255 in the byte, the same value as NO_VARIANT.
    for (int list = 0; list < FACE_LISTS; list++)
        p[list] = uint8_t(window->GetSliderPos(FACE_PART_ROWS[list].slider, 0) - 1);
    if (Graphic* graphic = window->GetGraphic(FACE_GRAPHIC)) {
        // The old face has to be wiped first, or parts that were moved or exchanged would leave
        // traces behind the new ones.
        graphic->FillRect(0, 0, FACE_SIZE, FACE_SIZE - 1, 0);
        face->Draw(graphic->GetCanvas(), 0, 0, p);
        graphic->Invalidate();
    }
    // A drawing made for any reason other than a change by the user needs the flag set back
    // afterwards, as Run does.
    unchanged = 0;
}

// Gives the element itself, not a copy, so MoveParts can change its offsets in place. Callers must
// expect null, when there is no face or the slider selects nothing.
FacePart* FaceComposer::Selected(int list)
{
    Window* window = GetWindow();
    if (!window || !face) return nullptr;
    return face->Element(list, window->GetSliderPos(FACE_PART_ROWS[list].slider, 0) - 1);
}

void FaceComposer::LoadDescriptor()
{
    Window* window = GetWindow();
    if (!window || !descriptor) return;
    // Any stored value but 1 counts as set 0. It has to be settled before BuildFace, which loads
    // the parts of that set and gives the sliders their ranges.
    set = descriptor->set == 1 ? 1 : 0;
    BuildFace();
    // A record may hold any byte and any offset: a variant beyond its list selects nothing and touches
    // no element, and offsets stay within reach of the move buttons.
    for (int slot = 0; slot < FACE_PART_COUNT; slot++) {
        const FaceSlot& stored = descriptor->parts[slot];
        const int list = SLOT_LIST[slot];
        FacePart* part = face->Element(list, stored.variant);
        if (!part) continue;
        // Stored variant 3 puts the slider at 4, and DrawFace takes the 1 off again. The null test
        // above means only a variant that its list holds gets here.
        window->SetSliderPos(FACE_PART_ROWS[list].slider, stored.variant + 1, 0);
        part->dx = Clamp(stored.dx);
        part->dy = Clamp(stored.dy);
    }
    // Drawn once after all slots are in, since the drawing reads the slider positions just set.
    DrawFace();
}

void FaceComposer::MoveParts(int dx, int dy)
{
    Window* window = GetWindow();
    if (!window) return;
    for (int list = 0; list < FACE_LISTS; list++) {
        // Each selected toggle moves its list, so several parts can shift together by one press.
        if (!window->IsTextButtonSelected(FACE_MOVE_FIRST + list)) continue;
        FacePart* part = Selected(list);
        if (!part) continue;
        part->dx = Clamp(part->dx + dx);
        // List 0 moves sideways only; the up and down buttons leave its height alone.
        if (list != 0) part->dy = Clamp(part->dy + dy);
    }
    DrawFace();
}

// Writes the picture first and fills in the caller's name and descriptor only after that. Each
// refusal or failure returns 0 before either is touched, and the page then stays open.
int FaceComposer::Save()
{
    Window* window = GetWindow();
    Graphic* graphic = window ? window->GetGraphic(FACE_GRAPHIC) : nullptr;
    if (!graphic || !descriptor) return 0;
    // The name becomes a file name: used as plain text, and only as one name inside the folder.
    const char* name = FaceName();
    if (!IsPlainFileName(name)) {
        ReportPictureNameRefused(name);
        return 0;
    }
    if (int(strlen(name)) > PICTURE_NAME_MAX) {
        ShowMessage(GetText(70), PICTURE_NAME_MAX);
        return 0;
    }
    char path[HOME_PATH_SIZE * 2];
    const std::string wanted = std::string(HomePath) + "\\" + PLAYER_PICTURE_FOLDER + name + ".spr";
    // Tested on the full string, so the copy into the fixed buffer below cannot cut the path
    // short.
    if (wanted.size() >= sizeof path) return 0;
    CopyString(path, wanted.c_str());
    if (platform::FileExists(path)) {
        PictureExistsRequester requester(menu);
        // The requester is handed the path buffer and its size, so the file name is read from path
        // afterwards and not from name.
        if (requester.Run(path, int(sizeof path), graphic->GetSprite()) == PICEXISTS_CANCELLED) return 0;
    }
    const char* fileName = PathFileName(path);
    // Checked before the picture is written; otherwise a file could be left in the folder whose
    // name does not fit the caller's buffer.
    if (int(strlen(fileName)) >= pictureNameSize) return 0;
    if (!SavePictureFile(menu->GetCanvas(), graphic->GetSprite(), path)) {
        ReportPictureNotWritten(fileName);
        return 0;
    }
    CopyString(pictureName, size_t(pictureNameSize), fileName);
    FaceDescriptor saved{};
    saved.present = 1;
    saved.set = uint32_t(set);
    for (int slot = 0; slot < FACE_PART_COUNT; slot++) {
        // Slots and lists are numbered differently: slot 2 describes list 4. With that list's
        // slider at 7, the slot stores variant 6 and the offsets of that element.
        const FacePart* part = Selected(SLOT_LIST[slot]);
        const int value = window->GetSliderPos(FACE_PART_ROWS[SLOT_LIST[slot]].slider, 0);
        saved.parts[slot] = part ? FaceSlot{uint8_t(value - 1), part->dx, part->dy} : FaceSlot{NO_VARIANT, 0, 0};
    }
    *descriptor = saved;
    // The face on the page now matches the file, so there is nothing left to ask about.
    unchanged = 1;
    return 1;
}

void FaceComposer::HandleMessage(Window* window, int id, int message, MenuParam)
{
    if (!window) return;
    if (message == MM_SLIDER || message == MM_SLIDER_CHANGED) {
        // The new slider position is not kept anywhere else; DrawFace reads it from the window.
        for (const FacePartRow& row : FACE_PART_ROWS)
            if (id == row.slider) DrawFace();
        return;
    }
    if (message == MM_ENDRCLICK) {
        // The popup's answer does not say here which list it came from, so openPopup, set when the
        // list was opened, decides.
        if (openPopup != FACE_SET) return;
        // Choice 0 is the first text of the list opened under FACE_SET, and stands for set 1.
        // BuildFace puts the same text on the button for that set.
        set = id == 0 ? 1 : 0;
        BuildFace();
        DrawFace();
        return;
    }
    if (message != MM_BUTTON) return;
    for (const FacePartRow& row : FACE_PART_ROWS)
        if (id == row.minus || id == row.plus) {
            // Both buttons of a row share this step: plus adds 1 to the slider's position, minus
            // takes 1 off.
            window->SetSliderPos(row.slider, window->GetSliderPos(row.slider, 0) + (id == row.plus ? 1 : -1), 0);
            DrawFace();
            return;
        }
    switch (id) {
    case FACE_RIGHT: MoveParts(1, 0); break;
    case FACE_DOWN: MoveParts(0, 1); break;
    case FACE_LEFT: MoveParts(-1, 0); break;
    case FACE_UP: MoveParts(0, -1); break;
    case FACE_RESET:
        // Position 1 is the first element of each list. The offsets belong to the elements and not
        // to the sliders, so they are reset separately.
        for (const FacePartRow& row : FACE_PART_ROWS) window->SetSliderPos(row.slider, 1, 0);
        if (face) face->ResetOffsets();
        DrawFace();
        break;
    case FACE_RANDOM:
        for (int list : RANDOM_ORDER) {
            int minimum = 0;
            const int maximum = window->GetSliderRange(FACE_PART_ROWS[list].slider, &minimum, nullptr);
            // The added 1 keeps the divisor at 1 or more, even for a list whose range is empty.
            window->SetSliderPos(FACE_PART_ROWS[list].slider, platform::Random() % (std::max(maximum, 0) + 1), 0);
        }
        DrawFace();
        break;
    case FACE_SET: {
        openPopup = FACE_SET;
        // The order has to match the reading of the answer above, where choice 0 becomes set 1.
        // The null ends the list.
        const char* texts[] = {GetText(286), GetText(287), nullptr};
        ShowChoiceList(menu, window, texts, -1);
        break;
    }
    case FACE_LEAVE:
        done = 1;
        // done is already 1 here, so leaving is the rule. It is taken back only when the user
        // wants to save and Save fails; after a no, the changes are dropped.
        if (!unchanged && AskQuestion("%s", GetText(41)) && !Save()) done = 0;
        break;
    default: break;
    }
}
