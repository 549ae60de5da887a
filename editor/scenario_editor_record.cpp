// The scenario editor's record and folder: applying a record, saving the folder with its copied tables,
// loading, and the questions before saving and leaving.
#include "editor/scenario_editor.h"

#include "core/language.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "editor/editor_globals.h"
#include "editor/editor_messages.h"
#include "editor/export_files.h"
#include "editor/main_menu.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "platform/file.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/safeguards.h"

namespace {

constexpr size_t PATH_SIZE = 2 * TABLE_PATH_SIZE;
// The record file keeps no ids below 1: a scenario numbered 0 is stored as 1.
int StoredId(int id) { return id < 1 ? 1 : id; }

// One table of the folder: its new contents beside the old file until all of them are complete.
struct FolderTable {
    const char* name;
    const char* header;
    RecordFile file;
    std::string path;
    std::string fresh;   // the new table until it takes the name
    std::string backup;  // the old table while the new ones take their names
    // True only while the old table waits under its backup name, so the rollback knows which files
    // it has to bring back.
    bool hadOld;
    // True once the new table has taken the final name; only then may a failed save delete the
    // file at that path.
    bool placed;

    FolderTable(const char* name, const char* header)
        : name(name), header(header), file(DATA_VERSION, header), hadOld(false), placed(false)
    {
    }
};

}  // namespace

