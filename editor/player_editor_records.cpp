// The player editor's records: saving, the questions before a save, the check for changes, loading and
// the move of the player's squad entry between clubs.
#include "editor/player_editor.h"

#include "core/byte_writer.h"
#include "core/language.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/nation_codes.h"
#include "database/player.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/editor_globals.h"
#include "editor/main_menu.h"
#include "menu/requester.h"
#include "menu/window.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/safeguards.h"

namespace {

// Loads, saves and compares the one player the editor holds, and keeps the club squads in step
// with the club he is given. Loading runs from ReadStoredPlayer through TakeRecord, which fills
// the player and keeps the record as the snapshot. Save encodes the player, writes him to the
// player table, renews the snapshot and then lets MoveToClub edit the club records. IsModified
// measures against that snapshot, while oldClubId remembers which squad still lists him. The
// squads are touched only after the player is stored, so a failed save leaves the club table
// alone.
constexpr size_t SQUAD_COUNT_OFFSET = 202;

// Puts the number together lowest byte first, so neither the machine's byte order nor the
// alignment of p matters: the bytes 2A 01 00 00 give 0x12A, which is 298.
uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void PutU32(uint8_t* p, uint32_t v)
{
    // Lowest byte first, the exact inverse of GetU32.
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}

// A club record as stored, changed only where its squad changes so that every other byte stays.
struct StoredClub {
    std::vector<uint8_t> bytes;
    // Read from the bytes on each call, so the count cannot drift from what will be stored. The
    // record must already hold at least 206 bytes.
    uint32_t Count() const { return GetU32(&bytes[SQUAD_COUNT_OFFSET]); }
    // There is no range check, so i must lie below Count(). The pointer goes into the vector, and
    // Append or Remove can leave it dangling.
    uint8_t* Entry(uint32_t i) { return &bytes[CLUB_HEAD_SIZE + SQUAD_ENTRY_SIZE * i]; }
    // The squad index of the player, -1 when he is not in it.
    int Find(int32_t playerId)
    {
        // Entries are compared by the id in their first four bytes; the first match wins.
        for (uint32_t i = 0; i < Count(); i++)
            if (GetU32(Entry(i)) == uint32_t(playerId)) return int(i);
        return -1;
    }
    void Remove(int i)
    {
        // The erase closes the gap, so later entries move down one place and whatever follows the
        // squad moves with them. The index must be one that Find returned, not its -1.
        auto at = bytes.begin() + long(CLUB_HEAD_SIZE + SQUAD_ENTRY_SIZE * size_t(i));
        bytes.erase(at, at + long(SQUAD_ENTRY_SIZE));
        // The count lies in the head, in front of the erased bytes, so it can still be read here
        // with its old value.
        PutU32(&bytes[SQUAD_COUNT_OFFSET], Count() - 1);
    }
    static void Name(uint8_t* entry, const char* name)
    {
        // 29 characters and a NUL; a longer player name is cut, never copied past the field.
        char field[SQUAD_ENTRY_SIZE - 4] = {};
        // The name is built in a zeroed buffer of the full field size and then copied whole, so
        // the tail of a longer former name cannot survive in the entry.
        CopyTextField(field, sizeof field, name, strlen(name));
        memcpy(entry + 4, field, sizeof field);
    }
    void Append(int32_t playerId, const char* name)
    {
        // The place right behind the last entry, worked out from the old count. Bytes that lie
        // behind the squad are pushed back, not overwritten.
        const size_t at = CLUB_HEAD_SIZE + SQUAD_ENTRY_SIZE * Count();
        bytes.insert(bytes.begin() + long(at), SQUAD_ENTRY_SIZE, 0);
        // The insert may move the vector's storage, so the entry is addressed through bytes again
        // and not through an older pointer.
        PutU32(&bytes[at], uint32_t(playerId));
        Name(&bytes[at], name);
        PutU32(&bytes[SQUAD_COUNT_OFFSET], Count() + 1);
    }
};

// The club of the id from the open table: 0 when there is none or its record is not a club's.
int ReadStoredClub(RecordFile& table, int id, StoredClub* out)
{
    const int index = table.IndexOfId(id);
    const RecordIndexEntry* entry = table.Entry(index);
    // The size is tested before the count is read, because the count sits in the head and a
    // shorter record would be read past its end.
    if (!entry || entry->size < CLUB_HEAD_SIZE || !table.SeekIndex(index)) return 0;
    out->bytes.assign(entry->size, 0);
    if (!table.Read(out->bytes.data(), entry->size)) return 0;
    const uint32_t count = out->Count();
    // The limit on the count comes first, so the size is only worked out for a sensible squad. A
    // record longer than its squad needs is accepted and its extra bytes are kept. When the result
    // is 0, out may already be overwritten and must not be used.
    return count <= uint32_t(MAX_SQUAD) && ClubRecordSize(count) <= entry->size;
}

// Replaces the club of the id by its changed record at the table's end; the table is closed after.
int RewriteClub(RecordFile& table, const char* path, int id, const StoredClub& club)
{
    // The caller hands the table over open for reading; it has to be closed before it can be
    // opened again for rewriting.
    table.Close();
    if (!table.Open(path, RecordFile::MODE_REWRITE)) return 0;
    // Refused ids are found before the club is taken out: once deleted it must be appended.
    const int index = table.IndexOfId(id);
    if (index < 0 || id < 1) {
        table.Close();
        return 0;
    }
    // Appending is tried only after the delete succeeded, so the id is never present twice. The
    // club ends up at the table's end, which makes record indices looked up earlier stale.
    const int appended = table.Delete(index) && table.AppendRecord(id, club.bytes.data(), uint32_t(club.bytes.size()));
    // Close stands first so that it runs even when the append failed; the other way round, the &&
    // would skip it.
    return table.Close() && appended;
}

}  // namespace

