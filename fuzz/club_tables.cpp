// Fuzz target: the club editor's readers on arbitrary table bytes, taken as the player table and as the
// club table at once: the player lists, every stored club loaded with its squad, and a club's average
// and a player's release rewritten.
#include "database/nation_codes.h"
#include "database/record_file.h"
#include "editor/club_editor.h"
#include "fuzz/editor_fuzz_home.h"

#include <cstddef>
#include <cstdint>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EditorFuzzHome home("twkfuzzclub");
    if (size > 65536 || home.dir.empty()) return 0;
    home.Write("spieler", data, size);
    home.Write("verein", data, size);
    ClubEditor editor(nullptr);
    editor.club = new Club();
    editor.BuildPlayerList(-1, 0);
    // Only free players, and those whose record claims a club without naming one.
    for (const ClubPlayerEntry& p : editor.playerList)
        if (p.taken && p.clubId != -1) __builtin_trap();

    char path[600];
    ClubTablePath(path, sizeof path, "verein");
    RecordFile table(RECORD_FILE_VERSION, "TWK Verein");
    int32_t firstId = -1;
    if (table.Open(path, RecordFile::MODE_READ)) {
        for (int i = 0; i < table.Count() && i < 32; i++) {
            if (!editor.LoadRecord(&table, i, 1)) continue;
            if (firstId == -1) firstId = editor.clubId;
            if (editor.squadCount < 0 || editor.squadCount > 99 || editor.rangeIndex > 17 || editor.option > 1 ||
                !IsNationCode(editor.nationCode))
                __builtin_trap();
            std::set<int32_t> ids;
            for (int k = 0; k < editor.squadCount; k++) {
                if (!editor.FindListed(editor.squad[k])) __builtin_trap();
                ids.insert(editor.squad[k]);
            }
            if (int(ids.size()) != editor.squadCount) __builtin_trap();
        }
        table.Close();
    }
    if (firstId != -1) {
        editor.UpdateClubAverage(firstId);
        editor.BuildPlayerList(firstId, 1);
        if (!editor.playerList.empty()) editor.ReleaseFromOldClub(&editor.playerList[0]);
    }
    return 0;
}