// Fills the page and the editor's arrays from a record. Everything is reset first, since countries
// and slots the record leaves unused are skipped below and would otherwise keep the previous
// scenario's values. The record may be changed on return: when its leagues no longer match the
// current lists, the folder is saved anew and the caller gets the saved state back.
void ScenarioEditor::ApplyRecord(ScenarioRecord* rec)
{
    for (int c = 0; c < SCENARIO_COUNTRIES; c++) {
        shape[c] = 0;
        nation[c] = 0;
        countryOption[c] = 1;
        for (int k = 0; k < COUNTRY_SLOTS; k++) {
            slotLeague[c][k] = -1;
            exchange[c][k] = 0;
            places[c][k] = 0;
            competitionMap[c][k] = -1;
        }
    }
    treeNation = 0;
    currentCountry = 0;
    chosenSlot = 0;
    Window* w = pageWindow;
    // A text that does not end inside its field, or a value outside its bounds, is taken as the default.
    const char* text = CheckedScenarioText(*rec, SF_TEXT);
    const char* name = CheckedScenarioText(*rec, SF_NAME);
    // Without a page window the texts are dropped, but the numeric fields below are still taken
    // from the record.
    if (w) {
        w->SetInputText(SCENARIO_PAGE_TEXT, text ? text : GetText(0));
        w->SetInputText(SCENARIO_PAGE_NAME, name ? name : GetText(0));
    }
    startYear = int32_t(CheckedScenarioValue(*rec, SF_START_YEAR));
    if (w) w->GadgetPrintf(SCENARIO_PAGE_START_YEAR, "%d", startYear);
    for (int k = 0; k < SCENARIO_COMPETITIONS; k++) {
        competitionOff[k] = int32_t(CheckedScenarioValue(*rec, SF_COMPETITION_OFF, 0, 0, k));
        const char* competition = CheckedScenarioText(*rec, SF_COMPETITION_NAME, 0, 0, k);
        if (w) w->SetInputText(SCENARIO_PAGE_COMPETITION + k, competition ? competition : GetText(71 + k));
    }
    for (auto& countryText : countryName) CopyString(countryText, GetText(75));
    int offered[SCENARIO_COMPETITIONS];
    const int offeredCount = OfferedCompetitions(offered);
    int mismatch = 0;
    for (int c = 0; c < SCENARIO_COUNTRIES; c++) {
        const int code = int(CheckedScenarioValue(*rec, SF_NATION, c));
        // A country counts only when it is marked in use and has a nation code; otherwise it keeps
        // the defaults set above.
        if (CheckedScenarioValue(*rec, SF_IN_USE, c) != 1 || code == 0) continue;
        nation[c] = code;
        const char* countryText = CheckedScenarioText(*rec, SF_COUNTRY_NAME, c);
        CopyString(countryName[c], countryText ? countryText : GetText(75));
        cupSwitch[c] = int32_t(CheckedScenarioValue(*rec, SF_CUP_SWITCH, c));
        countryOption[c] = int32_t(CheckedScenarioValue(*rec, SF_OPTION, c));
        shape[c] = int32_t(CheckedScenarioValue(*rec, SF_SHAPE, c));
        // The two sides are indexed differently: places by position among the offered
        // competitions, the record by competition number. With 0 and 3 offered, places[c][1] takes
        // the record's value for competition 3.
        for (int n = 0; n < offeredCount; n++) places[c][n] = int32_t(CheckedScenarioValue(*rec, SF_PLACES, c, 0, offered[n]));
        // The country and its nation are set before BuildLeagueList, because the list of this very
        // country is dereferenced right after it.
        currentCountry = c;
        treeNation = code;
        BuildLeagueList();
        const std::vector<LeagueSlot>& list = *leagueLists[c];
        for (int k = 0; k < COUNTRY_SLOTS; k++) {
            if (CheckedScenarioValue(*rec, SF_SLOT_USED, c, k) != 1) continue;
            const uint32_t id = CheckedScenarioValue(*rec, SF_SLOT_LEAGUE, c, k);
            // A slot keeps the league's position in the country's list, not its id: with ids 10,
            // 20 and 30 in the list, a stored 20 becomes 1. Id 0 matches nothing, so a slot marked
            // used without a league counts as a mismatch.
            int found = -1;
            for (size_t i = 0; i < list.size() && found < 0; i++)
                if (id != 0 && list[i].leagueId == id) found = int(i);
            // The league is gone from the list: the slot stays at -1 and the scenario is marked
            // for saving anew.
            if (found < 0) {
                mismatch = 1;
                continue;
            }
            const char* slotName = CheckedScenarioText(*rec, SF_SLOT_NAME, c, k);
            // A changed name alone does not empty the slot; the league is still found by its id,
            // only the stored name is out of date.
            if (!slotName || strcmp(slotName, list[size_t(found)].name) != 0) mismatch = 1;
            slotLeague[c][k] = found;
            exchange[c][k] = int32_t(CheckedScenarioValue(*rec, SF_SLOT_EXCHANGE, c, k));
        }
    }
    if (!mismatch) return;
    // The folder is brought in line with the leagues as they are now; a viewed scenario stays untouched.
    Save(SCENARIO_TABLE, 1);
    // A completed Save leaves the record it wrote in snapshot, and the caller must go on with that
    // one. In ScenarioMode Save returns at once, so copying the snapshot would replace the record
    // with an earlier state.
    if (!ScenarioMode) *rec = snapshot;
}

// Returns 0 when saving may go on: either no table can be opened in the folder, or the first
// button was chosen. It also sets ScenarioPath from the typed name, and WriteFolder relies on that
// path afterwards.
int ScenarioEditor::ConfirmOverwrite(const char* table)
{
    FormatString(ScenarioPath, sizeof ScenarioPath, "%s%s\\", SCENARIO_FOLDER, InputText(SCENARIO_PAGE_NAME));
    char path[PATH_SIZE];
    TablePath(path, sizeof path, ScenarioPath, table);
    RecordFile file(DATA_VERSION, SCENARIO_TABLE_HEADER);
    if (!file.Open(path, RecordFile::MODE_READ)) return 0;
    file.Close();
    return MessageRequester(GetText(leaving ? 17 : 16), 2, GetText(18), GetText(19));
}

