// The file requester driven through its window on the demo home: the listing and its masks, scrolling,
// the OK rule, the name limit, Cancel and the last directory, the drive pop-up, and the chosen file
// opened from the returned path.
#include "app/setup_resources.h"
#include "core/language.h"
#include "core/load_class.h"
#include "core/strings.h"
#include "editor/editor_globals.h"
#include "editor/file_requester.h"
#include "gfx/memory_target.h"
#include "menu/input_ring.h"
#include "menu/menu_system.h"
#include "menu/popup_menu.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "tools/demo_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int KEY_RETURN = 13;
constexpr int IDLE_LIMIT = 500;  // loop steps without a script step left before the run is ended

// Returns true when done; false to be asked again at the next step of the loop.
using Step = std::function<bool()>;

// The state of one playback. It moves forward as the menu loop sleeps: next is the index of the
// step to ask, idle counts the sleeps after the last step is done, and timedOut tells RunScript
// that the dialog had to be ended from outside.
struct Script {
    std::vector<Step> steps;
    size_t next = 0;
    int idle = 0;
    bool timedOut = false;
};

// Hands out the static pointer by reference, so that the sleep function, a lambda without
// captures, can reach the running script and RunScript can set and clear it. The script lives on
// RunScript's stack, so the pointer has to be null again before that function returns.
Script*& CurrentScript()
{
    static Script* script = nullptr;
    return script;
}

