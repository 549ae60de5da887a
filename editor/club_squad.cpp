// The club editor's squad: the player list it is built from, the squad rows, adding, taking and
// removing players, the players' club ids, the club chooser and the clubs' average strength.
#include "core/language.h"
#include "core/strings.h"
#include "database/nation_codes.h"
#include "database/player_record.h"
#include "database/position_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/club_editor.h"
#include "editor/editor_globals.h"
#include "editor/export_files.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "editor/focus_chain.h"
#include "editor/player_editor.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "platform/file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Offsets of the player record's fields the squad writes.
constexpr size_t STORED_HAS_CLUB = 134;
constexpr size_t STORED_CLUB_ID = 138;
constexpr size_t STORED_STRENGTH = 274;
// This offset and the next belong to the head of a club record, not to the player record.
constexpr size_t CLUB_COUNT = 202;
constexpr size_t CLUB_AVERAGE = 206;
// The player list orders by this much of a name.
constexpr int LIST_NAME_CHARS = 18;

// A name to sort by and the number that travels with it: SortPlayerList stores a list index there,
// SortSquad a player id.
struct SortEntry {
    int32_t index;
    char name[30];
};

// Reads four bytes with the lowest first: 16, 2, 0, 0 give 528. The position is not checked, so
// callers test the record's size beforehand.
uint32_t GetU32(const std::vector<uint8_t>& raw, size_t at)
{
    return uint32_t(raw[at]) | uint32_t(raw[at + 1]) << 8 | uint32_t(raw[at + 2]) << 16 | uint32_t(raw[at + 3]) << 24;
}

// The counterpart of GetU32. It overwrites four bytes that must already exist and does not
// lengthen the record.
void PutU32(std::vector<uint8_t>& raw, size_t at, uint32_t v)
{
    for (int b = 0; b < 4; b++) raw[at + size_t(b)] = uint8_t(v >> (8 * b));
}

// The squad entries a stored club really holds: its count, but never past the record's end.
uint32_t StoredEntries(const std::vector<uint8_t>& raw)
{
    // Without this test the subtraction below would wrap for a record shorter than its head.
    if (raw.size() < CLUB_HEAD_SIZE) return 0;
    // The division drops a partial entry at the end. A count of 30 with room for 25 whole entries
    // gives 25.
    return std::min<uint32_t>(GetU32(raw, CLUB_COUNT), uint32_t((raw.size() - CLUB_HEAD_SIZE) / SQUAD_ENTRY_SIZE));
}

// The player id stands at the start of an entry. The number must be below StoredEntries, which
// keeps the read inside the record.
uint32_t EntryId(const std::vector<uint8_t>& raw, uint32_t e) { return GetU32(raw, CLUB_HEAD_SIZE + SQUAD_ENTRY_SIZE * e); }

// The stored club of the id, read whole; 0 when the table or the club cannot be had.
int ReadClub(const char* path, int32_t id, std::vector<uint8_t>* raw)
{
    RecordFile table(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    if (!table.Open(path, RecordFile::MODE_READ)) return 0;
    // A record shorter than the head counts as not found, so callers can use the head's offsets
    // without a test of their own.
    const int ok = ReadRecordById(table, id, raw) && raw->size() >= CLUB_HEAD_SIZE;
    table.Close();
    return ok;
}

void PlayerTablePath(char* out, size_t size) { ClubTablePath(out, size, PLAYER_TABLE); }

// Only the two club fields of the player's record change; every other byte stays.
int WritePlayerClub(int32_t playerId, int flag, int32_t clubId)
{
    // The record is first read and compared, and the table is opened for writing only when the
    // fields differ. Returns 1 when the record holds the wanted values or the player is gone, 0
    // when a read or write fails.
    char path[600];
    PlayerTablePath(path, sizeof path);
    RecordFile table(RECORD_FILE_VERSION, PLAYER_TABLE_HEADER);
    if (!table.Open(path, RecordFile::MODE_READ)) return 0;
    const int i = table.IndexOfId(playerId);
    std::vector<uint8_t> raw;
    const int read = i >= 0 && ReadRecordAt(table, i, &raw, nullptr) && raw.size() >= PLAYER_RECORD_SIZE;
    table.Close();
    // A player no longer in the table is passed over.
    if (i < 0) return 1;
    if (!read) return 0;
    const uint32_t has = flag ? 1u : 0u;
    // A player without a club stores -1 as his club id, whatever id the caller passed.
    const int32_t club = flag ? clubId : -1;
    if (GetU32(raw, STORED_HAS_CLUB) == has && int32_t(GetU32(raw, STORED_CLUB_ID)) == club) return 1;
    PutU32(raw, STORED_HAS_CLUB, has);
    PutU32(raw, STORED_CLUB_ID, uint32_t(club));
    if (!table.Open(path, RecordFile::MODE_UPDATE)) return 0;
    // The record goes back at its old index with the length it was read with, so bytes beyond the
    // known fields are kept too.
    const int written = table.WriteAt(i, raw.data(), uint32_t(raw.size()));
    // Close comes first in the condition so that the table is closed even after a failed write.
    return table.Close() && written;
}

bool Contains(const int32_t* ids, int count, int32_t id)
{
    for (int i = 0; i < count; i++)
        if (ids[i] == id) return true;
    return false;
}

int SelectedRow(Window* w, int first, int count)
{
    for (int r = 0; r < count; r++)
        if (w->IsTextButtonSelected(first + r)) return r;
    return -1;
}

// Takes a filter's pop-up choice: the toggle on, the code and its caption; 0 when it was taken already.
int TakeFilterChoice(Window* w, int toggle, int popup, int code, const char* caption, int32_t* filter, int32_t* current)
{
    // The same code with the toggle off still counts as a new choice, because it switches the
    // filter on. Callers rebuild their list only on a 1.
    if (code == *current && w->IsTextButtonSelected(toggle)) return 0;
    w->SetTextButtonState(toggle, 1);
    *filter = 1;
    *current = code;
    w->SetTextButtonText(popup, caption);
    return 1;
}

void DeselectRows(Window* w)
{
    for (int r = 0; r < LIST_ROWS; r++) w->SetTextButtonState(LIST_ROW_FIRST + r, 0);
}

// A code that is no nation shows the default nation's name.
const char* NationName(int code) { return GetText(NationTextNumber(IsNationCode(code) ? code : DEFAULT_NATION_CODE)); }

// The nation pop-up's choice of the sorted position as a filter's choice.
int TakeNationChoice(Window* w, int item, int toggle, int32_t* filter, int32_t* current)
{
    const int nation = NationFromSortedPosition(item);
    const int code = nation + FIRST_NATION_CODE;
    // A negative number means that the position has no nation; the && then stops before the
    // filter, the toggle or the caption is touched.
    return nation >= 0 && TakeFilterChoice(w, toggle, LIST_NATION_POPUP, code, NationName(code), filter, current);
}

const char* PositionName(int code)
{
    const int index = PositionToListIndex(uint32_t(code));
    // A code that is not in the list shows the first position text.
    return PositionTexts[index < 0 ? 0 : index];
}

}  // namespace