// Checks the name and the filled tiers, settles ScenarioPath, then builds the record from the
// editor's state and has WriteFolder store it. With noQuestion set, an existing folder is
// overwritten without asking. Each early return leaves snapshot as it was, so unsaved changes
// still count as changes.
void ScenarioEditor::Save(const char* table, int noQuestion)
{
    if (ScenarioMode) return;
    // The typed name becomes a folder of "Szenario\": only a plain name is taken, never a path.
    const char* name = InputText(SCENARIO_PAGE_NAME);
    if (!IsPlainFolderName(name)) {
        ShowNameMessage(77, name);
        return;
    }
    // Summed over the countries with leagues: the filled tiers must reach the last such country's tiers.
    int filled = 0, lastTiers = 0, any = 0;
    // With a single country of three tiers, two filled tiers give 2 < 3 and the save is refused. A
    // slot counts as filled only if its position lies inside the country's current list.
    for (int c = 0; c < SCENARIO_COUNTRIES; c++) {
        if (!leagueLists[c]) continue;
        any = 1;
        lastTiers = SHAPE_TIERS[shape[c]];
        for (int k = 0; k < lastTiers; k++)
            if (slotLeague[c][k] >= 0 && slotLeague[c][k] < int(leagueLists[c]->size())) filled++;
    }
    if (any && filled < lastTiers) {
        ShowMessage("%s", GetText(437));
        return;
    }
    if (noQuestion) FormatString(ScenarioPath, sizeof ScenarioPath, "%s%s\\", SCENARIO_FOLDER, name);
    // Only the first button overwrites; closing the question or the quit event saves nothing.
    else if (ConfirmOverwrite(table) != 0) return;
    ScenarioRecord rec;
    BuildRecord(&rec);
    const std::string folder = std::string(HomePath) + "\\" + ScenarioPath;
    const platform::MakeDirResult made = platform::MakeDirectory(folder.c_str());
    // A directory that already exists is the normal case when a scenario is saved again, so only
    // the other results are errors.
    if ((made != platform::MakeDirResult::Created && made != platform::MakeDirResult::AlreadyDirectory) ||
        !WriteFolder(rec)) {
        ShowMessage("%s", GetText(452));
        return;
    }
    Refresh();
    // From here on IsModified compares against what was just written.
    snapshot = rec;
}