int32_t NextFreePlayerId(const char* table)
{
    char path[TABLE_PATH_SIZE * 2];
    FormatString(path, sizeof path, "%s\\%s%s.twk", HomePath, TablePrefix, table);
    RecordFile file(DATA_VERSION, PLAYER_TABLE_HEADER);
    // The 0 for an unreadable table is no usable id: Save refuses ids below 1.
    if (!file.Open(path, RecordFile::MODE_READ)) return 0;
    const int id = file.NextFreeId();
    file.Close();
    return id;
}

void PlayerEditor::TablePath(const char* table, char* out, int size) const
{
    FormatString(out, size_t(size), "%s\\%s%s.twk", HomePath, TablePrefix, table);
}

void PlayerEditor::TakePersonalInputs()
{
    Window* w = personalWindow;
    if (!w || !player) return;
    const char* name = w->GetInputText(PLAYER_NAME);
    // The field holds fewer characters than a stored name may: what it shows unchanged keeps the name.
    if (name && strcmp(name, shownName) != 0) SetTextField(player->name, name);
    const struct {
        int id;
        int32_t* field;
    } numbers[] = {{PLAYER_AGE, &player->age}, {PLAYER_HEIGHT, &player->height}, {PLAYER_WEIGHT, &player->weight}};
    // Text without a leading number counts as 0, while a missing input leaves the player's field
    // as it was.
    for (const auto& n : numbers)
        if (const char* t = w->GetInputText(n.id)) *n.field = atoi(t);
    if (const char* t = w->GetInputText(PLAYER_VALUE)) player->valueField = uint32_t(atoi(t));
}

int PlayerEditor::StrengthInput()
{
    const char* t = currentWindow ? currentWindow->GetInputText(PLAYER_STRENGTH) : nullptr;
    // Without a readable input the strength computed from the player is used, and 0 when there is
    // no player either.
    return t ? atoi(t) : (player ? player->GetStrength() : 0);
}

int32_t PlayerEditor::ConfirmOverwrite(const char* table)
{
    char path[TABLE_PATH_SIZE * 2];
    TablePath(table, path, sizeof path);
    RecordFile file(DATA_VERSION, PLAYER_TABLE_HEADER);
    // 0 means go ahead: a table that cannot be opened or does not hold the id has nothing to
    // overwrite. Otherwise the requester's answer is returned, and Save goes on only for 0, its
    // first button.
    if (!file.Open(path, RecordFile::MODE_READ)) return 0;
    const int stored = file.HasId(playerId);
    // Closed before the requester comes up, so the table is not held open while the user decides.
    file.Close();
    if (!stored) return 0;
    // The flag leaving is set by AskSave around its call of Save, so the wording differs between
    // saving on the way out and saving by choice.
    const int text = leaving && !editMode ? 11 : 10;
    return MessageRequester(GetText(text), 2, GetText(18), GetText(19));
}

int PlayerEditor::NewClubHasRoom()
{
    if (clubId == -1) return 1;
    char path[TABLE_PATH_SIZE * 2];
    TablePath(CLUB_TABLE, path, sizeof path);
    RecordFile clubs(DATA_VERSION, CLUB_TABLE_HEADER);
    // An unreadable club table counts as room, in line with MoveToClub, which then has no squad to
    // change and reports success.
    if (!clubs.Open(path, RecordFile::MODE_READ)) return 1;
    StoredClub club;
    // A full squad that already lists the player is no obstacle, because MoveToClub then only
    // renews his name and adds no entry.
    const int full = ReadStoredClub(clubs, clubId, &club) && club.Count() >= uint32_t(MAX_SQUAD) && club.Find(playerId) < 0;
    clubs.Close();
    if (full) ShowMessage("%s", GetText(6));
    return !full;
}

