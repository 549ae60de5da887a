// Every screen's gadget table: ids unique, every text worded in the language file, and, built on the
// demo home, every gadget made and lying inside its window on the 800 x 600 screen.
#include "editor/club_editor.h"
#include "editor/face_composer.h"
#include "editor/kit_designer.h"
#include "editor/league_editor.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "editor/picture_exists_requester.h"
#include "editor/player_editor.h"
#include "editor/player_picture_options.h"
#include "editor/progress_window.h"
#include "editor/scenario_editor.h"
#include "editor_test_support.h"
#include "menu/gadget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

using editortest::EditorHomeTest;

namespace {

// Each entry ties the gadget tables that describe a screen to the function that builds its window,
// and the two tests hold one against the other. Screens() lists the entries and Gadgets() flattens
// an entry's tables into the (id, row) pairs its window must hold. The first test checks those
// pairs alone; the second builds the window, looks up each id in it and measures the gadget in
// screen coordinates. A new screen is covered by both once it has an entry here. Table order
// matters, because a removed id is dropped from every table but the last.
struct Screen {
    const char* name;
    std::vector<const ScreenTable*> tables;  // the gadgets in the order they are added
    std::vector<int> removed;                // gadgets of the tables the screen takes away again
    std::function<Window*(MenuSystem*, int*)> make;
};

std::vector<Screen> Screens()
{
    // The scenario chooser is the one entry here that removes a gadget: LIST_ACTION is struck from
    // the plain list's rows, yet would still be expected if the chooser's own table makes it
    // again.
    std::vector<Screen> screens = {
        {"start menu", {&START_MENU_TABLE}, {}, CreateStartMenuWindow},
        {"scenario menu", {&SCENARIO_MENU_TABLE}, {}, CreateScenarioMenuWindow},
        {"information page", {&INFO_PAGE_TABLE}, {}, CreateInfoPageWindow},
        {"data-set chooser", {&DATA_SET_CHOOSER_TABLE}, {}, CreateDataSetWindow},
        {"plain list", {&PLAIN_LIST_TABLE}, {}, CreatePlainListWindow},
        {"scenario chooser", {&PLAIN_LIST_TABLE, &SCENARIO_CHOOSER_TABLE}, {LIST_ACTION}, CreateScenarioChooserWindow},
        {"player list", {&PLAYER_LIST_TABLE}, {}, CreatePlayerListWindow},
        {"club list", {&CLUB_LIST_TABLE}, {}, CreateClubListWindow},
        {"picture list", {&PICTURE_LIST_TABLE}, {}, CreatePictureListWindow},
        {"picture chooser", {&PICTURE_LIST_TABLE}, {}, CreatePictureChooserWindow},
        {"progress window", {&PROGRESS_WINDOW_TABLE}, {}, CreateProgressWindow},
        {"club page", {&CLUB_PAGE_TABLE}, {}, CreateClubPageWindow},
        {"picture-exists requester", {&PICTURE_EXISTS_TABLE}, {}, CreatePictureExistsWindow},
        {"face composer", {&FACE_PAGE_TABLE}, {}, CreateFacePageWindow},
        {"player picture options", {&PLAYER_PICTURE_OPTIONS_TABLE}, {}, CreatePlayerPictureOptionsWindow},
        {"kit designer", {&KIT_DESIGNER_TABLE}, {}, CreateKitDesignerWindow},
        {"league page", {&LEAGUE_PAGE_TABLE}, {}, CreateLeaguePageWindow},
        {"player personal page", {&PLAYER_PERSONAL_TABLE, &PLAYER_BOTTOM_TABLE}, {}, CreatePlayerPersonalWindow},
        {"player attribute page", {&PLAYER_ATTRIBUTE_TABLE, &PLAYER_BOTTOM_TABLE}, {}, CreatePlayerAttributeWindow},
    };
    screens.push_back({"scenario page", {&SCENARIO_PAGE_TABLE}, {}, CreateScenarioWindow});
    // A shape has no window function of its own, so its entry builds the country window and then
    // adds the shape's rows, in the same order as the two tables are listed. The lambda captures
    // shape by value because it runs long after this loop has ended.
    for (int shape = 0; shape < SCENARIO_SHAPES; shape++)
        screens.push_back({SHAPE_TABLES[shape].name, {&COUNTRY_PAGE_TABLE, &SHAPE_TABLES[shape]}, {}, [shape](MenuSystem* m, int* id) {
                               Window* w = CreateCountryWindow(m, id);
                               // A window that could not be made is passed on as null, so that the
                               // test reports it instead of crashing here.
                               if (w) AddScreenGadgets(w, SHAPE_TABLES[shape].rows, SHAPE_TABLES[shape].count);
                               return w;
                           }});
    // The modes share one table, so all three windows are expected to hold the same gadgets
    // whichever mode they are built with.
    for (int mode : {DATABASE_EDIT, DATABASE_EXPORT, DATABASE_IMPORT})
        screens.push_back({"database menu", {&DATABASE_MENU_TABLE}, {}, [mode](MenuSystem* m, int* id) {
                               return CreateDatabaseMenuWindow(m, id, mode);
                           }});
    return screens;
}

// A text the demo home words for its role: present, and not a stand-in "Text N".
bool Worded(int text)
{
    // The comparison takes in the space after "Text", so a real wording such as "Texture" still
    // passes.
    const char* t = GetText(text);
    return t[0] != 0 && strncmp(t, "Text ", 5) != 0;
}

// The gadgets a screen's tables make, one per id: (id, its row). A removed id of an earlier table is
// taken away again.
std::vector<std::pair<int, const ScreenGadget*>> Gadgets(const Screen& screen)
{
    // The row pointers lead into the tables, not into this vector, so they stay valid when the
    // vector is returned.
    std::vector<std::pair<int, const ScreenGadget*>> out;
    for (size_t t = 0; t < screen.tables.size(); t++) {
        const ScreenTable* table = screen.tables[t];
        const bool last = t + 1 == screen.tables.size();
        for (int i = 0; i < table->count; i++)
            for (int k = 0; k < table->rows[i].count; k++) {
                // A row with a count above 1 stands for a run of gadgets with consecutive ids: id
                // 40 with count 3 gives 40, 41 and 42, all sharing the one row. A row with count 0
                // gives none.
                const int id = table->rows[i].id + k;
                bool removed = false;
                for (int r : screen.removed) removed |= r == id;
                if (!(removed && !last)) out.push_back({id, &table->rows[i]});
            }
    }
    return out;
}

}  // namespace

