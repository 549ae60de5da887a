// The kit designer's page, its rows, the preview's frames and the design list.
#include "editor/kit_designer.h"

#include "core/language.h"
#include "core/strings.h"
#include "database/kit_descriptor.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "engine3d/kit_preview3d.h"
#include "gfx/canvas.h"
#include "gfx/sprite.h"
#include "menu/graphic_gadget.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "menu/window_gadgets.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Lets the user choose designs and subdesigns for shirt, shorts and socks and shows the kit in a
// 3D preview that buttons turn. Run opens the page and stays in a modal loop, in which the show
// message leads to SetUp, timer messages draw frames, and buttons and sliders change the kit.
// Choices go from the row values and sliders into designs and subdesigns and from there to the
// preview; the caller's kit changes only in Store. The design list is a second modal window that
// shares the flag done with the page.
const char kFont[] = "BANKGOTHIC_08.fnt";
const char kButtonFont[] = "BANKGOTHIC_24.fnt";
constexpr uint32_t WHITE = 0xFFFFFF;
// Red sits in the low byte and green in the next, so 0x0000FF is red and 0x00FFFF yellow.
constexpr uint32_t YELLOW = 0x00FFFF;
constexpr uint32_t SELECTED_GREY = 0xC8C8C8;
constexpr uint32_t RED = 0x0000FF;
constexpr int DESIGN_CAPTION_WIDTH = 275;

// Created without a caption, because it depends on the kit; UpdateRows sets it from the row's
// entries.
constexpr ScreenGadget DesignButton(int id, int y)
{
    return TextButtonAt(id, 403, y, kFont, NO_TEXT, "txtbutsel00_00.spr", DESIGN_CAPTION_WIDTH, SG_CENTRED, WHITE,
                        YELLOW, SELECTED_GREY);
}
constexpr ScreenGadget SubSlider(int id, int y)
{
    return SliderAt(id, 448, y, 170, "slider01_00.spr", 0, 0x000080, 0x0000FF, 0x00FFFF);
}
constexpr ScreenGadget PageButton(int id, int x, int text)
{
    return TextButtonAt(id, x, 554, kButtonFont, text, "TXTMRK06_00.SPR", 0, 0, WHITE, RED, YELLOW);
}
constexpr ScreenGadget Frame05(int id, int y) { return StaticAt(id, 322, y, "txtarray05_00.spr"); }