class FileRequesterTest : public ::testing::Test {
protected:
    // The demo home is generated once and shared by the tests of the suite; they put their own
    // files in the per-test folder, so the home stays the same from one test to the next.
    static void SetUpTestSuite()
    {
        home = new std::string(platform::MakeTempDir("twkfilereq"));
        ASSERT_EQ(GenerateDemoHome(home->c_str()), 1);
    }
    static void TearDownTestSuite()
    {
        platform::RemoveTree(home->c_str());
        delete home;
        home = nullptr;
    }

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadDemoLanguage(&error)) << error;
        // The home path has to be set and the resources opened before the menu, which is built on
        // files.get() and then loads its pop-up skin.
        ASSERT_EQ(SetHomePath(home->c_str()), 1);
        files.reset(SetupResources((*home + "/").c_str()));
        menu = std::make_unique<MenuSystem>(&target, nullptr, files.get(), 800, 600);
        ASSERT_EQ(menu->LoadPopupSkin("rkmenu"), 1);
        menu->GetTextStyle()->fontName = "BANKGOTHIC_08";
        menu->SetInsertMode(1);
        QuitEvent().Reset();
        cwd = platform::GetCurrentDir();
        folder = platform::MakeTempDir("twkbrowse");
        ASSERT_FALSE(folder.empty());
        // Resolved in place, because the tests compare this string directly with the folder
        // caption and with returned paths; an unresolved form of the same directory would fail
        // those comparisons.
        ASSERT_TRUE(platform::ResolveDirectory(folder.c_str(), &folder));
        // This replaces the wait of the dialog's loop. Run does not return until the dialog
        // closes, so the test can act only from here, at most one step for each sleep.
        platform::SetSleepFunction([](uint32_t) {
            Script* s = CurrentScript();
            if (!s) return;
            MenuSystem* m = MenuSystem::Current();
            // A step waits until the queued input has been taken. Without this a check following a
            // click could look at the dialog before the click had any effect.
            if (m && m->InputPending()) return;
            if (s->next < s->steps.size()) {
                // A step that returns false keeps its place and is asked again at the next sleep;
                // this is how AnswerMessage waits for a window to appear.
                if (s->steps[s->next]()) s->next++;
                return;
            }
            // With the limit of 500, the 501st sleep after the last step sets the quit event. That
            // closes the dialog, so a script that failed to close it gives a failed test and not
            // an endless loop.
            if (++s->idle > IDLE_LIMIT) {
                s->timedOut = true;
                QuitEvent().Set();
            }
        });
        // LastDirectory is global and outlives a requester, so a value from an earlier test would
        // change where a request without a start directory opens.
        LastDirectory.clear();
    }
    void TearDown() override
    {
        // The hook is taken out first, so that no sleep during the rest of the teardown can play a
        // step.
        platform::SetSleepFunction(nullptr);
        CurrentScript() = nullptr;
        EXPECT_EQ(platform::GetCurrentDir(), cwd) << "the process's directory moved";
        // The menu was given a plain pointer to the resources, so it has to go before them.
        menu.reset();
        files.reset();
        FreeLanguage();
        QuitEvent().Reset();
        platform::RemoveTree(folder.c_str());
        LastDirectory.clear();
    }

    // A file (or, with a trailing '/', a folder) below the fixture folder, under exactly that name: the
    // file layer would find "face.bmp" for "FACE.BMP".
    void Make(const std::string& name, const std::string& content = "")
    {
        const std::string path = folder + "/" + name;
        if (name.back() == '/') {
            // The result must be Created, so a name made twice within a test fails here. A parent
            // folder has to be made before what lies in it.
            ASSERT_EQ(platform::MakeDirectory(path.c_str()), platform::MakeDirResult::Created) << name;
            return;
        }
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(fwrite(content.data(), 1, content.size(), f), content.size());
        fclose(f);
    }

    // Builds a descriptor from newline-separated lists: line i of the descriptions belongs to line
    // i of the patterns, and semicolons separate the masks within one pattern line. The count must
    // agree with the number of lines.
    static FileRequesterDescriptor Request(const char* title, const char* descriptions, const char* patterns, int count)
    {
        FileRequesterDescriptor d{};
        CopyString(d.title, title);
        CopyString(d.descriptions, descriptions);
        CopyString(d.patterns, patterns);
        d.filterCount = count;
        return d;
    }
    FileRequesterDescriptor Pictures() const
    {
        // Three filters, which the tests pick from the filter pop-up by index: 0 for pictures, 1
        // for a mask that is a plain file name, 2 for all files.
        return Request("Choose a picture", "Pictures\nClub exports\nAll files", "*.BMP;*.PCX\nverein.exp\n*.*", 3);
    }

    // Runs the request with the steps played between the loop's steps; the path through *path.
    int RunScript(FileRequester* requester, const FileRequesterDescriptor& request, std::vector<Step> steps,
                  std::string* path = nullptr, int maxNameLength = NO_NAME_LIMIT, int pathSize = 1024)
    {
        Script script;
        script.steps = std::move(steps);
        CurrentScript() = &script;
        active = requester;
        // Filled with 'x' and exactly pathSize long. An empty string after a refused or cancelled
        // request therefore proves that Run wrote the terminator itself.
        std::vector<char> buffer(size_t(pathSize), 'x');
        const int answer = requester->Run(&request, buffer.data(), pathSize, maxNameLength);
        CurrentScript() = nullptr;
        active = nullptr;
        EXPECT_FALSE(script.timedOut) << "the dialog was still open after step " << script.next;
        // Catches the opposite of a timeout: a dialog that closed too early leaves steps unplayed,
        // and their checks would otherwise be skipped without notice.
        EXPECT_EQ(script.next, script.steps.size()) << "steps left when the dialog closed";
        // Both the dialog and a message requester opened by it must be gone, and no window may be
        // left modal, or the next request on this menu would start from a changed state.
        EXPECT_EQ(menu->WindowCount(), 0);
        EXPECT_EQ(menu->GetModalWindow(), nullptr);
        if (path) *path = buffer.data();
        if (!answer) {
            EXPECT_STREQ(buffer.data(), "");
        }
        // A step or the idle limit may have set the event; left set, it would end the next request
        // of the same test.
        QuitEvent().Reset();
        return answer;
    }

    // Looks the window up anew at each call, since it exists only while Run is active. Outside
    // RunScript the result is null.
    Window* Dialog() const { return active ? active->FindWindow() : nullptr; }

    // Queues a full click at screen coordinates. Nothing happens until the loop takes the
    // messages, so the effect is first visible to the next step.
    void ClickAt(int x, int y)
    {
        menu->PushInput(1, WM_MOUSEMOVE, 0, x, y);
        menu->PushInput(1, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        menu->PushInput(1, WM_LBUTTONUP, 0, x, y);
    }
    // A step that clicks the dialog's gadget in its middle.
    Step Click(int id)
    {
        // The gadget is looked up when the step is played, because the steps are built before the
        // dialog exists. A missing gadget is recorded as a failure and the step still counts as
        // done, so the script goes on to the steps that close the dialog.
        return [this, id] {
            Window* w = Dialog();
            Gadget* g = w ? w->FindGadget(id) : nullptr;
            EXPECT_TRUE(g && g->visible) << "gadget " << id;
            if (!g) return true;
            // Gadget rectangles are relative to the client area. A gadget from 10 to 30 in a
            // client area starting at 200 is clicked at 200 + 20 = 220.
            ClickAt(w->clientRect.left + (g->rect.left + g->rect.right) / 2,
                    w->clientRect.top + (g->rect.top + g->rect.bottom) / 2);
            return true;
        };
    }
    // The row showing the name.
    Step ClickName(const std::string& name)
    {
        return [this, name] {
            // Position i in Rows() is taken as row i, which holds because the filled rows start at
            // the top without gaps. A name that is scrolled out of view is not found.
            for (int i = 0; i < FILE_REQUESTER_ROWS; i++)
                if (Rows().size() > size_t(i) && Rows()[size_t(i)] == name) return Click(FILEREQ_ROW_FIRST + i)();
            ADD_FAILURE() << "no row shows " << name;
            return true;
        };
    }
    // Into the empty name field.
    Step Type(const std::string& text)
    {
        return [this, text] {
            Click(FILEREQ_NAME)();
            // The characters are taken as unsigned, so that one above 127 does not reach the
            // message as a negative value. The field is not cleared first: text already in it has
            // to be removed by the caller.
            for (unsigned char c : text) menu->PushInput(1, WM_CHAR, c, 0, 0);
            menu->PushInput(1, WM_CHAR, KEY_RETURN, 0, 0);
            return true;
        };
    }
    // Item i of the open pop-up menu.
    Step Choose(int item)
    {
        return [this, item] {
            PopupMenu* popup = menu->GetPopup();
            EXPECT_TRUE(popup && popup->open);
            if (!popup || !popup->open) return true;
            // The item's rectangle is used as it is, without the client offset that Click adds for
            // gadgets.
            Rect r = popup->ItemRect(item);
            ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            return true;
        };
    }
    // Wraps a check as a step that is done after one call. A failing ASSERT inside leaves just the
    // check function, so the script still reaches the step that closes the dialog.
    Step Check(std::function<void()> check)
    {
        return [check] {
            check();
            return true;
        };
    }
    // Waits for the message requester, records its first line and presses Return.
    Step AnswerMessage(std::string* text)
    {
        return [this, text] {
            // The message requester is the last window in the list and is told from the dialog by
            // its button. Until it is there the step returns false.
            Window* top = menu->WindowAt(menu->WindowCount() - 1);
            if (!top || !top->FindGadget(REQUESTER_BUTTON)) return false;
            const char* line = top->GetText(0);
            *text = line ? line : "";
            menu->PushInput(1, WM_CHAR, KEY_RETURN, 0, 0);
            return true;
        };
    }

    // The captions of the visible rows, top to bottom.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        Window* w = Dialog();
        for (int i = 0; w && i < FILE_REQUESTER_ROWS; i++)
            if (w->IsGadgetVisible(FILEREQ_ROW_FIRST + i)) rows.push_back(w->GetTextButtonText(FILEREQ_ROW_FIRST + i));
        return rows;
    }
    std::string Caption(int id) const
    {
        Window* w = Dialog();
        const char* text = w ? w->GetTextButtonText(id) : nullptr;
        return text ? text : "";
    }
    // The row selected, -1 for none.
    int SelectedRow() const
    {
        Window* w = Dialog();
        for (int i = 0; w && i < FILE_REQUESTER_ROWS; i++)
            if (w->IsTextButtonSelected(FILEREQ_ROW_FIRST + i)) return i;
        return -1;
    }

    static std::string* home;
    // The menu is built on both the target and the resources, so the three are declared in this
    // order: members are destroyed in reverse, the menu first.
    MemoryTarget target{800, 600, 1};
    std::unique_ptr<LoadClass> files;
    std::unique_ptr<MenuSystem> menu;
    std::string cwd, folder;
    FileRequester* active = nullptr;
};

