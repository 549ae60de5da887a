// The player editor on a demo home: one step of the strength slider with its refresh of both pages,
// saving a new player into a table of 20,000 players, and filling the player list from that table.
#include "app/setup_resources.h"
#include "core/language.h"
#include "core/load_class.h"
#include "core/strings.h"
#include "database/player.h"
#include "database/player_record.h"
#include "editor/editor_globals.h"
#include "editor/main_menu.h"
#include "editor/player_editor.h"
#include "gfx/memory_target.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/file.h"
#include "tools/demo_home.h"
#include "tools/record_table_writer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the real player editor without a visible screen: each benchmark sets up a demo home,
// resources, menu system and editor, then calls the editor's own handlers in its timed loop. The
// setup works through globals, namely the home path, the table prefix and the language, so two of
// these must not be alive at once. Benchmarks that need a full table write it after the setup and
// before the loop.
constexpr int TABLE_PLAYERS = 20000;

// A demo home with a data set, a menu system over it and an editor on its pages.
struct Bench {
    Bench()
    {
        home = platform::MakeTempDir("twkbenchplayer");
        GenerateDemoHome(home.c_str());
        LoadDemoLanguage();
        SetHomePath(home.c_str());
        // Home path and prefix together decide where the editor keeps its tables. The data set
        // name here, the folders made below and the path in Table() have to agree.
        FormatString(TablePrefix, sizeof TablePrefix, "%s%s\\", DATA_SET_FOLDER, "Standard");
        platform::MakeDirectory((home + "/editor").c_str());
        platform::MakeDirectory((home + "/editor/Standard").c_str());
        files.reset(SetupResources((home + "/").c_str()));
        menu = std::make_unique<MenuSystem>(&target, nullptr, files.get(), 800, 600);
        editor = std::make_unique<PlayerEditor>(menu.get());
        editor->BuildPages();
        editor->BuildClubList();
        editor->StartNewPlayer();
    }
    ~Bench()
    {
        // Takes things down against the order of building: the pages go while the menu system
        // still exists, and the editor goes before the menu system it was given a pointer to. The
        // player is deleted here by hand and its pointer cleared, so that the editor is not left
        // with a dead one.
        editor->DeletePages();
        delete editor->player;
        editor->player = nullptr;
        editor.reset();
        menu.reset();
        FreeLanguage();
        platform::RemoveTree(home.c_str());
    }
    std::string Table() const { return home + "/editor/Standard/spieler.twk"; }
    void WritePlayers(int count)
    {
        std::vector<TableRecord> records;
        Player p;
        for (int i = 0; i < count; i++) {
            // With 20,000 players the names are all different and unsorted: i = 1 gives 07919, i =
            // 3 gives 23757 % 20000 = 03757. A count divisible by 7919 would repeat names.
            FormatString(p.name, sizeof p.name, "Player %05d", (i * 7919) % count);
            // The second argument cycles through 1 to 99, the same range as the slider benchmark.
            p.GenerateSkills(0, 1 + i % 99);
            PlayerRecord rec;
            EncodePlayerRecord(&rec, &p);
            ByteWriter out;
            WritePlayerRecord(rec, out);
            records.push_back({i + 1, out.Bytes()});
        }
        const std::vector<uint8_t> bytes = BuildRecordFileBytes(PLAYER_TABLE_HEADER, DATA_VERSION, records);
        platform::WriteWholeFile(Table().c_str(), bytes.data(), bytes.size());
    }

    std::string home;
    MemoryTarget target{800, 600, 1};
    std::unique_ptr<LoadClass> files;
    std::unique_ptr<MenuSystem> menu;
    std::unique_ptr<PlayerEditor> editor;
};

void BM_StrengthSliderStep(benchmark::State& state)
{
    Bench b;
    int s = 1;
    for (auto _ : state) {
        // Goes 2, 3 and so on to 99, then back to 1, so each step brings a value different from
        // the last.
        s = s % 99 + 1;
        b.editor->OnPersonalPage(b.editor->personalWindow, PLAYER_STRENGTH_SLIDER, MM_SLIDER, s);
    }
}
BENCHMARK(BM_StrengthSliderStep)->Unit(benchmark::kMicrosecond);

void BM_SaveInto20000Players(benchmark::State& state)
{
    Bench b;
    b.WritePlayers(TABLE_PLAYERS);
    int32_t id = TABLE_PLAYERS;
    for (auto _ : state) {
        // The first save uses id 20001, one past the last id written, and each later one the next,
        // so no save meets an id already in the table.
        b.editor->playerId = ++id;
        if (b.editor->Save(PLAYER_TABLE) != 1) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveInto20000Players)->Unit(benchmark::kMillisecond);

void BM_FillPlayerList20000(benchmark::State& state)
{
    Bench b;
    b.WritePlayers(TABLE_PLAYERS);
    int id = -1;
    Window* list = CreatePlayerListWindow(b.menu.get(), &id);
    // The list reads from this path, so it must be set before the first fill. The window is made
    // once and filled again on each pass.
    CopyString(b.editor->listTablePath, b.Table().c_str());
    for (auto _ : state) b.editor->FillPlayerList(list, 0, 0);
    b.menu->DeleteWindow(list);
}
BENCHMARK(BM_FillPlayerList20000)->Unit(benchmark::kMillisecond);

}  // namespace