int32_t PlayerEditor::Save(const char* table)
{
    // The result has three values: 1 for saved, 0 for nothing written and no error, -1 for a
    // failure the user has been told about. AskSave relies on the sign to decide whether the
    // editor may be left.
    if (ScenarioMode || !player) return 0;
    if (playerId < 1) {
        ShowMessage("The player table has no id left for a new player: the player was not saved.");
        return -1;
    }
    // Only the first button overwrites; the second, a requester without its font and the quit event
    // write nothing.
    if (ConfirmOverwrite(table) != 0) return 0;
    TakePersonalInputs();
    const int strength = StrengthInput();
    // Asked before the player table is opened for writing, so a full squad stops the save while
    // both tables are still unchanged.
    if (!NewClubHasRoom()) return -1;

    PlayerRecord rec;
    // The encoding comes first; the lines below then put in the values that the editor holds
    // outside the player.
    EncodePlayerRecord(&rec, player);
    rec.listedPosition = uint32_t(listedPosition);
    if (face.present) {
        rec.face = face;
    } else {
        // Without a composed face only the part set and the variant of part 3 are carried over.
        rec.face.set = face.set;
        rec.face.parts[3].variant = face.parts[3].variant;
    }
    rec.clubId = clubId;
    rec.strength = uint32_t(strength);
    rec.hasClub = clubId != -1 ? 1 : 0;
    ByteWriter bytes;
    WritePlayerRecord(rec, bytes);

    char path[TABLE_PATH_SIZE * 2];
    TablePath(table, path, sizeof path);
    RecordFile file(DATA_VERSION, PLAYER_TABLE_HEADER);
    int written = 0;
    if (file.Open(path, RecordFile::MODE_REWRITE)) {
        const int index = file.IndexOfId(playerId);
        // A known id is overwritten at its index and so keeps its place in the table; a new one
        // goes to the end.
        if (index >= 0) written = file.WriteAt(index, bytes.Bytes().data(), uint32_t(bytes.Size()));
        else written = file.AppendRecord(playerId, bytes.Bytes().data(), uint32_t(bytes.Size()));
        // A refused write changed nothing: the table is written back as it was.
        written = file.Close() && written;
    }
    if (!written) {
        ShowMessage("The player could not be saved: the player table cannot be written, or its record of this "
                    "player is not a player record.");
        return -1;
    }
    // Renewed before the squads are moved: the player counts as unmodified even when the club
    // table fails. In that case oldClubId keeps its former value, so a later save tries the same
    // move again.
    snapshot = rec;
    // The squads follow only a player who is stored.
    if (MoveToClub()) oldClubId = clubId;
    else ShowMessage("The player was saved, but the club table could not be written: his club's squad is unchanged.");
    return 1;
}

int32_t PlayerEditor::AskSave()
{
    // A viewed scenario cannot be changed.
    if (ScenarioMode) return 1;
    leaving = 1;
    char path[TABLE_PATH_SIZE * 2];
    TablePath(PLAYER_TABLE, path, sizeof path);
    RecordFile file(DATA_VERSION, PLAYER_TABLE_HEADER);
    int stored = 0;
    if (file.Open(path, RecordFile::MODE_READ)) {
        stored = file.HasId(playerId);
        file.Close();
    }
    int result = 1;
    // Just one question is put: a stored player is asked about by ConfirmOverwrite inside Save, a
    // new one here. Declining either leaves the result at 1, so the editor may be left without
    // saving; only a failed save gives 0.
    if (IsModified() && (stored || AskQuestion("%s", GetText(41)))) result = Save(PLAYER_TABLE) >= 0;
    leaving = 0;
    return result;
}