std::string* FileRequesterTest::home = nullptr;

using Names = std::vector<std::string>;

TEST(FileRequesterTable, IdsPlacesAndTexts)
{
    std::string error;
    ASSERT_TRUE(LoadDemoLanguage(&error)) << error;
    std::set<int> ids;
    for (int i = 0; i < FILE_REQUESTER_TABLE.count; i++) {
        const ScreenGadget& g = FILE_REQUESTER_TABLE.rows[i];
        SCOPED_TRACE(g.id);
        // An entry with a count above 1 takes consecutive ids, one for each row. insert reports
        // false for an id already taken, so overlapping ranges fail here.
        for (int r = 0; r < g.count; r++) EXPECT_TRUE(ids.insert(g.id + r).second);
        const bool down = g.kind == GADGET_SLIDER && (g.flags & SG_VERTICAL);
        // A vertical slider extends its size downwards, other gadgets to the right. Repeated
        // gadgets are measured at their last row: with a count of 13 that is 12 row steps below
        // g.y.
        const int right = g.x + (down ? 0 : g.size), bottom = g.y + (g.count - 1) * FILE_REQUESTER_ROW_STEP + (down ? g.size : 0);
        EXPECT_TRUE(g.x >= 0 && right <= 400 && g.y >= 0 && bottom < 300);
        // A negative text number means that the gadget has no language text.
        if (g.text >= 0) {
            EXPECT_STRNE(GetText(g.text), "") << "text " << g.text;
        }
    }
    // One id for each of 21 entries, plus the further rows of the two repeated columns, names and
    // dates. With 13 rows that is 21 + 2 * 12 = 45.
    EXPECT_EQ(ids.size(), size_t(21 + 2 * (FILE_REQUESTER_ROWS - 1)));
    for (int text : {53, 70, 245, 246, 247, 248}) EXPECT_STRNE(GetText(text), "") << text;
    FreeLanguage();
}