class ScreenTablesTest : public EditorHomeTest {};

// Works from the tables without building a window, so a faulty row shows up even if its gadget
// could not be made. The checks are EXPECTs, which lets one run report every bad row.
TEST_F(ScreenTablesTest, IdsUniqueAndTextsWorded)
{
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        std::set<int> ids;
        for (const auto& [id, row] : Gadgets(screen)) {
            SCOPED_TRACE(id);
            // insert reports false for an id already in the set, which catches a clash between two
            // tables of one screen as well as one within a table.
            EXPECT_TRUE(ids.insert(id).second);
            if (row->text != NO_TEXT) {
                EXPECT_TRUE(Worded(row->text)) << "text " << row->text << ": " << GetText(row->text);
            }
            // This is the position written in the row, shared by all gadgets of a run; where each
            // of them really ends up is measured in the next test.
            EXPECT_TRUE(row->x >= 0 && row->x < 800 && row->y >= 0 && row->y < 600);
        }
    }
    for (int i = 0; i < DATABASE_MODE_TEXT_COUNT; i++)
        for (int text : DATABASE_MODE_TEXTS[i].text) {
            EXPECT_TRUE(Worded(text)) << text;
        }
    // The texts the flows show besides their gadgets.
    for (int text : {2, 63, 65, 76, 77, 421, 426, 371, 396, 336, 386, 440, 441, 439, 444, 445, 443, 405, 455, 456, 457,
                     16, 17, 18, 19, 23, 34, 41, 43, 46, 48, 49, 50, 51, 52, 69, 71, 72, 73, 74, 75, 229, 230, 243,
                     419, 437, 452, 3, 6, 10, 11, 57, 423})
        EXPECT_TRUE(Worded(text)) << text;
    // The club editor's questions, messages, choices and chooser titles.
    for (int text : {1, 6, 7, 8, 9, 12, 13, 21, 25, 26, 27, 28, 29, 36, 38, 41, 42, 54, 55, 56, 58, 64, 70, 82, 230, 231,
                     423, 425, 428})
        EXPECT_TRUE(Worded(text)) << text;
}

// Null windows and gadgets are ASSERTed because the lines after them dereference the pointer; the
// remaining checks let the loop go on.
TEST_F(ScreenTablesTest, EveryGadgetIsMadeInsideItsWindow)
{
    const Rect screenRect{0, 0, 800, 600};
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        int id = -1;
        Window* window = screen.make(menu.get(), &id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->visible, 0);
        const Rect& w = window->windowRect;
        EXPECT_TRUE(w.left >= 0 && w.top >= 0 && w.right <= 800 && w.bottom <= 600)
            << w.left << "," << w.top << " " << w.right << "," << w.bottom;
        const auto gadgets = Gadgets(screen);
        // Together with the lookup of each id below, the equal count shows that the window holds
        // no gadget beyond those in its tables.
        EXPECT_EQ(window->gadgets.Count(), int(gadgets.size()));
        for (const auto& [gadgetId, row] : gadgets) {
            SCOPED_TRACE(gadgetId);
            Gadget* g = window->FindGadget(gadgetId);
            ASSERT_NE(g, nullptr) << "not made: its sprite or font is missing";
            EXPECT_EQ(g->kind, row->kind);
            Rect r = g->rect;
            // ClientToScreen overwrites the numbers it is given, so the corners are copied out
            // first and the gadget's own rectangle stays as it was.
            int left = r.left, top = r.top, right = r.right, bottom = r.bottom;
            window->ClientToScreen(&left, &top);
            window->ClientToScreen(&right, &bottom);
            // Right and bottom may equal the window's edge, since they are compared with <= just
            // as the window's are with 800 and 600.
            EXPECT_TRUE(left >= w.left && top >= w.top && right <= w.right && bottom <= w.bottom)
                << left << "," << top << " " << right << "," << bottom;
            EXPECT_TRUE(screenRect.Contains(left, top));
        }
        // w refers to a member of this window, so nothing may read it after this call.
        menu->DeleteWindow(window);
    }
}