int32_t PlayerEditor::IsModified()
{
    if (!player) return 0;
    // Typed values reach the player only through this call, so without it an edit still sitting in
    // an input would not count as a change.
    TakePersonalInputs();
    const PlayerRecord& s = snapshot;
    if (!(face == s.face)) return 1;
    for (int i = 0; i < PLAYER_WORD_COUNT; i++)
        if (player->words[i] != s.words[i]) return 1;
    for (int i = 0; i < SKILL_COUNT; i++)
        if (SkillToInt(player->skills[i]) != s.skills[i]) return 1;
    if (uint32_t(player->age) != s.age || uint32_t(player->height) != s.height || uint32_t(player->weight) != s.weight)
        return 1;
    // Bounded by the record's field, so only the part of the name that can be stored is compared.
    if (strncmp(player->name, s.name, sizeof s.name) != 0) return 1;
    if (uint32_t(player->nationCode) != s.nationCode || player->valueField != s.valueField ||
        uint32_t(player->positionCode) != s.positionCode)
        return 1;
    if (!TextFieldEquals(s.picture, sizeof s.picture, player->picture)) return 1;
    return clubId != s.clubId;
}

int PlayerEditor::ReadStoredPlayer(const char* table, int index, PlayerRecord* rec)
{
    char path[TABLE_PATH_SIZE * 2];
    TablePath(table, path, sizeof path);
    RecordFile file(DATA_VERSION, PLAYER_TABLE_HEADER);
    if (!file.Open(path, RecordFile::MODE_READ)) {
        ShowMessage("The player table cannot be read.");
        return 0;
    }
    const RecordIndexEntry* entry = file.Entry(index);
    uint8_t bytes[PLAYER_RECORD_SIZE];
    // The order matters: the size must match before the record is read into the fixed buffer, and
    // the bytes must be read before they are decoded.
    const int ok = entry && entry->size == PLAYER_RECORD_SIZE && file.SeekIndex(index) &&
                   file.Read(bytes, PLAYER_RECORD_SIZE) && ReadPlayerRecord(bytes, sizeof bytes, rec);
    // Taken over only after the whole record was read, so a failed load leaves the editor on its
    // former id.
    if (ok) playerId = entry->id;
    file.Close();
    if (!ok) ShowMessage("The player table holds no player record at this place: nothing was read.");
    return ok;
}

void PlayerEditor::TakeRecord(PlayerRecord* rec)
{
    // Both club ids start out equal, so MoveToClub sees no move until another club is chosen.
    clubId = oldClubId = rec->clubId;
    face = rec->face;
    DecodePlayerRecord(player, rec);
    listedPosition = int32_t(rec->listedPosition);
    ShowPlayer();
    snapshot = *rec;
}

int32_t PlayerEditor::LoadPlayer(const char* table)
{
    int32_t index = -1;
    if (!player || !ChoosePlayer(table, &index)) return 0;
    PlayerRecord rec;
    if (!ReadStoredPlayer(table, index, &rec)) return 0;
    // Filled in before TakeRecord, so the default is part of the snapshot and does not show up as
    // a change by the user.
    if (rec.nationCode == 0) rec.nationCode = DEFAULT_NATION_CODE;
    TakeRecord(&rec);
    ShowPlayer();
    return 1;
}

int32_t PlayerEditor::MoveToClub()
{
    const int to = clubId;
    // An unchanged club has no squad to leave. From 5 to 8 he is removed from 5 and entered in 8;
    // from 5 to -1 he is only removed; with 5 and 5 only his name in squad 5 is renewed.
    const int from = oldClubId == clubId ? -1 : oldClubId;
    if (from == -1 && to == -1) return 1;
    char path[TABLE_PATH_SIZE * 2];
    TablePath(CLUB_TABLE, path, sizeof path);
    RecordFile clubs(DATA_VERSION, CLUB_TABLE_HEADER);
    if (!clubs.Open(path, RecordFile::MODE_READ)) return 1;
    StoredClub club;
    if (from != -1 && ReadStoredClub(clubs, from, &club)) {
        // When the old squad does not list him, nothing is rewritten and the table stays open for
        // the second half.
        const int at = club.Find(playerId);
        if (at >= 0) {
            club.Remove(at);
            if (!RewriteClub(clubs, path, from, club)) return 0;
            // RewriteClub closed the table and moved the old club to its end, so it is opened
            // afresh before the new club is looked up.
            if (!clubs.Open(path, RecordFile::MODE_READ)) return 0;
        }
    }
    if (to == -1 || !ReadStoredClub(clubs, to, &club)) {
        clubs.Close();
        return 1;
    }
    const int at = club.Find(playerId);
    if (at >= 0) {
        StoredClub::Name(club.Entry(uint32_t(at)), player->name);
    } else {
        // NewClubHasRoom asks this before the save; the check here keeps the count within the
        // limit that ReadStoredClub accepts, since a larger squad could no longer be read.
        if (club.Count() >= uint32_t(MAX_SQUAD)) {
            clubs.Close();
            return 0;
        }
        club.Append(playerId, player->name);
    }
    return RewriteClub(clubs, path, to, club);
}