// Every gadget is made from the demo home, at its place in the window at 200,150.
TEST_F(FileRequesterTest, WindowHoldsEveryGadget)
{
    int id = -1;
    // Creates the window without running a request, so no loop is involved and the test has to
    // delete the window itself at the end.
    Window* w = CreateFileRequesterWindow(menu.get(), &id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->id, id);
    EXPECT_EQ(w->windowRect.left, FILE_REQUESTER_X);
    EXPECT_EQ(w->windowRect.top, FILE_REQUESTER_Y);
    for (int i = 0; i < FILE_REQUESTER_TABLE.count; i++) {
        const ScreenGadget& g = FILE_REQUESTER_TABLE.rows[i];
        for (int r = 0; r < g.count; r++) {
            Gadget* gadget = w->FindGadget(g.id + r);
            ASSERT_NE(gadget, nullptr) << g.id + r;
            EXPECT_EQ(gadget->kind, g.kind) << g.id + r;
            EXPECT_EQ(gadget->originY, g.y + r * FILE_REQUESTER_ROW_STEP) << g.id + r;
        }
    }
    // The window file's pieces lie around every gadget.
    for (int i = 0; i < w->gadgets.Count(); i++) {
        // The rectangle is relative to the client area, hence the comparison with its width and
        // height and not with its right and bottom edges.
        const Rect& r = w->gadgets.InCreationOrder(i)->rect;
        EXPECT_TRUE(r.right <= w->clientRect.Width() && r.bottom <= w->clientRect.Height()) << w->gadgets.InCreationOrder(i)->id;
    }
    menu->DeleteWindow(w);
}

TEST_F(FileRequesterTest, FoldersFirstThenFilesOfTheMaskWithoutRegardToCase)
{
    // The mixed case makes the order meaningful: a plain byte comparison would put "Beta" and
    // "Zed" before "alpha", and "Notes" before "d.txt".
    for (const char* name : {"Beta/", "alpha/", "Zed/", "b.BMP", "A.bmp", "c.pcx", "d.txt", "verein.exp", "Notes", "e.JPG"})
        Make(name);
    std::vector<platform::DirEntry> disk;
    ASSERT_TRUE(platform::ListDirectory(folder.c_str(), &disk));
    std::string date;
    for (const platform::DirEntry& e : disk)
        if (e.name == "A.bmp") {
            platform::CalendarTime c = platform::ToCalendar(e.created, true);
            // Built from the entry on disk as day.month.year without leading zeros, so the fifth
            // of March begins with "5.3.". The test thus needs no fixed date.
            date = std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year);
        }
    FileRequester requester(menu.get());
    requester.startDirectory = folder;
    const int answer = RunScript(&requester, Pictures(), {
        Check([&] {
            Window* w = Dialog();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(Rows(), (Names{"..", "alpha", "Beta", "Zed", "A.bmp", "b.BMP", "c.pcx"}));
            EXPECT_STREQ(w->GetText(FILEREQ_DATE_FIRST), "<Folder>");
            EXPECT_STREQ(w->GetText(FILEREQ_DATE_FIRST + 3), "<Folder>");
            // Row 4 is "A.bmp", after ".." and the three folders in rows 0 to 3.
            EXPECT_EQ(w->GetText(FILEREQ_DATE_FIRST + 4), date);
            // Seven entries fill rows 0 to 6, so row 7 is the first that must be hidden.
            EXPECT_FALSE(w->IsGadgetVisible(FILEREQ_DATE_FIRST + 7));
            EXPECT_STREQ(w->GetText(FILEREQ_TITLE), "Choose a picture");
            EXPECT_EQ(Caption(FILEREQ_FILTER), "Pictures (*.BMP;*.PCX)");
            EXPECT_EQ(Caption(FILEREQ_FOLDER), folder);
            EXPECT_FALSE(w->IsGadgetVisible(FILEREQ_SCROLL));
            const std::set<std::string> folders = {"..", "alpha", "Beta", "Zed"};
            for (const FileEntry& e : requester.entries)
                EXPECT_EQ(e.kind, folders.count(e.name) ? FILE_KIND_DIRECTORY : FILE_KIND_PLAIN) << e.name;
        }),
        Click(FILEREQ_FILTER), Choose(1),
        Check([&] {
            // The mask applies to files alone; the folders stay listed under every filter, so
            // browsing remains possible.
            EXPECT_EQ(Rows(), (Names{"..", "alpha", "Beta", "Zed", "verein.exp"}));
            EXPECT_EQ(Caption(FILEREQ_FILTER), "Club exports (verein.exp)");
        }),
        Click(FILEREQ_FILTER), Choose(2),
        Check([&] {
            // "Notes" has no dot and is still listed, so "*.*" stands for all names and not for
            // names with an extension. The 11 entries still fit the rows.
            EXPECT_EQ(Rows(), (Names{"..", "alpha", "Beta", "Zed", "A.bmp", "b.BMP", "c.pcx", "d.txt", "e.JPG", "Notes",
                                     "verein.exp"}));
        }),
        Click(FILEREQ_CANCEL),
    });
    EXPECT_EQ(answer, 0);
}