int ReadHeldClub(const std::vector<uint8_t>& raw, ClubRecord* out)
{
    *out = ClubRecord{};
    if (raw.size() < CLUB_HEAD_SIZE) return 0;
    // The count is corrected in a copy, so the caller's bytes stay as they were read. A stored
    // count of 120 is read as MAX_SQUAD even when all 120 entries are there.
    std::vector<uint8_t> copy(raw);
    PutU32(copy, CLUB_COUNT, std::min(StoredEntries(raw), uint32_t(MAX_SQUAD)));
    return ReadClubRecord(copy.data(), copy.size(), out);
}

// Deletes the old record and appends the new one. A club that is not in the table is simply
// appended, and a failed delete prevents the append, so the id is not stored twice. A record index
// noted before the call may no longer name this club, so callers should hold on to the id.
int RewriteClub(const char* path, int32_t id, const std::vector<uint8_t>& raw)
{
    RecordFile table(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    if (!table.Open(path, RecordFile::MODE_REWRITE)) return 0;
    const int i = table.IndexOfId(id);
    int ok = i < 0 || table.Delete(i);
    ok = ok && table.AppendRecord(id, raw.data(), uint32_t(raw.size()));
    return table.Close() && ok;
}

int CompareSquadEntries(const void* a, const void* b)
{
    const auto* x = static_cast<const SortEntry*>(a);
    const auto* y = static_cast<const SortEntry*>(b);
    // The stored name may fill all its 30 bytes, so it is copied into 31 to leave room for the end
    // mark.
    char nx[31], ny[31];
    CopyTextField(nx, sizeof nx, x->name, sizeof x->name);
    CopyTextField(ny, sizeof ny, y->name, sizeof y->name);
    return CompareNoCase(nx, ny);
}

// Order of the club chooser for qsort: by name, with upper and lower case alike.
int CompareClubChooserEntries(const void* a, const void* b)
{
    const auto* x = static_cast<const ClubChooserEntry*>(a);
    const auto* y = static_cast<const ClubChooserEntry*>(b);
    return CompareNoCase(x->name, y->name);
}

// The pointer leads into playerList and is void once the list is rebuilt, filtered or sorted. Code
// that crosses such a step keeps the player id and searches again.
ClubPlayerEntry* ClubEditor::FindListed(int32_t playerId)
{
    for (ClubPlayerEntry& e : playerList)
        if (e.playerId == playerId) return &e;
    return nullptr;
}

// Lists the players without a club together with those of the given club; with onlyWithClub set,
// the club's players alone. For club 7, a free player is listed unless onlyWithClub is set, and a
// player of club 9 is not listed. The old list is dropped first, so a table that cannot be opened
// leaves it empty.
void ClubEditor::BuildPlayerList(int32_t id, int onlyWithClub)
{
    playerList.clear();
    char path[600];
    PlayerTablePath(path, sizeof path);
    RecordFile table(RECORD_FILE_VERSION, PLAYER_TABLE_HEADER);
    if (!table.Open(path, RecordFile::MODE_READ)) return;
    playerList.reserve(size_t(table.Count()));
    uint8_t bytes[PLAYER_RECORD_SIZE];
    for (int i = 0; i < table.Count(); i++) {
        const RecordIndexEntry* entry = table.Entry(i);
        // A record that is too short or cannot be read is passed over, and the rest of the table
        // is still listed.
        if (entry->size < PLAYER_RECORD_SIZE || !table.SeekIndex(i) || !table.Read(bytes, PLAYER_RECORD_SIZE)) continue;
        PlayerRecord rec;
        if (!ReadPlayerRecord(bytes, sizeof bytes, &rec)) continue;
        if (rec.hasClub && rec.clubId != id) continue;
        if (onlyWithClub && !rec.hasClub) continue;
        // The list position is a placeholder until SortPlayerList numbers the entries. A player
        // with a club starts as taken, so the chooser offers the free ones.
        playerList.push_back(ClubPlayerEntry{0, entry->id, i, rec.hasClub ? 1 : 0, rec.clubId,
                                             int32_t(rec.listedPosition), Player()});
        DecodePlayerRecord(&playerList.back().player, &rec);
    }
    table.Close();
    SortPlayerList();
}

void ClubEditor::SortPlayerList()
{
    // qsort moves raw bytes, so it gets small entries of index and name. The players themselves
    // are then moved once, in the order found.
    std::vector<SortEntry> order(playerList.size());
    for (size_t i = 0; i < playerList.size(); i++) {
        order[i].index = int32_t(i);
        memset(order[i].name, 0, sizeof order[i].name);
        // Names that agree in their first 18 characters count as equal here, and qsort promises no
        // order between them.
        CopyTextField(order[i].name, LIST_NAME_CHARS + 1, playerList[i].player.name, sizeof playerList[i].player.name);
    }
    if (!order.empty()) qsort(order.data(), order.size(), sizeof(SortEntry), CompareSquadEntries);
    std::vector<ClubPlayerEntry> sorted;
    sorted.reserve(playerList.size());
    for (const SortEntry& e : order) sorted.push_back(std::move(playerList[size_t(e.index)]));
    playerList = std::move(sorted);
    // From here on listPosition equals the index in playerList. FillPlayerRows relies on that when
    // it notes positions and later uses them as indexes.
    for (size_t i = 0; i < playerList.size(); i++) playerList[i].listPosition = int32_t(i);
}

void ClubEditor::SortSquad()
{
    // By position code, then by name; players alike in both keep their order.
    std::vector<std::pair<int32_t, SortEntry>> order;
    for (int i = 0; i < squadCount; i++) {
        // The index field carries the player id here, so the sorted entries can be written
        // straight back into the squad.
        SortEntry e{squad[i], {}};
        const ClubPlayerEntry* p = FindListed(squad[i]);
        if (p) CopyTextField(e.name, p->player.name);
        // A player missing from the list sorts with position code 0 and an empty name; he keeps a
        // place in the squad.
        order.push_back({p ? p->player.positionCode : 0, e});
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : CompareSquadEntries(&a.second, &b.second) < 0;
    });
    for (int i = 0; i < squadCount; i++) squad[i] = order[size_t(i)].second.index;
}

