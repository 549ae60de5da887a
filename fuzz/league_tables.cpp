// Fuzz target: the league editor's readers on arbitrary table bytes, taken once as the league table
// (every record loaded) and once as the club table (the club list of nation 12).
#include "database/league_record.h"
#include "editor/league_editor.h"
#include "fuzz/editor_fuzz_home.h"

#include <cstddef>
#include <cstdint>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EditorFuzzHome home("twkfuzzleague");
    if (size > 65536 || home.dir.empty()) return 0;

    // As the league table, over a club table that is the input too.
    home.Write("Liga", data, size);
    home.Write("verein", data, size);
    LeagueEditor editor(nullptr);
    editor.league = new League();
    for (int i = 0; i < 64; i++) {
        if (!editor.LoadLeague(LEAGUE_TABLE, i)) continue;
        if (editor.MemberCount() > MAX_LEAGUE_CLUBS) __builtin_trap();
        std::set<uint32_t> ids;
        for (int m = 0; m < editor.MemberCount(); m++) ids.insert(editor.Member(m).clubId);
        if (int(ids.size()) != editor.MemberCount()) __builtin_trap();
        if (editor.nationCode < 2 || editor.nationCode > 85 || editor.optionA > 1 || editor.optionB > 1 ||
            editor.optionC > 2 || editor.optionD > 1 || editor.IsModified())
            __builtin_trap();
    }
    // As the club table alone.
    editor.BuildClubList();
    for (const auto& entry : editor.clubList)
        if (entry->nationCode != uint32_t(editor.nationCode)) __builtin_trap();
    return 0;
}