// The caller's fields are read only as far as they go, terminated or not.
TEST_F(FileRequesterTest, DescriptorFieldsWithoutTerminatorsStayInside)
{
    Make("sub/");
    // Left without an initialiser and filled to the last byte below, so that no field contains a
    // zero. A read that went on to a terminator would run into the next field.
    FileRequesterDescriptor d;
    memset(d.title, 'T', sizeof d.title);
    memset(d.descriptions, 'D', sizeof d.descriptions);
    memset(d.patterns, 'x', sizeof d.patterns);
    d.filterCount = 2;
    FileRequester requester(menu.get());
    requester.startDirectory = folder;
    RunScript(&requester, d, {
        Check([&] {
            EXPECT_EQ(std::string(Dialog()->GetText(FILEREQ_TITLE)), std::string(100, 'T'));
            // Without a newline the whole field belongs to the first filter: 256 characters of
            // description and 256 of mask.
            EXPECT_EQ(Caption(FILEREQ_FILTER), std::string(256, 'D') + " (" + std::string(256, 'x') + ")");
            ASSERT_EQ(requester.filters.size(), 2u);
            // Two filters are announced but the text is used up by the first, so the second gets
            // an empty description and an empty mask.
            EXPECT_EQ(requester.filters[1].label, " ()");
            EXPECT_EQ(Rows(), (Names{"..", "sub"}));
        }),
        Click(FILEREQ_CANCEL),
    });
}

// 13 entries fit the rows; the 14th brings the scroll bar with the range 0..1, and the mark follows
// the scrolled rows.
TEST_F(FileRequesterTest, ThirteenEntriesFitAndFourteenScroll)
{
    // Twelve files and ".." make 13 entries. Adding 100 gives each number three digits, so the
    // names sort in numerical order, f101 to f112.
    for (int i = 1; i <= 12; i++) Make("f" + std::to_string(100 + i) + ".bmp");
    FileRequester requester(menu.get());
    requester.startDirectory = folder;
    RunScript(&requester, Pictures(), {
        Check([&] {
            Window* w = Dialog();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(Rows().size(), 13u);
            for (int id : {FILEREQ_SCROLL, FILEREQ_UP, FILEREQ_DOWN}) EXPECT_FALSE(w->IsGadgetVisible(id)) << id;
        }),
        Click(FILEREQ_CANCEL),
    });

    // The 14th entry. The highest scroll position is the number of entries less the rows, 14 - 13
    // = 1.
    Make("f113.bmp");
    std::string path;
    const int answer = RunScript(&requester, Pictures(), {
        Check([&] {
            Window* w = Dialog();
            ASSERT_NE(w, nullptr);
            for (int id : {FILEREQ_SCROLL, FILEREQ_UP, FILEREQ_DOWN}) EXPECT_TRUE(w->IsGadgetVisible(id)) << id;
            int low = -1, high = -1;
            w->GetSliderRange(FILEREQ_SCROLL, &low, &high);
            EXPECT_EQ(low, 0);
            EXPECT_EQ(high, 1);
            EXPECT_EQ(Rows().front(), "..");
        }),
        ClickName("f105.bmp"),
        Check([&] { EXPECT_EQ(SelectedRow(), 5); }),
        Click(FILEREQ_DOWN),
        Check([&] {
            EXPECT_EQ(requester.firstVisible, 1);
            EXPECT_EQ(Dialog()->GetSliderPos(FILEREQ_SCROLL, 0), 1);
            EXPECT_EQ(Rows().front(), "f101.bmp");
            EXPECT_EQ(Rows().back(), "f113.bmp");
            // "f105.bmp" is entry 5, after ".." and four files; with the first visible entry at 1
            // it is shown in row 5 - 1 = 4.
            EXPECT_EQ(SelectedRow(), 4);
        }),
        Click(FILEREQ_DOWN),
        Check([&] { EXPECT_EQ(requester.firstVisible, 1); }),
        Click(FILEREQ_UP),
        Check([&] {
            // The second press of Down stopped at 1 and was not counted further, so a single Up
            // returns to 0.
            EXPECT_EQ(requester.firstVisible, 0);
            EXPECT_EQ(SelectedRow(), 5);
        }),
        Click(FILEREQ_OK),
    }, &path);
    EXPECT_EQ(answer, 1);
    // The file name is joined with a backslash, while the folder part keeps its own slashes.
    EXPECT_EQ(path, folder + "\\f105.bmp");
}