int ClubEditor::ScrollValue()
{
    Window* w = Page();
    if (!w) return 0;
    // The slider is held to the squad's present size, which may have shrunk since it was set. With
    // 20 players the range is 0 to 5, with 15 or fewer it is just 0.
    return std::clamp(w->GetSliderPos(CLUB_SQUAD_SCROLL, 0), 0, std::max(0, squadCount - SQUAD_ROWS));
}

void ClubEditor::ShowSquadRows()
{
    Window* w = Page();
    if (!w) return;
    const int scroll = ScrollValue();
    // The first gadget of each column; row r of a column is that id plus r.
    static const int kColumns[8] = {CLUB_ROW_MARK,     CLUB_ROW_POSITION, CLUB_ROW_NAME,     CLUB_ROW_RATING_A,
                                    CLUB_ROW_RATING_B, CLUB_ROW_RATING_C, CLUB_ROW_RATING_D, CLUB_ROW_STRENGTH};
    for (int r = 0; r < SQUAD_ROWS; r++) {
        const int k = scroll + r;
        if (k >= squadCount) {
            for (int c : kColumns) w->HideGadget(c + r);
            continue;
        }
        for (int c : kColumns) w->ShowGadget(c + r);
        const ClubPlayerEntry* p = FindListed(squad[k]);
        // A squad member who is not in the player list keeps his row, but its texts are emptied so
        // that no other player's values remain there.
        if (!p) {
            for (int c : kColumns) w->GadgetPrintf(c + r, "%s", "");
            continue;
        }
        const int index = PositionToListIndex(uint32_t(p->listedPosition));
        w->SetTextButtonText(CLUB_ROW_MARK + r, std::to_string(p->player.valueField).c_str());
        w->GadgetPrintf(CLUB_ROW_POSITION + r, "%s", index < 0 ? "" : SquadPositionTexts[index]);
        w->SetPlainText(CLUB_ROW_NAME + r, p->player.name);
        w->GadgetPrintf(CLUB_ROW_RATING_A + r, "%d", p->player.GetRatingA());
        w->GadgetPrintf(CLUB_ROW_RATING_B + r, "%d", p->player.GetRatingB());
        w->GadgetPrintf(CLUB_ROW_RATING_C + r, "%d", p->player.GetRatingC());
        w->GadgetPrintf(CLUB_ROW_RATING_D + r, "%d", p->player.GetRatingD());
        w->GadgetPrintf(CLUB_ROW_STRENGTH + r, "%d", p->player.GetStrength());
    }
    // The scroll gadgets appear only when the squad has more players than the page has rows.
    if (squadCount > SQUAD_ROWS) w->ShowGadgets(3, CLUB_SQUAD_UP, CLUB_SQUAD_DOWN, CLUB_SQUAD_SCROLL);
    else w->HideGadgets(3, CLUB_SQUAD_UP, CLUB_SQUAD_DOWN, CLUB_SQUAD_SCROLL);

    static const int kAverages[5] = {CLUB_AVERAGE_A, CLUB_AVERAGE_B, CLUB_AVERAGE_C, CLUB_AVERAGE_D,
                                     CLUB_AVERAGE_STRENGTH};
    // Returns before the averages below, which would divide by zero.
    if (squadCount == 0) {
        for (int id : kAverages) w->GadgetPrintf(id, "%s", "0");
        return;
    }
    int64_t sums[5] = {};
    for (int k = 0; k < squadCount; k++) {
        const ClubPlayerEntry* p = FindListed(squad[k]);
        if (!p) continue;
        sums[0] += p->player.GetRatingA();
        sums[1] += p->player.GetRatingB();
        sums[2] += p->player.GetRatingC();
        sums[3] += p->player.GetRatingD();
        sums[4] += p->player.GetStrength();
    }
    // The division drops the fraction: strengths of 70, 75 and 81 add up to 226 and show 75.
    for (int i = 0; i < 5; i++) w->GadgetPrintf(kAverages[i], "%d", int(sums[i] / squadCount));
    averageStrength = int32_t(sums[4] / squadCount);
}

// Marks are kept by squad place and not by row, so after a scroll the buttons take the state of
// the players now shown. The bound keeps the index inside rowMarksSquad, which has MAX_SQUAD + 1
// places.
void ClubEditor::RefreshRowMarks()
{
    Window* w = Page();
    if (!w) return;
    const int scroll = ScrollValue();
    for (int r = 0; r < SQUAD_ROWS; r++) {
        const int k = scroll + r;
        w->SetTextButtonState(CLUB_ROW_MARK + r, k <= MAX_SQUAD && rowMarksSquad[k]);
    }
}

// Turns the entries of a stored club into the squad's player ids. It searches playerList, so the
// list has to be built for this club first. An entry without a match is left out, and the squad
// can end up shorter than the record.
void ClubEditor::BuildSquadFromRecord(const ClubRecord& record, int matchIds)
{
    squadCount = 0;
    // -1 marks an empty place; a loop such as the one in RestoreRemovedPlayers stops at the first
    // one.
    std::fill(std::begin(squad), std::end(squad), -1);
    char path[600];
    PlayerTablePath(path, sizeof path);
    RecordFile players(RECORD_FILE_VERSION, PLAYER_TABLE_HEADER);
    const int open = players.Open(path, RecordFile::MODE_READ);
    for (uint32_t e = 0; e < record.squadCount && squadCount < MAX_SQUAD; e++) {
        const SquadEntry& entry = record.squad[e];
        const int32_t id = int32_t(entry.playerId);
        ClubPlayerEntry* found = nullptr;
        // Name and id first, then the id alone; no listed player is taken twice.
        for (ClubPlayerEntry& p : playerList) {
            if (Contains(squad, squadCount, p.playerId)) continue;
            // Without matchIds the name alone is enough, so an entry finds its player even when
            // his id differs.
            if (TextFieldEquals(entry.name, sizeof entry.name, p.player.name) && (!matchIds || p.playerId == id)) {
                found = &p;
                break;
            }
        }
        // Reached when no free match was found by name, for instance after the player was renamed.
        // The id must then be in the player table and in the list.
        if (!found && open && players.HasId(id)) {
            ClubPlayerEntry* p = FindListed(id);
            if (p && !Contains(squad, squadCount, id)) found = p;
        }
        if (!found) continue;
        // Marks him as not on offer, and the id goes into the next free place, so the squad has no
        // gaps.
        found->taken = 1;
        squad[squadCount++] = found->playerId;
    }
    players.Close();
}

