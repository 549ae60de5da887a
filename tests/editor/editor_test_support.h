// Shared pieces of the editor tests: a demo home with its texts and file layer, a menu system on an
// in-memory screen, and a driver that acts between the steps of the modal loops as a user would.
#pragma once

#include "app/setup_resources.h"
#include "core/language.h"
#include "core/load_class.h"
#include "core/strings.h"
#include "database/record_file.h"
#include "editor/editor_globals.h"
#include "editor/export_files.h"
#include "editor/main_menu.h"
#include "gfx/memory_target.h"
#include "menu/gadget.h"
#include "menu/input_ring.h"
#include "menu/menu_script_host.h"
#include "menu/menu_system.h"
#include "menu/requester.h"
#include "menu/text_gadget.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "tools/demo_home.h"
#include "tools/record_table_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editortest {

// One step of a user: it acts when it can and then answers true; until then false.
using UserStep = std::function<bool(MenuSystem& menu)>;

// Runs the steps in order between the pump steps of whatever modal loop is running (in place of the
// loop's sleep), each once the input before it has been dealt with. A run that has not finished its
// steps after the limit of pauses sets the quit event, which ends every loop.
class UserDriver {
public:
    UserDriver()
    {
        Self() = this;
        platform::SetSleepFunction([](uint32_t) {
            if (Self()) Self()->Pause();
        });
    }
    ~UserDriver()
    {
        platform::SetSleepFunction(nullptr);
        Self() = nullptr;
    }
    UserDriver(const UserDriver&) = delete;
    UserDriver& operator=(const UserDriver&) = delete;

    void Attach(MenuSystem* system)
    {
        menu = system;
        host.Attach(system);
    }
    void Then(UserStep step) { steps.push_back(std::move(step)); }
    // Forgets the steps and the limit's count.
    void Reset()
    {
        steps.clear();
        next = 0;
        pauses = 0;
        timedOut = false;
    }
    bool Finished() const { return next == steps.size(); }
    bool TimedOut() const { return timedOut; }
    size_t StepsDone() const { return next; }