// OK takes a listed file's typed name (its own spelling first), else the marked file; a folder's name,
// an unlisted name or nothing leave the dialog open.
TEST_F(FileRequesterTest, OkTakesTheTypedNameOrTheMarkedFile)
{
    // "Face.bmp" and "FACE.BMP" differ in case alone and must exist side by side. The name of 18
    // capitals equals the first 18 letters of the long name when case is ignored.
    for (const char* name : {"alpha/", "A.bmp", "c.pcx", "Face.bmp", "FACE.BMP", "abcdefghijklmnopqrst.bmp",
                             "ABCDEFGHIJKLMNOPQR"})
        Make(name);
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* chosen;  // null: the dialog stays open
    };
    // Extends the steps for a case where OK must be refused: press OK, check that the dialog is
    // still there, then Cancel. The last step is needed because Run returns only when the dialog
    // closes, and it makes the answer 0.
    auto stays = [this](std::vector<Step> steps) {
        steps.push_back(Click(FILEREQ_OK));
        steps.push_back(Check([this] { EXPECT_NE(Dialog(), nullptr) << "OK closed the dialog"; }));
        steps.push_back(Click(FILEREQ_CANCEL));
        return steps;
    };
    // "face.BMP" matches neither spelling exactly; of the two names that match without regard to
    // case, "FACE.BMP" is expected.
    const Case cases[] = {
        {"typed in another case", {Type("a.BMP"), Click(FILEREQ_OK)}, "A.bmp"},
        {"typed as spelt", {Type("FACE.BMP"), Click(FILEREQ_OK)}, "FACE.BMP"},
        {"typed in a third case", {Type("face.BMP"), Click(FILEREQ_OK)}, "FACE.BMP"},
        {"marked", {ClickName("c.pcx"), Click(FILEREQ_OK)}, "c.pcx"},
        // The field cuts the marked name to 18 characters, the name of another file.
        {"long name marked", {ClickName("abcdefghijklmnopqrst.bmp"), Click(FILEREQ_OK)}, "abcdefghijklmnopqrst.bmp"},
        {"a folder's name", stays({Type("alpha")}), nullptr},
        {"unlisted, nothing marked", stays({Type("none.bmp")}), nullptr},
        {"nothing", stays({}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh requester for each case, so that no marked file or typed name carries over from
        // the one before.
        FileRequester requester(menu.get());
        requester.startDirectory = folder;
        std::string path;
        const int answer = RunScript(&requester, Request("t", "All", "*.*", 1), c.steps, &path);
        if (c.chosen) {
            EXPECT_EQ(answer, 1);
            EXPECT_EQ(path, folder + "\\" + c.chosen);
        } else {
            EXPECT_EQ(answer, 0);
        }
    }
    // A name typed over the marked one that is no file's leaves the marked file chosen.
    FileRequester requester(menu.get());
    requester.startDirectory = folder;
    std::string path;
    EXPECT_EQ(RunScript(&requester, Request("t", "All", "*.*", 1),
                        {ClickName("c.pcx"), Check([&] {
                             // Marking the file has put its name into the field, and Type does not
                             // clear it, so it is emptied here. The mark itself must survive this
                             // and the typing that follows.
                             Dialog()->SetInputText(FILEREQ_NAME, "");
                         }),
                         Type("zz.bmp"), Click(FILEREQ_OK)},
                        &path),
              1);
    EXPECT_EQ(path, folder + "\\c.pcx");
}

// Names of 40 characters pass a limit of 40; one more is refused with language text 70.
TEST_F(FileRequesterTest, NameLimit)
{
    // The extension counts towards the length: 36 + 4 = 40 and 37 + 4 = 41.
    const std::string forty = std::string(36, 'n') + ".bmp", fortyOne = std::string(37, 'n') + ".bmp";
    Make(forty);
    Make(fortyOne);
    struct Case {
        std::string name;
        int limit;
        int answer;
    } cases[] = {{forty, 40, 1}, {fortyOne, 40, 0}, {fortyOne, NO_NAME_LIMIT, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        FileRequester requester(menu.get());
        requester.startDirectory = folder;
        std::string path, message;
        std::vector<Step> steps = {ClickName(c.name), Click(FILEREQ_OK)};
        // The step is added only where a message is due, as it would otherwise wait for a window
        // that does not come. No Cancel follows, because a name that is too long ends the request
        // once the message is answered.
        if (!c.answer) steps.push_back(AnswerMessage(&message));
        EXPECT_EQ(RunScript(&requester, Pictures(), steps, &path, c.limit), c.answer);
        EXPECT_EQ(path, c.answer ? folder + "\\" + c.name : "");
        EXPECT_EQ(message, c.answer ? "" : "A file name may have at most 40 characters.");
        // The request ended where the file was found either way.
        EXPECT_EQ(LastDirectory, folder);
    }
}

// A path longer than the caller's buffer is refused, with a message, and nothing is written past it.
TEST_F(FileRequesterTest, PathLongerThanTheBufferIsRefused)
{
    Make("A.bmp");
    // The folder, the backslash, the five characters of "A.bmp" and the terminator. A folder path
    // of 20 characters needs 20 + 1 + 5 + 1 = 27 bytes.
    const int exact = int(folder.size() + 1 + 5 + 1);
    // One byte too few must be refused and the exact size accepted, which pins the terminator as
    // part of the length.
    for (int size : {exact - 1, exact}) {
        FileRequester requester(menu.get());
        requester.startDirectory = folder;
        std::string path, message;
        std::vector<Step> steps = {ClickName("A.bmp"), Click(FILEREQ_OK)};
        if (size < exact) steps.push_back(AnswerMessage(&message));
        EXPECT_EQ(RunScript(&requester, Pictures(), steps, &path, NO_NAME_LIMIT, size), size == exact) << size;
        EXPECT_EQ(path, size == exact ? folder + "\\A.bmp" : "");
        EXPECT_EQ(message.empty(), size == exact);
    }
}

// Cancel returns nothing and leaves the last directory where the request opened; OK leaves it where the
// file was found, and the next request without a start directory opens there.
TEST_F(FileRequesterTest, CancelAndTheLastDirectory)
{
    Make("alpha/");
    Make("alpha/inner.pcx");
    Make("top.bmp");
    // The requester gets no start directory, so it opens here.
    LastDirectory = folder;
    FileRequester requester(menu.get());
    EXPECT_EQ(RunScript(&requester, Pictures(), {
        ClickName("alpha"),
        Check([&] {
            EXPECT_EQ(Caption(FILEREQ_FOLDER), folder + "/alpha");
            EXPECT_EQ(Rows(), (Names{"..", "inner.pcx"}));
            // Entering a folder leaves no row selected, even though a click on a row led there.
            EXPECT_EQ(SelectedRow(), -1);
        }),
        Click(FILEREQ_CANCEL),
    }), 0);
    EXPECT_EQ(LastDirectory, folder);

    std::string path;
    // The same requester opens in the original folder again, since Cancel left it as the last
    // directory. One click on "alpha" enters it, and the next step already sees the new listing.
    EXPECT_EQ(RunScript(&requester, Pictures(), {ClickName("alpha"), ClickName("inner.pcx"), Click(FILEREQ_OK)}, &path), 1);
    EXPECT_EQ(path, folder + "/alpha\\inner.pcx");
    EXPECT_EQ(LastDirectory, folder + "/alpha");

    // A new object, so the place where it opens can come only from LastDirectory and not from what
    // the first requester remembers.
    FileRequester next(menu.get());
    EXPECT_EQ(RunScript(&next, Pictures(), {
        Check([&] { EXPECT_EQ(Caption(FILEREQ_FOLDER), folder + "/alpha"); }),
        ClickName(".."),
        Check([&] {
            EXPECT_EQ(Caption(FILEREQ_FOLDER), folder);
            EXPECT_EQ(Rows(), (Names{"..", "alpha", "top.bmp"}));
        }),
        Check([] { QuitEvent().Set(); }),  // the quit event ends the dialog like Cancel
    }), 0);
    // The request had browsed up to the parent when the quit event came, yet the last directory is
    // still the one in which it opened.
    EXPECT_EQ(LastDirectory, folder + "/alpha");

    // A start directory that is no folder opens the last one.
    FileRequester missing(menu.get());
    missing.startDirectory = folder + "/none";
    EXPECT_EQ(RunScript(&missing, Pictures(), {
        Check([&] { EXPECT_EQ(Caption(FILEREQ_FOLDER), folder + "/alpha"); }),
        Click(FILEREQ_CANCEL),
    }), 0);
}

// Of "face.bmp" and "FACE.BMP" the one chosen is the one the returned path opens.
TEST_F(FileRequesterTest, ChosenLowerCaseFileOpensFromThePath)
{
    // The contents differ, so reading the file back shows which of the two names the path led to.
    Make("face.bmp", "lower");
    Make("FACE.BMP", "upper");
    for (const char* name : {"face.bmp", "FACE.BMP"}) {
        FileRequester requester(menu.get());
        requester.startDirectory = folder;
        std::string path;
        ASSERT_EQ(RunScript(&requester, Request("t", "Pictures", "*.BMP", 1), {
            Check([&] { EXPECT_EQ(Rows(), (Names{"..", "FACE.BMP", "face.bmp"})); }),
            ClickName(name), Click(FILEREQ_OK),
        }, &path), 1);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), &bytes)) << path;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), name[0] == 'f' ? "lower" : "upper");
    }
}

