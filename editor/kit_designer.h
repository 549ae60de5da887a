// The kit designer: the club editor's page on which one of a club's two kits is composed, with a
// turning 3D player in the kit and a picture list of the designs.
#pragma once

#include "editor/screen_gadget.h"
#include "menu/menu_all.h"

#include <cstdint>

class KitPreview3D;
class MenuSystem;
class Window;
struct KitDescriptor;

enum KitDesignerId : int {
    KIT_TITLE = 1184,
    KIT_CLUB_LABEL = 1017,
    KIT_CLUB_NAME = 1016,
    KIT_SHIRT_LABEL = 1261,
    KIT_SHORTS_LABEL = 1280,
    KIT_SOCKS_LABEL = 1291,
    KIT_SHIRT_DESIGN = 1262,
    KIT_SHORTS_DESIGN = 1281,
    KIT_SOCKS_DESIGN = 1292,
    KIT_SHIRT_SUB_LABEL = 1272,
    KIT_SHORTS_SUB_LABEL = 1283,
    KIT_SOCKS_SUB_LABEL = 1294,
    KIT_SHIRT_MINUS = 1228,
    KIT_SHORTS_MINUS = 1275,
    KIT_SOCKS_MINUS = 1286,
    KIT_SHIRT_SUB = 1229,
    KIT_SHORTS_SUB = 1276,
    KIT_SOCKS_SUB = 1287,
    KIT_SHIRT_PLUS = 1230,
    KIT_SHORTS_PLUS = 1277,
    KIT_SOCKS_PLUS = 1288,
    KIT_SHIRT_SHORT_LABEL = 1231,
    KIT_SHORTS_SHORT_LABEL = 1278,
    KIT_SOCKS_SHORT_LABEL = 1289,
    KIT_SHIRT_VALUE = 1232,
    KIT_SHORTS_VALUE = 1279,
    KIT_SOCKS_VALUE = 1290,
    KIT_PREVIEW_FRAME = 1259,
    KIT_PREVIEW_CLIP = 1260,
    KIT_PREVIEW = 1297,
    KIT_TURN_LEFT = 1299,   // angle + 16
    KIT_TURN_RIGHT = 1298,  // angle - 16
    KIT_STORE = 1295,
    KIT_LEAVE = 1191,
    KIT_TICK = 1296,
    KIT_NAME_BAR = 1012,
    KIT_NAME_FRAME = 1019,
    KIT_SHIRT_FRAME = 1115,
    KIT_SHIRT_SUB_FRAME = 1271,
    KIT_SHORTS_FRAME = 1274,
    KIT_SHORTS_SUB_FRAME = 1282,
    KIT_SOCKS_FRAME = 1285,
    KIT_SOCKS_SUB_FRAME = 1293,
    KIT_RULE_1 = 1273,
    KIT_RULE_2 = 1284,
};

constexpr int KIT_PREVIEW_WIDTH = 176, KIT_PREVIEW_HEIGHT = 344;
constexpr int KIT_FRAME_MS = 50;
constexpr float KIT_TURN_STEP = 16.0f;
constexpr int KIT_SHIRT_NUMBER = 11;
// The design list offers at most this many designs of a part: a configuration file may claim any count.
constexpr int KIT_MAX_LISTED_DESIGNS = 999;

// One entry of a design list.
struct KitDesignEntry {
    char name[100];     // "Shirt 01"
    char picture[100];  // "pl_designs_00.spr"
};

// The three rows of the page: shirt, shorts and socks.
struct KitDesignRow {
    int part;  // KitDesignPart
    int design, minus, slider, plus, value;
    int nameText;  // the part's word in the design list's names
};
extern const KitDesignRow KIT_DESIGN_ROWS[3];

extern const ScreenTable KIT_DESIGNER_TABLE;

// Made by the club editor with both of a club's kits, run once and deleted.
class KitDesigner {
public:
    // editingFirst 1: kitA is edited and kitB is the other kit; 0 the other way round. title may be null.
    KitDesigner(MenuSystem* menu, KitDescriptor* kitA, KitDescriptor* kitB, const char* title, int editingFirst);
    ~KitDesigner();
    KitDesigner(const KitDesigner&) = delete;
    KitDesigner& operator=(const KitDesigner&) = delete;

    // Runs the page until the user leaves or the quit event is set; the edited kit then holds what was
    // stored last.
    void Run();
    void HandleMessage(Window* window, int id, int message, MenuParam param);
    // The design list's handler.
    void OnDesignList(Window* list, int id, int message, MenuParam param);

    // Takes the edited kit into the page once (an undefined or empty one as design 1, subdesign 1),
    // later the rows' designs; sets the sliders and the preview.
    void LoadKit();
    void UpdateRows();
    // row 1 shirt, 2 shorts, 3 socks: the design list of the part; a choice is applied.
    void ChooseDesign(int row);
    void MarkListRows(Window* list, int count);
    int EqualsOtherKit() const;
    // count pixels 0x00RRGGBB to the screen's 16-bit format, written consecutively.
    void ConvertFrame(uint16_t* destination, const uint32_t* source, int count) const;
    // The entry arrays from the design counts.
    void BuildEntries();

    int32_t designCounts[5];
    int32_t subdesignCounts[5];
    MenuSystem* menu;
    int32_t windowId;
    Window* window;
    int32_t done;
    float angle;
    KitDesignEntry* shirtEntries;
    KitDesignEntry* shortsEntries;
    KitDesignEntry* socksEntries;
    uint16_t shirtDesign, shortsDesign, socksDesign;
    uint16_t shirtSub, shortsSub, socksSub;
    KitPreview3D* preview;
    uint32_t subdesigns[5];
    uint32_t designs[5];
    KitDescriptor* kitA;
    KitDescriptor* kitB;
    int32_t editingFirst;
    const char* title;
    int32_t modified;
    int32_t kitTaken;
    int32_t listMarked;
    int32_t* listMarks;
    int32_t listCount;
    KitDesignEntry* listEntries;

private:
    void SetUp();
    void ShowFrame();
    void StepSlider(int slider, int step);
    // Copies the page's kit into the edited kit.
    void Store();
    void OnStore();
    void OnLeave();
    KitDescriptor* Edited() const { return editingFirst ? kitA : kitB; }
    KitDescriptor* Other() const { return editingFirst ? kitB : kitA; }
    uint16_t* RowDesign(int row);
    KitDesignEntry* RowEntries(int row) const;
    // The names of the open design list's entries from first.
    void ShowListRows(Window* list, int first);
};

// The page, hidden, on "Editor.tga" with its gadgets: the window, its id through id; null when the
// window cannot be had.
Window* CreateKitDesignerWindow(MenuSystem* menu, int* id);
void KitDesignerCallback(Window* window, MenuParam id, int message, MenuParam param);