// The frames first, so that the texts and buttons lie over them.
const ScreenGadget kKitDesigner[] = {
    StaticAt(KIT_NAME_BAR, 321, 158, "txtarray02_00.spr"),
    StaticAt(KIT_NAME_FRAME, 555, 159, "txtarray03_00.spr"),
    Frame05(KIT_SHIRT_FRAME, 204),
    Frame05(KIT_SHIRT_SUB_FRAME, 234),
    Frame05(KIT_SHORTS_FRAME, 272),
    Frame05(KIT_SHORTS_SUB_FRAME, 302),
    Frame05(KIT_SOCKS_FRAME, 340),
    Frame05(KIT_SOCKS_SUB_FRAME, 370),
    SliderAt(KIT_RULE_1, 320, 262, 361, "relief01_00.spr", SG_GAUGE),
    SliderAt(KIT_RULE_2, 320, 330, 361, "relief01_00.spr", SG_GAUGE),
    TextAt(KIT_TITLE, 274, 6, "SERPENTINELIGHT_32.fnt", 394, WHITE),
    TextAt(KIT_CLUB_LABEL, 330, 160, kFont, 404, YELLOW),
    TextAt(KIT_CLUB_NAME, 424, 160, kFont, 307, WHITE),
    TextAt(KIT_SHIRT_LABEL, 330, 206, kFont, 393, WHITE),
    TextAt(KIT_SHORTS_LABEL, 330, 274, kFont, 366, WHITE),
    TextAt(KIT_SOCKS_LABEL, 330, 342, kFont, 367, WHITE),
    DesignButton(KIT_SHIRT_DESIGN, 205),
    DesignButton(KIT_SHORTS_DESIGN, 273),
    DesignButton(KIT_SOCKS_DESIGN, 341),
    TextAt(KIT_SHIRT_SUB_LABEL, 330, 236, kFont, 319, WHITE),
    TextAt(KIT_SHORTS_SUB_LABEL, 330, 304, kFont, 319, WHITE),
    TextAt(KIT_SOCKS_SUB_LABEL, 330, 372, kFont, 319, WHITE),
    ButtonAt(KIT_SHIRT_MINUS, 420, 233, "PFEILE07_00.spr"),
    ButtonAt(KIT_SHORTS_MINUS, 420, 301, "PFEILE07_00.spr"),
    ButtonAt(KIT_SOCKS_MINUS, 420, 369, "PFEILE07_00.spr"),
    SubSlider(KIT_SHIRT_SUB, 243),
    SubSlider(KIT_SHORTS_SUB, 311),
    SubSlider(KIT_SOCKS_SUB, 379),
    ButtonAt(KIT_SHIRT_PLUS, 622, 233, "PFEILE05_00.spr"),
    ButtonAt(KIT_SHORTS_PLUS, 622, 301, "PFEILE05_00.spr"),
    ButtonAt(KIT_SOCKS_PLUS, 622, 369, "PFEILE05_00.spr"),
    TextAt(KIT_SHIRT_SHORT_LABEL, 401, 236, kFont, 289, WHITE, SG_CENTRED, 22),
    TextAt(KIT_SHORTS_SHORT_LABEL, 401, 304, kFont, 289, WHITE, SG_CENTRED, 22),
    TextAt(KIT_SOCKS_SHORT_LABEL, 401, 372, kFont, 289, WHITE, SG_CENTRED, 22),
    TextAt(KIT_SHIRT_VALUE, 661, 236, kFont, NO_TEXT, WHITE, SG_CENTRED),
    TextAt(KIT_SHORTS_VALUE, 661, 304, kFont, NO_TEXT, WHITE, SG_CENTRED),
    TextAt(KIT_SOCKS_VALUE, 661, 372, kFont, NO_TEXT, WHITE, SG_CENTRED),
    StaticAt(KIT_PREVIEW_FRAME, 126, 142, "edit3dplay_win.spr"),
    StaticAt(KIT_PREVIEW_CLIP, 127, 143, "edit3dplay_clip.spr"),
    GraphicAt(KIT_PREVIEW, 128, 144, KIT_PREVIEW_WIDTH, KIT_PREVIEW_HEIGHT, 16),
    ButtonAt(KIT_TURN_LEFT, 122, 482, "PFEILE03_00.spr"),
    ButtonAt(KIT_TURN_RIGHT, 268, 482, "PFEILE01_00.spr"),
    PageButton(KIT_STORE, 166, 368),
    PageButton(KIT_LEAVE, 600, 463),
    ButtonAt(KIT_TICK, 25, 556, "E_SUBBUT01_00.spr"),
};

constexpr int kDesignListTitle = 59;
constexpr int kStoreRefused = 45;
constexpr int kLeaveQuestion = 41;
constexpr int kScenarioTitle = 434;

// Gives null for a window without user data, and KitDesignerCallback then drops the message.
KitDesigner* Owner(Window* window) { return window ? static_cast<KitDesigner*>(window->userData) : nullptr; }

int IsUndefined(const KitDescriptor& kit)
{
    // Undefined means that all ten values are -1; a single other value makes the kit count as
    // defined.
    for (int i = 0; i < KIT_PART_COUNT; i++)
        if (kit.designs[i] != -1 || kit.subdesigns[i] != -1) return 0;
    return 1;
}

// Words 0, 2, 4, 5, 7 and 9 all 0.
int IsEmpty(const KitDescriptor& kit)
{
    // Only the three parts with a row on the page are looked at, so values in the two other parts
    // do not make a kit non-empty.
    for (int part : {KIT_SHIRT, KIT_SHORTS, KIT_SOCKS})
        if (kit.designs[part] != 0 || kit.subdesigns[part] != 0) return 0;
    return 1;
}

// The screen format's pure green, which the preview's keyed graphic shows as a hole, and the green
// just below it, which a rendered pixel of that value becomes.
uint16_t KeyOf(int is565) { return uint16_t(MakePixel(is565, 0, 255, 0)); }
// 1 << 5 is the lowest green bit in both formats, so the result is one green step darker: 0x07E0
// becomes 0x07C0 in 565, and 0x03E0 becomes 0x03C0 in 555.
uint16_t BelowKey(int is565) { return uint16_t(KeyOf(is565) - (1 << 5)); }

}  // namespace