    // Step builders.
    // A click on the centre of the gadget in the topmost visible window that shows it.
    UserStep Click(int id)
    {
        return [this, id](MenuSystem& m) {
            int x = 0, y = 0;
            if (!OnTop(m, id) || !host.FindGadget(id, &x, &y)) return false;
            m.PushInput(1, WM_MOUSEMOVE, 0, x, y);
            m.PushInput(1, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
            m.PushInput(1, WM_LBUTTONUP, 0, x, y);
            return true;
        };
    }
    // A wheel turn over the gadget (positive steps away from the user).
    UserStep Wheel(int id, int turns)
    {
        return [this, id, turns](MenuSystem& m) {
            int x = 0, y = 0;
            if (!OnTop(m, id) || !host.FindGadget(id, &x, &y)) return false;
            m.PushInput(1, WM_MOUSEMOVE, 0, x, y);
            m.PushInput(1, WM_MOUSEWHEEL, turns, x, y);
            return true;
        };
    }
    // Waits for a requester, keeps its text and presses its button.
    UserStep Answer(std::string* text, int button)
    {
        return [this, text, button](MenuSystem& m) {
            Window* top = Top(m);
            if (!top || top->callback != RequesterCallback || !top->FindGadget(REQUESTER_BUTTON + button)) return false;
            if (text) *text = Lines(top);
            return Click(REQUESTER_BUTTON + button)(m);
        };
    }
    // Runs fn on the topmost visible window once it holds the gadget.
    UserStep On(int id, std::function<void(Window*)> fn)
    {
        return [id, fn](MenuSystem& m) {
            if (!OnTop(m, id)) return false;
            fn(Top(m));
            return true;
        };
    }
    // The topmost visible window holds the gadget: a requester that is closing still covers the rest.
    static bool OnTop(MenuSystem& m, int id)
    {
        Window* top = Top(m);
        return top && top->FindGadget(id);
    }

    static Window* Top(MenuSystem& m)
    {
        for (int slot = m.WindowCount() - 1; slot >= 0; slot--)
            if (Window* w = m.WindowAt(slot); w && w->visible) return w;
        return nullptr;
    }
    // The lines of a requester's message, joined by line feeds.
    static std::string Lines(Window* requester)
    {
        std::string all;
        for (int line = 0; line < REQUESTER_MAX_LINES; line++) {
            Gadget* g = requester->FindGadget(line);
            if (!g || g->kind != GADGET_TEXT) break;
            const char* t = static_cast<Text*>(g)->GetText();
            if (!all.empty()) all += '\n';
            all += t ? t : "";
        }
        return all;
    }

private:
    static UserDriver*& Self()
    {
        static UserDriver* self = nullptr;
        return self;
    }
    void Pause()
    {
        if (!menu || Finished()) return;
        if (++pauses > kLimit) {
            timedOut = true;
            QuitEvent().Set();
            return;
        }
        if (menu->InputPending()) return;
        if (steps[next](*menu)) next++;
    }

    static constexpr int kLimit = 5000;
    MenuSystem* menu = nullptr;
    MenuScriptHost host;
    std::vector<UserStep> steps;
    size_t next = 0;
    int pauses = 0;
    bool timedOut = false;
};

// Every record of a table file in its order; none when it cannot be read.
inline std::vector<TableRecord> ReadTableRecords(const std::string& path, const char* header)
{
    std::vector<TableRecord> out;
    RecordFile file(RECORD_FILE_VERSION, header);
    if (!file.Open(path.c_str(), RecordFile::MODE_READ)) return out;
    for (int i = 0; i < file.Count(); i++) {
        TableRecord r{file.Entry(i)->id, {}};
        ReadRecordAt(file, i, &r.bytes, nullptr);
        out.push_back(r);
    }
    file.Close();
    return out;
}

// A demo home made once for the suite; each test starts with empty "Editor" and "Szenario" folders, the
// demo texts, the default table prefix and a menu system over the home's media.
class EditorHomeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Home() = platform::MakeTempDir("twkeditor");
        std::string error;
        ASSERT_EQ(GenerateDemoHome(Home().c_str(), &error), 1) << error;
    }
    static void TearDownTestSuite() { platform::RemoveTree(Home().c_str()); }
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadDemoLanguage(&error)) << error;
        ASSERT_EQ(SetHomePath(Home().c_str()), 1);
        for (const char* folder : {"editor", "szenario", "export"}) {
            const std::string path = Home() + "/" + folder;
            platform::RemoveTree(path.c_str());
            ASSERT_TRUE(platform::MakeDirectory(path.c_str()) == platform::MakeDirResult::Created);
        }
        FormatString(TablePrefix, sizeof TablePrefix, "%s%s\\", DATA_SET_FOLDER, GetText(76));
        ScenarioPath[0] = 0;
        ScenarioMode = 0;
        QuitEvent().Reset();
        files.reset(SetupResources((Home() + "/").c_str()));
        menu = std::make_unique<MenuSystem>(&target, nullptr, files.get(), 800, 600);
        user.Attach(menu.get());
    }
    void TearDown() override
    {
        user.Attach(nullptr);
        menu.reset();
        FreeNationList();
        FreeLanguage();
        QuitEvent().Reset();
        ScenarioMode = 0;
    }
    static std::string& Home()
    {
        static std::string home;
        return home;
    }
    static std::string Path(const std::string& relative) { return Home() + "/" + relative; }
    // Makes the folders below the home.
    static void MakeFolders(const std::vector<std::string>& relative)
    {
        for (const std::string& r : relative) ASSERT_TRUE(platform::MakeDirectory(Path(r).c_str()) == platform::MakeDirResult::Created) << r;
    }
    // The names in a folder of the home, in the listing's order.
    static std::vector<std::string> Names(const std::string& relative)
    {
        std::vector<platform::DirEntry> entries;
        std::vector<std::string> names;
        if (platform::ListDirectory(Path(relative).c_str(), &entries))
            for (const platform::DirEntry& e : entries) names.push_back(e.name);
        return names;
    }

    std::unique_ptr<LoadClass> files;
    MemoryTarget target{800, 600, 1};
    std::unique_ptr<MenuSystem> menu;
    UserDriver user;
};

}  // namespace editortest