// Writes the four tables of the folder as one unit: either all of them take their names or the old
// ones are put back. Leagues named by the record are copied from the tables under TablePrefix,
// followed by their clubs and the clubs' players. Returns 0 on failure. ScenarioPath must be set
// before the call.
int ScenarioEditor::WriteFolder(const ScenarioRecord& rec)
{
    FolderTable targets[4] = {{PLAYER_TABLE, PLAYER_TABLE_HEADER},
                              {CLUB_TABLE, CLUB_TABLE_HEADER},
                              {LEAGUE_TABLE, LEAGUE_TABLE_HEADER},
                              {SCENARIO_TABLE, SCENARIO_TABLE_HEADER}};
    FolderTable& players = targets[0];
    FolderTable& clubs = targets[1];
    FolderTable& leagues = targets[2];
    FolderTable& scenarios = targets[3];
    RecordFile playerSource(DATA_VERSION, PLAYER_TABLE_HEADER), clubSource(DATA_VERSION, CLUB_TABLE_HEADER),
        leagueSource(DATA_VERSION, LEAGUE_TABLE_HEADER);
    RecordFile* sources[3] = {&playerSource, &clubSource, &leagueSource};
    char path[PATH_SIZE];
    // The new tables are written beside the old ones, which stay whole until every new one is complete.
    int ok = 1;
    for (int t = 0; t < 4 && ok; t++) {
        TablePath(path, sizeof path, ScenarioPath, targets[t].name);
        targets[t].path = path;
        targets[t].fresh = targets[t].path + ".new";
        targets[t].backup = targets[t].path + ".old";
        // Clears what an interrupted save may have left under this name.
        platform::RemoveFile(targets[t].fresh.c_str());
        ok = targets[t].file.Open(targets[t].fresh.c_str(), RecordFile::MODE_REWRITE);
        // Only the first three tables have a source to copy from; the scenario table is put
        // together from the old file and the record.
        if (ok && t < 3) {
            TablePath(path, sizeof path, TablePrefix, targets[t].name);
            ok = sources[t]->Open(path, RecordFile::MODE_READ);
        }
    }
    // A club in two leagues and a player in two squads are copied once.
    std::set<uint32_t> leaguesCopied, clubsCopied, playersCopied;
    std::vector<uint8_t> bytes;
    for (int c = 0; c < SCENARIO_COUNTRIES && ok; c++) {
        const CountryBlock& block = rec.countries[c];
        if (block.inUse != 1) continue;
        for (int k = 0; k < COUNTRY_SLOTS && ok; k++) {
            const LeagueSlot& slot = block.slots[k];
            // The insert reports false for an id already in the set, which makes this both the
            // test and the mark. An id is marked before it is read, so a record that cannot be
            // read is not tried again.
            if (slot.used != 1 || !leaguesCopied.insert(slot.leagueId).second) continue;
            LeagueRecord league;
            // A league that is missing or does not decode is left out and the save goes on; only a
            // failed write stops it. Clubs and players are handled the same way.
            if (!ReadRecordById(leagueSource, int(slot.leagueId), &bytes) ||
                !ReadLeagueRecord(bytes.data(), bytes.size(), &league))
                continue;
            // The append must come before the inner loop, because the club and player reads reuse
            // the same buffer; the loop itself runs on the decoded league. The size follows from
            // the club count, so bytes behind the record's end are not copied.
            ok = leagues.file.AppendRecord(int(slot.leagueId), bytes.data(), uint32_t(LeagueRecordSize(league.clubCount)));
            for (uint32_t i = 0; i < league.clubCount && ok; i++) {
                const uint32_t clubId = league.clubs[i].clubId;
                if (!clubsCopied.insert(clubId).second) continue;
                ClubRecord club;
                if (!ReadRecordById(clubSource, int(clubId), &bytes) ||
                    !ReadClubRecord(bytes.data(), bytes.size(), &club))
                    continue;
                ok = clubs.file.AppendRecord(int(clubId), bytes.data(), uint32_t(ClubRecordSize(club.squadCount)));
                for (uint32_t p = 0; p < club.squadCount && ok; p++) {
                    const uint32_t playerId = club.squad[p].playerId;
                    if (!playersCopied.insert(playerId).second) continue;
                    PlayerRecord player;
                    if (!ReadRecordById(playerSource, int(playerId), &bytes) ||
                        !ReadPlayerRecord(bytes.data(), bytes.size(), &player))
                        continue;
                    ok = players.file.AppendRecord(int(playerId), bytes.data(), uint32_t(PLAYER_RECORD_SIZE));
                }
            }
        }
    }
    // The sources are closed before the renaming below, which could otherwise meet an open file if
    // TablePrefix names this same folder.
    for (RecordFile* source : sources) source->Close();
    // The folder's other scenarios stay; the record of this one's id is replaced.
    const int id = StoredId(scenarioId);
    RecordFile old(DATA_VERSION, SCENARIO_TABLE_HEADER);
    // If no old table can be opened, the new one holds just this scenario.
    if (ok && old.Open(scenarios.path.c_str(), RecordFile::MODE_READ)) {
        for (int i = 0; i < old.Count() && ok; i++) {
            const RecordIndexEntry* e = old.Entry(i);
            if (e->id == id) continue;
            // A record that cannot be carried over fails the whole save, so another scenario is
            // not silently lost from the folder.
            ok = ReadRecordAt(old, i, &bytes, nullptr) && scenarios.file.AppendRecord(e->id, bytes.data(), e->size);
        }
        old.Close();
    }
    ByteWriter record;
    WriteScenarioRecord(rec, record);
    if (ok) ok = scenarios.file.AppendRecord(id, record.Bytes().data(), uint32_t(record.Size()));
    // All four files are closed even after an error, so that they can be renamed or removed. A
    // failing close counts as a failed write.
    for (FolderTable& t : targets)
        if (!t.file.Close()) ok = 0;
    // Every new table complete: the old ones step aside, the new ones take their names.
    for (FolderTable& t : targets) {
        t.hadOld = ok && platform::FileExists(t.path.c_str());
        if (t.hadOld && !platform::RenameFile(t.path.c_str(), t.backup.c_str())) {
            // The old file still has its own name here, so the rollback must leave it alone. With
            // ok at 0 the remaining tables are not moved.
            t.hadOld = false;
            ok = 0;
        }
    }
    for (FolderTable& t : targets) {
        if (ok && !platform::RenameFile(t.fresh.c_str(), t.path.c_str())) ok = 0;
        else if (ok) t.placed = true;
    }
    // If the third rename fails, the first two new tables are deleted and every old table gets its
    // name back. The new file has to go first to free the name. After success only the backups are
    // removed.
    for (FolderTable& t : targets) {
        if (!ok && t.placed) platform::RemoveFile(t.path.c_str());
        if (!ok && t.hadOld) platform::RenameFile(t.backup.c_str(), t.path.c_str());
        else if (t.hadOld) platform::RemoveFile(t.backup.c_str());
        platform::RemoveFile(t.fresh.c_str());
    }
    return ok;
}