// Indexed from 0, while ChooseDesign, RowDesign and RowEntries number the same rows from 1; hence
// the row + 1 and row - 1 where they meet. The last value is the language text that starts the
// row's design names.
const KitDesignRow KIT_DESIGN_ROWS[3] = {
    {KIT_DESIGN_SHIRT, KIT_SHIRT_DESIGN, KIT_SHIRT_MINUS, KIT_SHIRT_SUB, KIT_SHIRT_PLUS, KIT_SHIRT_VALUE, 60},
    {KIT_DESIGN_SHORTS, KIT_SHORTS_DESIGN, KIT_SHORTS_MINUS, KIT_SHORTS_SUB, KIT_SHORTS_PLUS, KIT_SHORTS_VALUE, 61},
    {KIT_DESIGN_SOCKS, KIT_SOCKS_DESIGN, KIT_SOCKS_MINUS, KIT_SOCKS_SUB, KIT_SOCKS_PLUS, KIT_SOCKS_VALUE, 62},
};

const ScreenTable KIT_DESIGNER_TABLE = MakeScreenTable("kit designer", kKitDesigner);

Window* CreateKitDesignerWindow(MenuSystem* menu, int* id)
{
    *id = menu->CreateRequester("Editor.tga", KitDesignerCallback);
    Window* window = menu->FindWindow(*id);
    if (window) AddScreenGadgets(window, KIT_DESIGNER_TABLE.rows, KIT_DESIGNER_TABLE.count);
    return window;
}

void KitDesignerCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (KitDesigner* designer = Owner(window)) designer->HandleMessage(window, int(id), message, param);
}

// The kits and the club name are kept as pointers, so they must outlive the designer. Design and
// subdesign values start at 1, which is what LoadKit falls back on when the kit to edit is
// missing, undefined or empty.
KitDesigner::KitDesigner(MenuSystem* menuSystem, KitDescriptor* first, KitDescriptor* second, const char* clubName,
                         int editFirst)
    : designCounts{}, subdesignCounts{}, menu(menuSystem), windowId(0), window(nullptr), done(0), angle(0.0f),
      shirtEntries(nullptr), shortsEntries(nullptr), socksEntries(nullptr), shirtDesign(1), shortsDesign(1),
      socksDesign(1), shirtSub(1), shortsSub(1), socksSub(1), preview(nullptr), subdesigns{1, 1, 1, 1, 1},
      designs{1, 1, 1, 1, 1}, kitA(first), kitB(second), editingFirst(editFirst), title(clubName), modified(0),
      kitTaken(0), listMarked(-1), listMarks(nullptr), listCount(0), listEntries(nullptr)
{
}

KitDesigner::~KitDesigner()
{
    delete[] shirtEntries;
    delete[] shortsEntries;
    delete[] socksEntries;
    delete[] listMarks;
    if (preview) {
        preview->Release();
        delete preview;
    }
}

void KitDesigner::Run()
{
    window = CreateKitDesignerWindow(menu, &windowId);
    if (!window) return;
    // A viewed scenario can be looked at but not changed: every gadget with an id from 0 to 9999
    // is made unclickable first, then leaving and turning are given back. The reverse order would
    // lock those three too.
    if (ScenarioMode) {
        for (int i = 0; i < window->gadgets.Count(); i++) {
            const int id = window->gadgets.InCreationOrder(i)->id;
            if (id >= 0 && id <= 9999) window->SetGadgetClickable(id, 0);
        }
        for (int id : {KIT_LEAVE, KIT_TURN_RIGHT, KIT_TURN_LEFT}) window->SetGadgetClickable(id, 1);
        window->HideGadget(KIT_STORE);
        window->SetText(KIT_TITLE, GetText(kScenarioTitle));
    }
    window->HideGadget(KIT_PREVIEW_CLIP);
    // Set before the timer and the modal loop start, because the callback finds the designer only
    // through it.
    window->userData = this;
    window->SetButtonRepeat(KIT_TURN_LEFT);
    window->SetButtonRepeat(KIT_TURN_RIGHT);
    window->StartTimer(KIT_FRAME_MS);
    window->HideGadget(KIT_TICK);
    RunModal(menu, window, &done);
    menu->DeleteWindow(window);
    // With no window, HandleMessage turns away a message from any page that may still arrive.
    window = nullptr;
}