// Takes the player out of the squad on the page; his stored record is the caller's business.
// Removing 9 from 4, 9, 12 leaves 4, 12 and then -1.
void ClubEditor::RemoveFromSquad(int32_t playerId)
{
    int at = -1;
    for (int i = 0; i < squadCount; i++)
        if (squad[i] == playerId) at = i;
    if (at < 0) return;
    for (int i = at; i < squadCount - 1; i++) squad[i] = squad[i + 1];
    squadCount--;
    // The freed places go back to -1, so no id stands beyond the count.
    for (int i = squadCount; i <= MAX_SQUAD; i++) squad[i] = -1;
    // currentSquad has to follow, because RestoreRemovedPlayers compares it with savedSquad to
    // find who was removed.
    std::copy(std::begin(squad), std::end(squad), currentSquad);
    if (Window* w = Page()) w->SetSliderPos(CLUB_SQUAD_SCROLL, 0, 0);
    Refresh();
    squadChanged = 1;
}

// Fills the squad from the ids in their given order and sets the taken marks to match. Ids that
// are no longer listed, repeated ids and those beyond MAX_SQUAD are dropped.
void ClubEditor::RestoreSquad(const std::vector<int32_t>& ids)
{
    squadCount = 0;
    std::fill(std::begin(squad), std::end(squad), -1);
    for (ClubPlayerEntry& p : playerList) p.taken = 0;
    for (int32_t id : ids) {
        ClubPlayerEntry* p = FindListed(id);
        if (!p || squadCount >= MAX_SQUAD || Contains(squad, squadCount, id)) continue;
        p->taken = 1;
        squad[squadCount++] = id;
    }
}

void ClubEditor::ResolveSquad()
{
    // RestoreSquad empties the squad before it fills it, so it needs its own copy of the ids.
    const std::vector<int32_t> ids(squad, squad + squadCount);
    BuildPlayerList(listedClubId, 0);
    RestoreSquad(ids);
    Refresh();
}

int ClubEditor::SetPlayerClub(const ClubPlayerEntry* player, int flag)
{
    // The club is the one being edited. With flag 0 the id plays no part, since the record then
    // gets -1.
    return player ? WritePlayerClub(player->playerId, flag, clubId) : 0;
}

void ClubEditor::RestoreRemovedPlayers()
{
    if (clubId == NO_CLUB_ID) return;
    // Compares the squad at the last save with the present one: with 4, 9, 12 saved and 4, 12
    // left, player 9 gets the club id back. Players in both are not written.
    for (int i = 0; i <= MAX_SQUAD && savedSquad[i] != -1; i++)
        if (!Contains(currentSquad, MAX_SQUAD, savedSquad[i])) WritePlayerClub(savedSquad[i], 1, clubId);
}

// Works from the stored tables and not from the squad on the page, so the club's record and its
// players must be written before the call. The club's record moves to the end of its table.
void ClubEditor::UpdateClubAverage(int32_t id)
{
    char path[600];
    ClubTablePath(path, sizeof path, CLUB_TABLE);
    std::vector<uint8_t> raw;
    if (!ReadClub(path, id, &raw)) return;
    const uint32_t count = StoredEntries(raw);
    char playerPath[600];
    PlayerTablePath(playerPath, sizeof playerPath);
    RecordFile players(RECORD_FILE_VERSION, PLAYER_TABLE_HEADER);
    uint64_t sum = 0;
    if (players.Open(playerPath, RecordFile::MODE_READ)) {
        for (uint32_t e = 0; e < count; e++) {
            std::vector<uint8_t> player;
            if (ReadRecordById(players, int(EntryId(raw, e)), &player) && player.size() >= PLAYER_RECORD_SIZE)
                sum += GetU32(player, STORED_STRENGTH);
        }
        players.Close();
    }
    // A club without players gets 0, which also avoids a division by zero.
    const uint32_t average = count ? uint32_t(sum / count) : 0;
    // The average takes two bytes, the low one first: 75 is stored as 75 and 0.
    raw[CLUB_AVERAGE] = uint8_t(average);
    raw[CLUB_AVERAGE + 1] = uint8_t(average >> 8);
    RewriteClub(path, id, raw);
}

// Removes the player from the stored squad of his old club and then clears the club in his own
// record. When the old club can no longer be read, his record is cleared all the same. The club's
// average is not recalculated here; TakePlayers does that once, after the last player.
void ClubEditor::ReleaseFromOldClub(const ClubPlayerEntry* player)
{
    if (!player || player->clubId == -1) return;
    char path[600];
    ClubTablePath(path, sizeof path, CLUB_TABLE);
    std::vector<uint8_t> raw;
    if (ReadClub(path, player->clubId, &raw)) {
        const uint32_t count = StoredEntries(raw);
        // The new record starts as a copy of the head and receives the remaining entries byte for
        // byte, so nothing in them is decoded and encoded again.
        std::vector<uint8_t> kept(raw.begin(), raw.begin() + CLUB_HEAD_SIZE);
        uint32_t left = 0;
        for (uint32_t e = 0; e < count; e++) {
            if (int32_t(EntryId(raw, e)) == player->playerId) continue;
            const auto from = raw.begin() + long(CLUB_HEAD_SIZE + SQUAD_ENTRY_SIZE * e);
            kept.insert(kept.end(), from, from + long(SQUAD_ENTRY_SIZE));
            left++;
        }
        // The count in the copied head is still the old one and must match the entries kept.
        PutU32(kept, CLUB_COUNT, left);
        RewriteClub(path, player->clubId, kept);
    }
    WritePlayerClub(player->playerId, 0, -1);
}