// Reads the first record of the table under TablePrefix and makes it the current scenario. Returns
// 0 with the editor's state unchanged if the table cannot be opened, is empty or its record does
// not decode.
int ScenarioEditor::Load(const char* table, int)
{
    // The chooser of the load button is not offered: the page hides that button. Record 0 is read.
    char path[PATH_SIZE];
    TablePath(path, sizeof path, TablePrefix, table);
    RecordFile file(DATA_VERSION, SCENARIO_TABLE_HEADER);
    if (!file.Open(path, RecordFile::MODE_READ) || file.Count() < 1) return 0;
    std::vector<uint8_t> bytes(SCENARIO_RECORD_SIZE);
    const int id = file.Entry(0)->id;
    const int read = file.SeekIndex(0) && file.Read(bytes.data(), uint32_t(bytes.size()));
    file.Close();
    ScenarioRecord rec;
    if (!read || !ReadScenarioRecord(bytes.data(), bytes.size(), &rec)) return 0;
    // Set before ApplyRecord, which may save the folder and stores the record under this id.
    scenarioId = id;
    ApplyRecord(&rec);
    // Taken after ApplyRecord, since that call may have replaced the record with the saved one.
    snapshot = rec;
    if (pageWindow) pageWindow->GadgetPrintf(SCENARIO_PAGE_DATE, "%02d.%02d.%d", rec.day, rec.month, rec.year);
    Refresh();
    loaded = 1;
    return 1;
}

// Offers to save changes and returns whether there were any, as found before saving; a declined
// question therefore still returns 1. A scenario not yet in the table is asked about first, and a
// nonzero flag skips it altogether. A stored one goes straight to Save, which asks its own
// overwrite question.
int ScenarioEditor::AskSave(int flag)
{
    // Makes ConfirmOverwrite show its other question text; it has to be reset before returning, or
    // later saves would show it too.
    leaving = 1;
    char path[PATH_SIZE];
    TablePath(path, sizeof path, TablePrefix, SCENARIO_TABLE);
    RecordFile file(DATA_VERSION, SCENARIO_TABLE_HEADER);
    const int stored = file.Open(path, RecordFile::MODE_READ) && file.HasId(scenarioId);
    file.Close();
    int modified = IsModified();
    if (!stored) {
        if (modified && !flag && AskQuestion("%s", GetText(41))) Save(SCENARIO_TABLE, 0);
    } else if (modified) {
        Save(SCENARIO_TABLE, 0);
    }
    leaving = 0;
    return modified;
}

// Builds a record from the current state and compares it with the snapshot in written form, so
// padding bytes in the structures cannot pass for a change.
int ScenarioEditor::IsModified()
{
    ScenarioRecord now;
    BuildRecord(&now);
    ByteWriter a, b;
    WriteScenarioRecord(now, a);
    WriteScenarioRecord(snapshot, b);
    return a.Bytes() != b.Bytes();
}