void KitDesigner::HandleMessage(Window* page, int id, int message, MenuParam)
{
    if (page != window) return;
    switch (message) {
    case MM_WINDOW_SHOW:
        if (id == -1) SetUp();
        return;
    case MM_TIMER:
        if (id == -1) ShowFrame();
        return;
    case MM_BUTTON: break;
    case MM_SLIDER:
    case MM_SLIDER_CHANGED:
        // A viewed scenario's kit stays as it is, whatever reaches the sliders.
        if (!ScenarioMode && (id == KIT_SHIRT_SUB || id == KIT_SHORTS_SUB || id == KIT_SOCKS_SUB)) UpdateRows();
        return;
    default: return;
    }
    // Only button messages get this far. Turning and leaving are handled ahead of the scenario
    // check, so they keep working there.
    switch (id) {
    case KIT_TURN_RIGHT: angle -= KIT_TURN_STEP; return;
    case KIT_TURN_LEFT: angle += KIT_TURN_STEP; return;
    case KIT_LEAVE: OnLeave(); return;
    default: break;
    }
    if (ScenarioMode) return;
    if (id == KIT_STORE) {
        OnStore();
        return;
    }
    for (int row = 0; row < 3; row++) {
        const KitDesignRow& r = KIT_DESIGN_ROWS[row];
        if (id == r.design) ChooseDesign(row + 1);
        else if (id == r.minus) StepSlider(r.slider, -1);
        else if (id == r.plus) StepSlider(r.slider, 1);
    }
}

void KitDesigner::StepSlider(int slider, int step)
{
    // The new position is not checked here; UpdateRows reads it back from the slider, so the row
    // shows what the slider holds.
    window->SetSliderPos(slider, window->GetSliderPos(slider, 0) + step, 0);
    UpdateRows();
}

void KitDesigner::SetUp()
{
    // A page shown again keeps its preview and its rows.
    if (preview) return;
    Graphic* graphic = window->GetGraphic(KIT_PREVIEW);
    Sprite* clip = window->GetStaticImage(KIT_PREVIEW_CLIP);
    if (graphic && clip && graphic->GetCanvas()) clip->Draw(graphic->GetCanvas(), 0, 0);
    int error = 0;
    preview = new KitPreview3D(menu->GetFiles(), &error, graphic ? graphic->width : KIT_PREVIEW_WIDTH,
                               graphic ? graphic->height : KIT_PREVIEW_HEIGHT);
    // The order matters: BuildEntries sizes its arrays by these counts, and LoadKit ends in
    // UpdateRows, which takes captions from those arrays.
    preview->CountDesigns(designCounts);
    BuildEntries();
    LoadKit();
    // LoadKit goes through UpdateRows, which sets modified; without this reset, leaving an
    // untouched page would ask about storing.
    modified = 0;
}

void KitDesigner::BuildEntries()
{
    KitDesignEntry** arrays[3] = {&shirtEntries, &shortsEntries, &socksEntries};
    int pictureBase = 0;
    for (int row = 0; row < 3; row++) {
        const KitDesignRow& r = KIT_DESIGN_ROWS[row];
        // Clamped before use, so a negative count cannot reach the allocation and the picture
        // numbers below follow the listed designs.
        designCounts[r.part] = std::clamp(designCounts[r.part], 0, KIT_MAX_LISTED_DESIGNS);
        const int count = designCounts[r.part];
        delete[] *arrays[row];
        *arrays[row] = new KitDesignEntry[size_t(std::max(count, 1))];
        for (int i = 0; i < count; i++) {
            KitDesignEntry& e = (*arrays[row])[i];
            FormatString(e.name, sizeof e.name, "%s %02d", GetText(r.nameText), i + 1);
            // Pictures are numbered from 0 through all three rows, names from 1 within each row.
            // With 12 shirts and 8 pairs of shorts, the first shorts are named 01 but use
            // pl_designs_12.spr, and the first socks use pl_designs_20.spr.
            FormatString(e.picture, sizeof e.picture, "pl_designs_%02d.spr", pictureBase + i);
        }
        pictureBase += count;
    }
}