// Clears the club of the players in a stored club's squad. It reads the squad from the club's
// record, so it must run before that record is deleted. The players are looked up in playerList,
// which must have been built for this club; those not listed are left alone.
void ClubEditor::FreeClubPlayers(int32_t recordIndex)
{
    RecordFile table(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    if (!table.Open(chooserPath, RecordFile::MODE_READ)) return;
    std::vector<uint8_t> raw;
    const int read = ReadRecordAt(table, recordIndex, &raw, nullptr);
    // Closed before the players are written, because the entries needed are already in memory.
    table.Close();
    if (!read) return;
    const uint32_t count = StoredEntries(raw);
    for (uint32_t e = 0; e < count; e++)
        if (const ClubPlayerEntry* p = FindListed(int32_t(EntryId(raw, e)))) SetPlayerClub(p, 0);
}

void ClubEditor::FillPlayerRows(Window* w)
{
    rowEntries.clear();
    for (const ClubPlayerEntry& p : playerList)
        if (!p.taken) rowEntries.push_back(p.listPosition);
    const int count = int(rowEntries.size());
    // Resizing keeps the marks already set and gives -1 to new places only, so a scroll, which
    // also comes through here, does not lose the selection.
    rowMarks.resize(size_t(count), -1);
    chosenIds.resize(size_t(count), -1);
    FillListRows(w, count, [this](int k) { return playerList[size_t(rowEntries[size_t(k)])].player.name; });
}

void ClubEditor::FilterPlayerList(Window* w, int nationFlag, int positionFlag)
{
    // Starts again from the table, because an earlier filter removed players from the list for
    // good.
    BuildPlayerList(listedClubId, takingPlayers);
    if (takingPlayers)
        for (ClubPlayerEntry& p : playerList) p.taken = 0;
    std::vector<ClubPlayerEntry> kept;
    for (ClubPlayerEntry& p : playerList) {
        if (nationFlag && (p.taken || p.player.nationCode != listNationCode)) continue;
        if (positionFlag && (p.taken || p.listedPosition != listPositionCode)) continue;
        kept.push_back(std::move(p));
    }
    playerList = std::move(kept);
    // Removing entries broke the rule that listPosition is the index, so the list is numbered
    // again.
    for (size_t i = 0; i < playerList.size(); i++) playerList[i].listPosition = int32_t(i);
    // Marks refer to lines of the list before the filter and are dropped, so a change of filter
    // clears the selection.
    rowMarks.assign(playerList.size(), -1);
    chosenIds.assign(playerList.size(), -1);
    FillPlayerRows(w);
}

// Runs the player chooser and appends the chosen players to the squad. With takingPlayers set it
// offers the players of listedClubId's club, otherwise those without a club. For TakePlayers a 0
// means that nothing was taken and the old squad must come back; in the plain mode a cancelled
// chooser still returns 1 after adding no one.
int ClubEditor::AddPlayers()
{
    markedRow = -1;
    if (squadCount >= MAX_SQUAD) {
        ShowMessage("%s", GetText(6));
        return 1;
    }
    BuildPlayerList(listedClubId, takingPlayers);
    if (takingPlayers) {
        for (ClubPlayerEntry& p : playerList) p.taken = 0;
    } else if (std::none_of(playerList.begin(), playerList.end(), [](const ClubPlayerEntry& p) { return !p.taken; })) {
        ShowMessage("%s", GetText(42));
        return 0;
    }
    rowEntries.clear();
    rowMarks.assign(playerList.size(), -1);
    chosenIds.assign(playerList.size(), -1);
    int id = -1;
    Window* w = CreatePlayerListWindow(menu, &id);
    if (!w) return 0;
    // The window points to this local owner, which therefore has to live until DeleteWindow below.
    ListDialogOwner owner{this, LIST_KIND_CLUB_SQUAD};
    w->userData = &owner;
    w->SetButtonRepeat(LIST_UP);
    w->SetButtonRepeat(LIST_DOWN);
    w->SetSliderWheel(LIST_SCROLL, 1);
    if (takingPlayers) w->GadgetPrintf(LIST_TITLE, "%s", GetText(82));
    w->SetTextButtonState(LIST_POSITION_FILTER, listPositionFilter);
    w->SetTextButtonState(LIST_NATION_FILTER, listNationFilter);
    w->SetTextButtonText(LIST_NATION_POPUP, NationName(listNationCode));
    w->SetTextButtonText(LIST_POSITION_POPUP, PositionName(listPositionCode));
    w->HideGadget(LIST_ACTION);
    FillPlayerRows(w);
    menu->ShowWindow(id);
    FilterPlayerList(w, listNationFilter, listPositionFilter);
    RunModal(menu, w, &done);
    done = 0;
    menu->DeleteWindow(w);
    // Cancelling leaves markedRow at -1, as does changing a filter; the caller then restores the
    // squad.
    if (takingPlayers && markedRow == -1) {
        rowEntries.clear();
        rowMarks.clear();
        chosenIds.clear();
        return 0;
    }
    // Player ids are carried over instead of list positions, because the next line replaces the
    // filtered list with the full one.
    const std::vector<int32_t> chosen = chosenIds;
    BuildPlayerList(listedClubId, takingPlayers);
    for (int32_t playerId : chosen) {
        // Lines without a choice hold -1. The other two tests keep the squad within MAX_SQUAD and
        // free of duplicates.
        if (playerId == -1 || squadCount >= MAX_SQUAD || Contains(squad, squadCount, playerId)) continue;
        ClubPlayerEntry* p = FindListed(playerId);
        if (!p) continue;
        p->taken = 1;
        squad[squadCount] = playerId;
        // Both arrays grow together, so that the new player counts as present when removed players
        // are looked for.
        currentSquad[squadCount] = playerId;
        squadCount++;
        squadChanged = 1;
    }
    rowEntries.clear();
    rowMarks.clear();
    chosenIds.clear();
    if (takingPlayers)
        for (ClubPlayerEntry& p : playerList) p.taken = 1;
    // Marks belong to squad places, which the new players change.
    std::fill(std::begin(rowMarksSquad), std::end(rowMarksSquad), 0);
    Refresh();
    RefreshRowMarks();
    return 1;
}

void ClubEditor::RefreshDialogMarks(Window* w, int count)
{
    const int scroll = ListScrollValue(w);
    for (int r = 0; r < LIST_ROWS; r++) {
        const int k = scroll + r;
        // A button shows the mark of the line now behind it, which after a scroll is a different
        // line.
        if (k < count && k < int(rowMarks.size())) w->SetTextButtonState(LIST_ROW_FIRST + r, rowMarks[size_t(k)] != -1);
    }
}

void ClubEditor::OnPlayerChooser(Window* w, int id, int message, MenuParam param)
{
    if (!w) return;
    const int offered = int(rowEntries.size());
    // Used after a change of filter: the list is rebuilt, so the row buttons, the scroll position
    // and the marked row of the old one are cleared first.
    auto reset = [&]() {
        DeselectRows(w);
        w->SetSliderPos(LIST_SCROLL, 0, 0);
        markedRow = -1;
        FilterPlayerList(w, listNationFilter, listPositionFilter);
    };
    if (IsListScroll(id, message)) {
        ScrollList(w, id, message, param);
        FillPlayerRows(w);
        RefreshDialogMarks(w, int(rowEntries.size()));
        return;
    }
    if (message == MM_ENDRCLICK) {
        // The choice from a pop-up arrives as its item number alone, so openPopup, noted when the
        // pop-up was opened, tells which list it came from.
        if (openPopup == LIST_POSITION_POPUP) {
            const int code = int(ListIndexToPosition(uint32_t(id)));
            if (TakeFilterChoice(w, LIST_POSITION_FILTER, LIST_POSITION_POPUP, code, PositionName(code),
                                 &listPositionFilter, &listPositionCode))
                reset();
        } else if (openPopup == LIST_NATION_POPUP &&
                   TakeNationChoice(w, id, LIST_NATION_FILTER, &listNationFilter, &listNationCode)) {
            reset();
        }
        return;
    }
    if (message != MM_BUTTON) return;
    if (id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        const int r = id - LIST_ROW_FIRST;
        const int k = ListScrollValue(w) + r;
        if (k >= offered) return;
        const bool selected = w->IsTextButtonSelected(id);
        if (selected) {
            // Counted before the new mark is stored. With room for two more players, two marks
            // reach the limit and the third click is refused.
            const int marks = int(std::count_if(rowMarks.begin(), rowMarks.end(), [](int32_t m) { return m != -1; }));
            // While players are being taken the squad itself is empty, and the club's own players
            // are counted in ownCountAtTake. With 20 of its own, MAX_SQUAD - 20 may be marked.
            if (takingPlayers && squadCount + ownCountAtTake + marks >= MAX_SQUAD) {
                ShowMessage(GetText(9), MAX_SQUAD - ownCountAtTake, ownCountAtTake);
                menu->SetModalWindow(w);
                // The click has already switched the button on, so a refused player's button is
                // switched off again.
                w->SetTextButtonState(id, 0);
                return;
            }
            if (squadCount + marks >= MAX_SQUAD) {
                ShowMessage("%s", GetText(6));
                menu->SetModalWindow(w);
                w->SetTextButtonState(id, 0);
                return;
            }
            // rowMarks holds the list position for this line and chosenIds, set below, the player
            // id. Both use the same line number and must change together.
            rowMarks[size_t(k)] = rowEntries[size_t(k)];
        } else {
            rowMarks[size_t(k)] = -1;
        }
        markedRow = r;
        if (!selected) {
            chosenIds[size_t(k)] = -1;
            w->SetStaticSprite(LIST_PICTURE, NO_PLAYER_PICTURE);
            return;
        }
        const ClubPlayerEntry& p = playerList[size_t(rowEntries[size_t(k)])];
        chosenIds[size_t(k)] = p.playerId;
        w->SetStaticSprite(LIST_PICTURE, HomePicturePath(PLAYER_PICTURE_FOLDER, p.player.picture, NO_PLAYER_PICTURE).c_str());
        return;
    }
    switch (id) {
    case LIST_OK: {
        bool any = false;
        for (size_t k = 0; k < rowMarks.size(); k++) {
            if (rowMarks[k] == -1) continue;
            const ClubPlayerEntry& p = playerList[size_t(rowMarks[k])];
            // Players added earlier but not stored with this club yet still have no club in the
            // table, so the list offers them again. They are reported and unmarked here.
            if (!Contains(squad, squadCount, p.playerId)) {
                any = true;
                continue;
            }
            ShowMessage("%s%s", p.player.name, GetText(21));
            menu->SetModalWindow(w);
            rowMarks[k] = -1;
            chosenIds[k] = -1;
        }
        RefreshDialogMarks(w, offered);
        // Closes only when at least one marked player is new; otherwise the chooser stays open for
        // another choice.
        if (any) done = 1;
        return;
    }
    case LIST_CANCEL:
        markedRow = -1;
        std::fill(rowMarks.begin(), rowMarks.end(), -1);
        // AddPlayers reads chosenIds after the window is gone, so clearing them makes a cancel add
        // no one.
        std::fill(chosenIds.begin(), chosenIds.end(), -1);
        done = 1;
        return;
    case LIST_POSITION_FILTER:
        listPositionFilter = w->IsTextButtonSelected(id);
        reset();
        return;
    case LIST_NATION_FILTER:
        listNationFilter = w->IsTextButtonSelected(id);
        reset();
        return;
    case LIST_POSITION_POPUP:
        // Noted for the MM_ENDRCLICK that brings the choice later.
        openPopup = LIST_POSITION_POPUP;
        ShowChoiceList(menu, w, PositionTexts, POSITION_LIST_COUNT);
        return;
    case LIST_NATION_POPUP:
        openPopup = LIST_NATION_POPUP;
        ShowChoiceList(menu, w, SortedNationNames, -1);
        return;
    default: return;
    }
}

// Moves players from another stored club into this squad. The own squad is set aside and the squad
// emptied, so that AddPlayers collects just the newcomers; afterwards both are joined. Whenever
// the user backs out or no usable club is found, restore puts the own squad back. The other club's
// records are changed at once, without waiting for a save.
void ClubEditor::TakePlayers()
{
    if (squadCount >= MAX_SQUAD) {
        ShowMessage("%s", GetText(6));
        return;
    }
    const std::vector<int32_t> own(squad, squad + squadCount);
    ownCountAtTake = squadCount;
    squadCount = 0;
    std::fill(std::begin(squad), std::end(squad), -1);
    const int32_t notedListed = listedClubId;
    takingPlayers = 1;
    // Brings back the mode, the listed club, its player list and the squad. The list must be
    // rebuilt before RestoreSquad, which accepts listed players only.
    auto restore = [&]() {
        takingPlayers = 0;
        listedClubId = notedListed;
        BuildPlayerList(listedClubId, 0);
        RestoreSquad(own);
        Refresh();
    };
    int32_t index = -1;
    if (!ChooseClub(CLUB_TABLE, &index)) {
        restore();
        return;
    }
    char path[600];
    ClubTablePath(path, sizeof path, CLUB_TABLE);
    RecordFile table(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    const int open = table.Open(path, RecordFile::MODE_READ);
    const RecordIndexEntry* entry = open ? table.Entry(index) : nullptr;
    // The index is exchanged for the id, because RewriteClub moves records while players are
    // released and an index would not stay true.
    const int32_t chosen = entry ? entry->id : -1;
    table.Close();
    if (chosen == -1) {
        restore();
        return;
    }
    if (chosen == clubId) {
        ShowMessage("%s", GetText(8));
        restore();
        return;
    }
    // BuildPlayerList inside AddPlayers and the chooser's filters go by this id, so they now show
    // the other club's players.
    listedClubId = chosen;
    if (!AddPlayers()) {
        restore();
        return;
    }
    const std::vector<int32_t> taken(squad, squad + squadCount);
    // This has to happen while playerList still shows the other club. It must also come before the
    // rebuild below, which leaves out players of foreign clubs: without the release RestoreSquad
    // would not find the newcomers.
    for (int32_t id : taken) ReleaseFromOldClub(FindListed(id));
    takingPlayers = 0;
    listedClubId = notedListed;
    BuildPlayerList(listedClubId, 0);
    // The newcomers come first and the own players follow.
    std::vector<int32_t> all = taken;
    all.insert(all.end(), own.begin(), own.end());
    RestoreSquad(all);
    std::copy(std::begin(squad), std::end(squad), currentSquad);
    // Done once at the end, when the last of the taken players has left the stored squad.
    UpdateClubAverage(chosen);
    Refresh();
    squadChanged = 1;
}

void ClubEditor::FillClubRows(Window* w)
{
    FillListRows(w, int(chooserEntries.size()), [this](int k) { return chooserEntries[size_t(k)].name; });
}

void ClubEditor::FilterClubList(Window* w, int nationFlag)
{
    ClubTablePath(chooserPath, sizeof chooserPath, CLUB_TABLE);
    chooserEntries.clear();
    RecordFile table(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    if (table.Open(chooserPath, RecordFile::MODE_READ)) {
        std::vector<uint8_t> raw;
        for (int i = 0; i < table.Count(); i++) {
            if (!ReadRecordAt(table, i, &raw, nullptr) || raw.size() < CLUB_HEAD_SIZE) continue;
            ClubRecord head;
            // The head alone: a squad count the record cannot hold does not hide the club.
            std::vector<uint8_t> copy(raw.begin(), raw.begin() + CLUB_HEAD_SIZE);
            // The copy ends after the head, so the count is set to 0 to agree with the absence of
            // entries.
            PutU32(copy, CLUB_COUNT, 0);
            if (!ReadClubHead(copy.data(), copy.size(), &head)) continue;
            if (nationFlag && head.nationCode != chooserNationCode) continue;
            Club club;
            DecodeClubHead(&club, &head);
            // The table index goes along with the entry, since sorting by name separates the line
            // number from the place in the table.
            ClubChooserEntry e{i, {}, {}};
            CopyTextField(e.bigPicture, head.bigPicture);
            CopyTextField(e.name, sizeof e.name, club.name, sizeof club.name);
            chooserEntries.push_back(e);
        }
        table.Close();
    }
    if (!chooserEntries.empty())
        qsort(chooserEntries.data(), chooserEntries.size(), sizeof(ClubChooserEntry), CompareClubChooserEntries);
    // The old marks belong to the previous list; there must be one place per club for the clicks
    // that follow.
    rowMarks.assign(chooserEntries.size(), -1);
    FillClubRows(w);
}

// Returns 1 with the table index of the chosen club. Returns 0 for a table that is missing or
// empty, for a window that cannot be had and for a cancel. After a 1 the player list is left as it
// is, and the caller has to build the one it needs.
int ClubEditor::ChooseClub(const char* table, int32_t* recordIndex)
{
    markedRow = -1;
    ClubTablePath(chooserPath, sizeof chooserPath, table);
    {
        RecordFile file(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
        if (!file.Open(chooserPath, RecordFile::MODE_READ)) return 0;
        chooserCount = file.Count();
        file.Close();
        if (chooserCount == 0) return 0;
    }
    int id = -1;
    Window* w = CreateClubListWindow(menu, &id);
    if (!w) return 0;
    ListDialogOwner owner{this, LIST_KIND_CLUB_SQUAD};
    w->userData = &owner;
    // Deleting a club in the chooser rebuilds playerList for that club, so the squad's ids are
    // noted for the return. While players are being taken, TakePlayers holds them itself.
    const std::vector<int32_t> noted = takingPlayers ? std::vector<int32_t>() : std::vector<int32_t>(squad, squad + squadCount);
    // This button deletes a club, which is not offered while players are being taken or in
    // scenario mode.
    if (takingPlayers || ScenarioMode) w->HideGadget(LIST_ACTION);
    w->SetButtonRepeat(LIST_UP);
    w->SetButtonRepeat(LIST_DOWN);
    w->SetTextButtonState(CLUB_LIST_NATION_FILTER, chooserNationFilter);
    w->SetTextButtonText(LIST_NATION_POPUP, NationName(chooserNationCode));
    w->SetSliderWheel(LIST_SCROLL, 1);
    if (chooserCount > 1) AddListRowGroup(w);
    w->GadgetPrintf(LIST_TITLE, "%s", GetText(29));
    menu->ShowWindow(id);
    FilterClubList(w, chooserNationFilter);
    RunModal(menu, w, &done);
    done = 0;
    // Turns the visible row into the line of the list, which rowMarks remembers: scrolled by 10
    // with row 2 marked, markedRow becomes 12.
    if (markedRow != -1) {
        markedRow = -1;
        for (size_t k = 0; k < rowMarks.size(); k++)
            if (rowMarks[k] != -1) markedRow = int32_t(k);
    }
    menu->DeleteWindow(w);
    if (markedRow != -1 && size_t(markedRow) < chooserEntries.size()) {
        *recordIndex = chooserEntries[size_t(markedRow)].recordIndex;
        chooserEntries.clear();
        rowMarks.clear();
        return 1;
    }
    chooserEntries.clear();
    rowMarks.clear();
    // After a cancel the list may still be that of a deleted club, so the edited club's list is
    // built again before the squad is restored.
    BuildPlayerList(listedClubId, 0);
    if (!takingPlayers) RestoreSquad(noted);
    Refresh();
    return 0;
}

void ClubEditor::OnClubChooser(Window* w, int id, int message, MenuParam param)
{
    if (!w) return;
    const int count = int(chooserEntries.size());
    auto reset = [&]() {
        DeselectRows(w);
        w->SetSliderPos(LIST_SCROLL, 0, 0);
        markedRow = -1;
        FilterClubList(w, chooserNationFilter);
    };
    if (message == MM_WINDOW_SHOW) {
        ShiftListPicture(w);
        return;
    }
    if (IsListScroll(id, message)) {
        ScrollList(w, id, message, param);
        FillClubRows(w);
        RefreshDialogMarks(w, count);
        return;
    }
    if (message == MM_ENDRCLICK) {
        if (openPopup == LIST_NATION_POPUP &&
            TakeNationChoice(w, id, CLUB_LIST_NATION_FILTER, &chooserNationFilter, &chooserNationCode))
            reset();
        return;
    }
    if (message != MM_BUTTON) return;
    if (id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        const int r = id - LIST_ROW_FIRST;
        const int k = ListScrollValue(w) + r;
        if (k >= count) return;
        // One club at a time: the earlier mark goes before the new one is set.
        std::fill(rowMarks.begin(), rowMarks.end(), -1);
        markedRow = r;
        rowMarks[size_t(k)] = k;
        const ClubChooserEntry& e = chooserEntries[size_t(k)];
        const std::string picture = HomePicturePath(BIG_CLUB_PICTURE_FOLDER, e.bigPicture, NO_BIG_CLUB_PICTURE);
        if (previewSprite.sprite) menu->ReleaseSprite(&previewSprite);
        if (menu->GetSprite(picture.c_str(), 0, &previewSprite)) w->SetStaticImage(LIST_PICTURE, previewSprite.sprite);
        // A click on the selected row switches it off, and then nothing is marked; LIST_OK does
        // nothing until a row is chosen again.
        if (SelectedRow(w, LIST_ROW_FIRST, LIST_ROWS) < 0) {
            markedRow = -1;
            rowMarks[size_t(k)] = -1;
        }
        return;
    }
    switch (id) {
    case LIST_OK:
        if (markedRow != -1) done = 1;
        return;
    case LIST_CANCEL:
        markedRow = -1;
        done = 1;
        return;
    case LIST_ACTION: {
        if (markedRow == -1 || SelectedRow(w, LIST_ROW_FIRST, LIST_ROWS) < 0) return;
        int k = -1;
        // The selected line is taken from rowMarks, because markedRow counts from the top of the
        // window and not of the list.
        for (size_t i = 0; i < rowMarks.size(); i++)
            if (rowMarks[i] != -1) k = int(i);
        if (k < 0) return;
        const int answer = AskQuestion("%s", GetText(2));
        menu->SetModalWindow(w);
        if (answer) {
            const int32_t index = chooserEntries[size_t(k)].recordIndex;
            RecordFile table(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
            // The id is fetched through the index now, and the deletion below searches by id after
            // reopening the table.
            const int32_t deleted = table.Open(chooserPath, RecordFile::MODE_READ) && table.Entry(index)
                                        ? table.Entry(index)->id
                                        : -1;
            table.Close();
            if (deleted != -1) {
                // FreeClubPlayers finds players through playerList, so the list is built for the
                // club to be deleted. Its players are freed first, as their ids stand in the
                // record that is deleted afterwards.
                BuildPlayerList(deleted, 0);
                FreeClubPlayers(index);
                if (table.Open(chooserPath, RecordFile::MODE_REWRITE)) {
                    const int i = table.IndexOfId(deleted);
                    if (i >= 0) table.Delete(i);
                    table.Close();
                }
            }
            DeselectRows(w);
        }
        chooserNationFilter = w->IsTextButtonSelected(CLUB_LIST_NATION_FILTER);
        // Reads the table again, since the indexes in chooserEntries no longer fit after a
        // deletion.
        FilterClubList(w, chooserNationFilter);
        markedRow = -1;
        w->SetStaticSprite(LIST_PICTURE, NO_BIG_CLUB_PICTURE);
        return;
    }
    case CLUB_LIST_NATION_FILTER:
        chooserNationFilter = w->IsTextButtonSelected(id);
        reset();
        return;
    case LIST_NATION_POPUP:
        openPopup = LIST_NATION_POPUP;
        ShowChoiceList(menu, w, SortedNationNames, -1);
        return;
    default: return;
    }
}

void ClubEditor::OnSquadButton(Window* w, int id)
{
    if (id >= CLUB_ROW_MARK && id < CLUB_ROW_MARK + SQUAD_ROWS) {
        // The place in the squad is the scroll position plus the row, so the mark stays with the
        // player when the rows scroll.
        const int k = ScrollValue() + id - CLUB_ROW_MARK;
        if (k <= MAX_SQUAD) rowMarksSquad[k] = w->IsTextButtonSelected(id) ? 1 : 0;
        return;
    }
    switch (id) {
    case CLUB_SQUAD_UP:
    case CLUB_SQUAD_DOWN:
        w->SetSliderPos(CLUB_SQUAD_SCROLL,
                        std::clamp(ScrollValue() + (id == CLUB_SQUAD_UP ? -1 : 1), 0, std::max(0, squadCount - SQUAD_ROWS)), 0);
        // The buttons are fixed to the rows and must take the marks of the players that moved into
        // them.
        RefreshRowMarks();
        Refresh();
        return;
    case CLUB_REMOVE_PLAYERS: {
        const int scroll = ScrollValue();
        // The ids are collected before anything is removed, because RemoveFromSquad shifts the
        // squad and resets the scroll position, after which the rows would mean other players.
        std::vector<int32_t> removed;
        for (int r = 0; r < SQUAD_ROWS && scroll + r < squadCount; r++)
            if (w->IsTextButtonSelected(CLUB_ROW_MARK + r)) removed.push_back(squad[scroll + r]);
        // The player records change at once, before a save. If the club is not saved,
        // RestoreRemovedPlayers gives these players their club back.
        for (int32_t playerId : removed) WritePlayerClub(playerId, 0, -1);
        for (int32_t playerId : removed) RemoveFromSquad(playerId);
        // Marks belong to places, and after the removal other players stand in them.
        for (int r = 0; r < SQUAD_ROWS; r++) w->SetTextButtonState(CLUB_ROW_MARK + r, 0);
        std::fill(std::begin(rowMarksSquad), std::end(rowMarksSquad), 0);
        return;
    }
    case CLUB_EDIT_PLAYER: {
        int selected = 0, row = -1;
        for (int r = 0; r < SQUAD_ROWS; r++)
            if (w->IsTextButtonSelected(CLUB_ROW_MARK + r)) {
                selected++;
                row = r;
            }
        if (selected == 0) return;
        // The player editor takes one player, so several selected rows lead to a message and the
        // marks stay.
        if (selected > 1) {
            ShowMessage("%s", GetText(ScenarioMode ? 38 : 36));
            return;
        }
        const int k = ScrollValue() + row;
        w->SetTextButtonState(CLUB_ROW_MARK + row, 0);
        if (k <= MAX_SQUAD) rowMarksSquad[k] = 0;
        const ClubPlayerEntry* p = k < squadCount ? FindListed(squad[k]) : nullptr;
        if (!p) return;
        const int recordIndex = p->recordIndex;
        // The page is hidden while the player editor runs. Afterwards it is shown again and made
        // the modal window and the focus chain's current window once more.
        menu->HideWindow(windowId);
        PlayerEditor* editor = new PlayerEditor(menu);
        editor->EditPlayer(recordIndex);
        delete editor;
        menu->ShowWindow(windowId);
        if (Window* page = Page()) {
            menu->SetModalWindow(page);
            if (GlobalFocusChain) GlobalFocusChain->SetCurrentWindow(page);
        }
        // The player's record may have changed in the editor, so the list is read again and the
        // squad found anew by id. A player who is no longer listed drops out of the squad.
        ResolveSquad();
        return;
    }
    case CLUB_ADD_PLAYERS: AddPlayers(); return;
    case CLUB_TAKE_PLAYERS: TakePlayers(); return;
    default: return;
    }
}