// The drive pop-up lists the root, the home directory and the volumes of the mount table, each with
// its kind; a choice browses there.
TEST_F(FileRequesterTest, DrivePopupBrowsesTheChosenPlace)
{
    const std::string table = folder + "/mounts";
    // Each line names a device, a mount point, a file system type and options. The pop-up takes
    // the kind from them: the vfat stick is listed as removable, the nfs share as a network
    // volume.
    const std::string mounts = "/dev/sdb1 /media/anna/STICK vfat rw 0 0\nserver:/x /mnt/share nfs rw 0 0\n";
    Make("mounts", mounts);
    std::string homeDir;
    // Resolved in the same way as the test folder, because the caption shows the resolved path.
    // The part after its last slash is the name expected in the pop-up.
    ASSERT_TRUE(platform::ResolveDirectory(HomePath, &homeDir));
    const std::string homeName = homeDir.substr(homeDir.rfind('/') + 1);
    FileRequester requester(menu.get());
    requester.startDirectory = folder;
    requester.mountTable = table;
    std::vector<std::string> items;
    RunScript(&requester, Pictures(), {
        Click(FILEREQ_FOLDER),
        Check([&] {
            PopupMenu* popup = menu->GetPopup();
            ASSERT_TRUE(popup->open);
            // The texts are copied while the pop-up is open, so that they can be compared after
            // the request has ended.
            for (int i = 0; i < popup->count; i++) items.push_back(popup->items[size_t(i)].text);
        }),
        Choose(1),
        Check([&] {
            EXPECT_EQ(Caption(FILEREQ_FOLDER), homeDir);
            const Names rows = Rows();
            EXPECT_EQ(rows.front(), "..");
            EXPECT_TRUE(std::find(rows.begin(), rows.end(), "sprites") != rows.end());
        }),
        Click(FILEREQ_FOLDER), Choose(0),
        Check([&] {
            EXPECT_EQ(Caption(FILEREQ_FOLDER), "/");
            EXPECT_NE(Rows().front(), "..");  // the root has no parent
        }),
        Click(FILEREQ_FOLDER), Choose(int(items.size()) - 1),  // not mounted here: the folder stays
        Check([&] { EXPECT_EQ(Caption(FILEREQ_FOLDER), "/"); }),
        Click(FILEREQ_CANCEL),
    });
    // Root, home and the two volumes of the table. This must be fatal, since the lines below index
    // from both ends of the list.
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0], "/ - Fixed");
    EXPECT_EQ(items[1], homeDir + " - " + homeName + " (Fixed)");
    // The two volumes are looked for at the end of the list, so further entries between them and
    // the home directory do not matter.
    EXPECT_EQ(items[items.size() - 2], "/media/anna/STICK - STICK (Removable)");
    EXPECT_EQ(items.back(), "/mnt/share - share (Network)");
}

// The callback hands the window's messages to the requester in its user data, and to nothing else.
TEST_F(FileRequesterTest, CallbackForwardsToTheOwner)
{
    int id = -1;
    Window* w = CreateFileRequesterWindow(menu.get(), &id);
    ASSERT_NE(w, nullptr);
    FileRequesterCallback(w, FILEREQ_CANCEL, MM_BUTTON, 0);  // no owner yet: nothing happens
    FileRequester requester(menu.get());
    // No Run has opened this window, so the test makes both links itself: the requester knows the
    // window by its id, and the window leads back to the requester through its user data.
    requester.windowId = id;
    w->userData = &requester;
    FileRequesterCallback(w, FILEREQ_CANCEL, MM_BUTTON, 0);
    EXPECT_EQ(requester.done, 1);
    EXPECT_EQ(requester.result, 0);
    menu->DeleteWindow(w);
}

}  // namespace