void KitDesigner::ShowFrame()
{
    Graphic* graphic = window->GetGraphic(KIT_PREVIEW);
    if (!preview || !graphic || !graphic->GetCanvas()) return;
    Canvas* canvas = graphic->GetCanvas();
    preview->RenderFrame(platform::TimeMs(), angle);
    const uint32_t* frame = preview->GetFrameBuffer();
    // The preview's rows are read as packed, graphic->width pixels each, so a preview of another
    // size would be read at wrong offsets; its frame is not copied.
    if (frame && preview->width == graphic->width && preview->height == graphic->height) {
        // Row by row: the graphic's rows may be padded.
        for (int y = 0; y < graphic->height; y++)
            ConvertFrame(canvas->pixels + size_t(y) * canvas->pitch, frame + size_t(y) * size_t(graphic->width),
                         graphic->width);
    }
    // Drawn again after each frame, because the copied pixels cover it. The clip gadget lies one
    // pixel left of and above the graphic, at 127,143 against 128,144, hence the -1, -1.
    if (Sprite* clip = window->GetStaticImage(KIT_PREVIEW_CLIP)) clip->Draw(canvas, -1, -1);
    graphic->Invalidate();
}

void KitDesigner::ConvertFrame(uint16_t* destination, const uint32_t* source, int count) const
{
    // The pixel format follows the menu's canvas; without one, the pixels are written as 555.
    const Canvas* screen = menu ? menu->GetCanvas() : nullptr;
    const int is565 = screen && screen->is565;
    const uint16_t key = KeyOf(is565), below = BelowKey(is565);
    for (int i = 0; i < count; i++) {
        // The source holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, and the low
        // bits of each are cut off. On a 565 screen 0x00FF00 becomes 0x07E0, which equals the key
        // and is therefore stored as 0x07C0.
        const uint32_t p = source[i];
        uint16_t v;
        if (is565) v = uint16_t(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
        else v = uint16_t(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
        // The graphic is drawn keyed: a rendered pixel must never become a hole.
        destination[i] = v == key ? below : v;
    }
}

void KitDesigner::LoadKit()
{
    const KitDescriptor* kit = Edited();
    // The caller's kit is read on the first call only. Later calls come from ChooseDesign, whose
    // choice is in the row values, and reading the kit again would undo it.
    if (!kitTaken && kit && !IsUndefined(*kit) && !IsEmpty(*kit)) {
        for (int i = 0; i < KIT_PART_COUNT; i++) {
            designs[i] = uint32_t(kit->designs[i]);
            subdesigns[i] = uint32_t(kit->subdesigns[i]);
        }
        shirtDesign = uint16_t(designs[KIT_SHIRT]);
        shortsDesign = uint16_t(designs[KIT_SHORTS]);
        socksDesign = uint16_t(designs[KIT_SOCKS]);
        shirtSub = uint16_t(subdesigns[KIT_SHIRT]);
        shortsSub = uint16_t(subdesigns[KIT_SHORTS]);
        socksSub = uint16_t(subdesigns[KIT_SOCKS]);
    } else {
        // Parts 1 and 3 have no row on the page, so they get design 1 and subdesign 1. The
        // subdesigns of the three rows are 1 only for the moment: UpdateRows below replaces them
        // with the slider positions.
        const uint32_t rows[5] = {shirtDesign, 1, shortsDesign, 1, socksDesign};
        for (int i = 0; i < KIT_PART_COUNT; i++) {
            designs[i] = rows[i];
            subdesigns[i] = 1;
        }
    }
    kitTaken = 1;
    int d[5], s[5];
    for (int i = 0; i < KIT_PART_COUNT; i++) {
        d[i] = int(designs[i]);
        s[i] = int(subdesigns[i]);
        // Zeroed so that without a preview each part counts no subdesigns and its slider offers
        // just 1.
        subdesignCounts[i] = 0;
    }
    if (preview) {
        preview->CountSubdesigns(d, subdesignCounts);
        preview->SetKit(d, s, KIT_SHIRT_NUMBER);
    }
    const uint16_t subs[3] = {shirtSub, shortsSub, socksSub};
    for (int row = 0; row < 3; row++) {
        const KitDesignRow& r = KIT_DESIGN_ROWS[row];
        window->SetSliderContinuous(r.slider, 1);
        // A part without subdesigns still offers 1, so that the value can never leave it.
        window->SetSliderRange(r.slider, 1, std::max(subdesignCounts[r.part], 1), 0);
        // The position is set after the range, because the range depends on the design just loaded
        // and the position has to be taken within it.
        window->SetSliderPos(r.slider, subs[row], 0);
    }
    UpdateRows();
}

// The sliders are the source here: each position goes into the row value, the "2/5" text and
// subdesigns, and the whole kit then goes to the preview. Each call marks the kit as modified,
// even if no position changed.
void KitDesigner::UpdateRows()
{
    uint16_t* subs[3] = {&shirtSub, &shortsSub, &socksSub};
    for (int row = 0; row < 3; row++) {
        const KitDesignRow& r = KIT_DESIGN_ROWS[row];
        *subs[row] = uint16_t(std::max(window->GetSliderPos(r.slider, 0), 1));
        window->GadgetPrintf(r.value, "%d/%d", int(*subs[row]), int(subdesignCounts[r.part]));
        // The kit's own design, not its 16-bit row value: a design outside the count has no caption.
        const int64_t design = int32_t(designs[r.part]);
        // Design 5 takes its name from entries[4]. A design without an entry, such as -1, leaves
        // the button's caption as it was.
        KitDesignEntry* entries = RowEntries(row + 1);
        if (entries && design >= 1 && design <= designCounts[r.part])
            window->SetTextButtonText(r.design, entries[design - 1].name);
        subdesigns[r.part] = *subs[row];
    }
    if (title) window->SetPlainText(KIT_CLUB_NAME, title);
    if (preview) {
        int d[5], s[5];
        for (int i = 0; i < KIT_PART_COUNT; i++) {
            d[i] = int(designs[i]);
            s[i] = int(subdesigns[i]);
        }
        preview->SetKit(d, s, KIT_SHIRT_NUMBER);
    }
    modified = 1;
}

int KitDesigner::EqualsOtherKit() const
{
    const KitDescriptor* other = Other();
    // Another kit whose first design is -1 counts as not defined, so nothing can equal it.
    if (!other || other->designs[0] == -1) return 0;
    // All ten values must match, including the parts without a row; one different subdesign is
    // enough to tell the kits apart.
    for (int i = 0; i < KIT_PART_COUNT; i++)
        if (designs[i] != uint32_t(other->designs[i]) || subdesigns[i] != uint32_t(other->subdesigns[i])) return 0;
    return 1;
}

void KitDesigner::Store()
{
    KitDescriptor* kit = Edited();
    if (!kit) return;
    for (int i = 0; i < KIT_PART_COUNT; i++) {
        kit->designs[i] = int32_t(designs[i]);
        kit->subdesigns[i] = int32_t(subdesigns[i]);
    }
    // Reached only when there was a kit to write to; leaving then no longer asks.
    modified = 0;
}

void KitDesigner::OnStore()
{
    if (EqualsOtherKit()) {
        // A refused kit stays modified, so leaving will still ask about it.
        ShowMessage("%s", GetText(kStoreRefused));
        return;
    }
    Store();
}

void KitDesigner::OnLeave()
{
    // Answering no leaves without storing. Answering yes with a kit equal to the other one returns
    // before done is set, which keeps the page open for another choice.
    if (modified && !ScenarioMode && AskQuestion("%s", GetText(kLeaveQuestion))) {
        if (EqualsOtherKit()) {
            ShowMessage("%s", GetText(kStoreRefused));
            return;
        }
        Store();
    }
    done = 1;
}

uint16_t* KitDesigner::RowDesign(int row)
{
    // Any row other than 1 or 2 gives the socks; ChooseDesign rejects numbers outside 1 to 3
    // before it calls this.
    return row == 1 ? &shirtDesign : row == 2 ? &shortsDesign : &socksDesign;
}

KitDesignEntry* KitDesigner::RowEntries(int row) const
{
    return row == 1 ? shirtEntries : row == 2 ? shortsEntries : socksEntries;
}

void KitDesigner::ChooseDesign(int row)
{
    if (row < 1 || row > 3) return;
    uint16_t* design = RowDesign(row);
    listCount = designCounts[KIT_DESIGN_ROWS[row - 1].part];
    listEntries = RowEntries(row);
    // The list counts from 0 and designs from 1, so design 5 is entry 4; the last lines of this
    // method add the 1 back.
    listMarked = int(*design) - 1;
    delete[] listMarks;
    listMarks = new int32_t[size_t(std::max(listCount, 1))];
    // A mark is -1 for an unmarked entry and the entry's own index for a marked one.
    for (int i = 0; i < listCount; i++) listMarks[i] = -1;

    int listId = -1;
    Window* list = CreatePictureListWindow(menu, &listId);
    if (list) {
        list->SetButtonRepeat(LIST_UP);
        list->SetButtonRepeat(LIST_DOWN);
        list->SetSliderWheel(LIST_SCROLL, 13);
        AddListRowGroup(list);
        // The owner is a local that the list only points to; it stays alive until after
        // DeleteWindow. Its kind tells the list's users apart.
        ListDialogOwner owner{this, LIST_KIND_KIT_DESIGNS};
        list->userData = &owner;
        list->HideGadget(LIST_PICTURE_ACTION);
        list->SetText(LIST_TITLE, GetText(kDesignListTitle));
        SetListScroll(list, listCount, 0);
        ShowListRows(list, 0);
        Window* previous = menu->GetModalWindow();
        RunModal(menu, list, &done);
        // A mark still set after the loop decides. Cancelling or deselecting has left listMarked
        // at -1, which skips this search.
        if (listMarked != -1)
            for (int i = 0; i < listCount; i++)
                if (listMarks[i] != -1) listMarked = i;
        menu->DeleteWindow(list);
        // The list was closed through the page's own flag; left at 1, it would end the page's
        // modal loop as well.
        done = 0;
        if (previous) menu->SetModalWindow(previous);
    } else {
        listMarked = -1;
    }
    delete[] listMarks;
    listMarks = nullptr;
    // Without a valid choice the row keeps its design. This also catches a kit whose design lies
    // beyond the count when nothing was picked in the list.
    if (listMarked < 0 || listMarked >= listCount) return;
    *design = uint16_t(listMarked + 1);
    LoadKit();
}

void KitDesigner::ShowListRows(Window* list, int first)
{
    for (int r = 0; r < LIST_ROWS; r++) {
        const int id = LIST_ROW_FIRST + r, entry = first + r;
        if (entry < listCount && listEntries) {
            list->SetTextButtonText(id, listEntries[entry].name);
            list->ShowGadget(id);
        } else {
            list->HideGadget(id);
        }
    }
}

void KitDesigner::MarkListRows(Window* list, int count)
{
    // The selected state belongs to the row gadgets, not to the entries, so after scrolling each
    // row has to take the state of the entry it now shows.
    const int first = ListScrollValue(list);
    for (int r = 0; r < LIST_ROWS && first + r < count; r++)
        list->SetTextButtonState(LIST_ROW_FIRST + r, listMarks && listMarks[first + r] != -1);
}

void KitDesigner::OnDesignList(Window* list, int id, int message, MenuParam param)
{
    if (!list) return;
    auto showPicture = [&](int entry) {
        // An entry whose picture cannot be set shows the question mark instead of the picture of
        // the entry before it.
        if (!list->SetStaticSprite(LIST_PICTURE, listEntries[entry].picture))
            list->SetStaticSprite(LIST_PICTURE, "q_mark_064.spr");
    };
    if (IsListScroll(id, message)) {
        // The scroll position is updated first, because both calls below read it to learn which
        // entries are visible.
        ScrollList(list, id, message, param);
        ShowListRows(list, ListScrollValue(list));
        MarkListRows(list, listCount);
        return;
    }
    switch (message) {
    case MM_WINDOW_SHOW: {
        if (id != -1) return;
        ShiftListPicture(list);
        if (listMarked >= 0 && listMarked < listCount) {
            // The list opens at entry 0, so only a marked entry on the first page has a row to
            // select. One further down gets its mark below and shows as selected once scrolling
            // brings it into view.
            if (listMarked < LIST_ROWS) list->SetTextButtonState(LIST_ROW_FIRST + listMarked, 1);
            listMarks[listMarked] = listMarked;
            showPicture(listMarked);
        }
        return;
    }
    case MM_BUTTON: break;
    default: return;
    }
    if (id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        const int entry = ListScrollValue(list) + id - LIST_ROW_FIRST;
        if (entry >= listCount) return;
        // Only one design can be chosen, so all earlier marks go before the clicked entry gets its
        // own.
        for (int i = 0; i < listCount; i++) listMarks[i] = -1;
        // Clicking can also deselect a row; then no entry is marked, and closing the list leaves
        // the design unchanged.
        const int selected = list->IsTextButtonSelected(id);
        listMarks[entry] = selected ? entry : -1;
        listMarked = selected ? entry : -1;
        if (selected) showPicture(entry);
    } else if (id == LIST_ACTION) {
        done = 1;
    } else if (id == LIST_CANCEL) {
        // Clears the marks as well as listMarked, so that ChooseDesign finds no choice and returns
        // without loading anything.
        for (int i = 0; i < listCount; i++) listMarks[i] = -1;
        listMarked = -1;
        done = 1;
    }
}
