// The league editor's data: the club list of the league's nation, the members, loading and saving the
// league record, and the check for changes.
#include "core/byte_writer.h"
#include "core/language.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/nation_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/league_editor.h"
#include "editor/main_menu.h"
#include "menu/requester.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

namespace {

constexpr uint32_t LEAGUE_RECORD_READ = LEAGUE_HEAD_SIZE + LEAGUE_CLUB_ENTRY_SIZE * MAX_LEAGUE_CLUBS;
constexpr size_t LEAGUE_COUNT_OFFSET = 36;

// A stored option outside its choices reads as the first, as the club editor reads its range and option.
uint32_t OptionInRange(uint32_t value, uint32_t last) { return value <= last ? value : 0; }

bool NameLess(const ClubEntry& a, const ClubEntry& b) { return CompareNoCase(a.club.name, b.club.name) < 0; }

}  // namespace

int32_t NextFreeLeagueId(const char* table)
{
    RecordFile file(DATA_VERSION, LEAGUE_TABLE_HEADER);
    // A fresh data set has no league table yet: its first league is 1, as in an empty table.
    if (!file.Open(TablePath(table).c_str(), RecordFile::MODE_READ)) return 1;
    const int32_t id = file.NextFreeId();
    file.Close();
    return id;
}

void LeagueEditor::BuildClubList()
{
    clubList.clear();
    RecordFile file(DATA_VERSION, CLUB_TABLE_HEADER);
    const int opened = file.Open(TablePath(CLUB_TABLE).c_str(), RecordFile::MODE_READ);
    if (opened) {
        uint8_t head[CLUB_LIST_HEAD_READ];
        ClubRecord record;
        for (int i = 0; i < file.Count(); i++) {
            const RecordIndexEntry* index = file.Entry(i);
            // A club without players is 326 bytes: the head is read within the record.
            const uint32_t size = std::min(index->size, CLUB_LIST_HEAD_READ);
            if (!file.SeekIndex(i) || !file.Read(head, size) || !ReadClubHead(head, size, &record)) continue;
            if (record.nationCode != uint32_t(nationCode)) continue;
            auto entry = std::make_unique<ClubEntry>();
            entry->clubId = uint32_t(index->id);
            entry->listNumber = uint32_t(i);
            entry->nationCode = record.nationCode;
            entry->averageStrength = record.squadCount ? record.averageStrength : 0;
            DecodeClubHead(&entry->club, &record);
            clubList.push_back(std::move(entry));
        }
        file.Close();
    }
    SortClubList();
    SnapshotMembers();
    if (opened)
        for (size_t i = 0; i < clubList.size(); i++) clubList[i]->listNumber = uint32_t(i);
}

void LeagueEditor::SortClubList()
{
    std::stable_sort(clubList.begin(), clubList.end(),
                     [](const std::unique_ptr<ClubEntry>& a, const std::unique_ptr<ClubEntry>& b) { return NameLess(*a, *b); });
}

void LeagueEditor::SortMembers() { std::stable_sort(members.begin(), members.end(), NameLess); }

void LeagueEditor::SnapshotMembers()
{
    memberSet.clear();
    for (const ClubEntry& member : members)
        if (const ClubEntry* listed = ListedClub(member.clubId)) memberSet.push_back(listed);
}

const ClubEntry* LeagueEditor::ListedClub(uint32_t clubId) const
{
    for (const auto& entry : clubList)
        if (entry->clubId == clubId) return entry.get();
    return nullptr;
}

std::vector<uint32_t> LeagueEditor::MemberIds() const
{
    std::vector<uint32_t> ids;
    for (const ClubEntry& member : members) ids.push_back(member.clubId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

int LeagueEditor::MatchDays() const
{
    const int days = std::max(0, 2 * MemberCount() - 2);
    return optionB ? 2 * days : days;
}

int32_t LeagueEditor::AverageOfMembers() const
{
    if (members.empty()) return 0;
    uint64_t sum = 0;
    for (const ClubEntry& member : members) sum += member.averageStrength;
    return int32_t(sum / members.size());
}

void LeagueEditor::RemoveMember(int32_t index)
{
    if (index < 0 || index >= MemberCount()) return;
    members.erase(members.begin() + index);
    membersChanged = 1;
    Refresh();
}

void LeagueEditor::ResolveMembers()
{
    std::vector<uint32_t> ids;
    for (const ClubEntry& member : members) ids.push_back(member.clubId);
    BuildClubList();
    // The edited club may have a new name, and with it a new place in the name order.
    members.clear();
    for (uint32_t id : ids)
        if (const ClubEntry* listed = ListedClub(id)) members.push_back(*listed);
    SnapshotMembers();
    Refresh();
}

LeagueRecord LeagueEditor::PageRecord() const
{
    LeagueRecord record{};
    EncodeLeagueHead(&record, league);
    record.clubCount = uint32_t(MemberCount());
    record.nationCode = uint32_t(nationCode);
    record.averageRating = uint32_t(averageRating);
    record.optionA = uint32_t(optionA);
    record.optionB = uint32_t(optionB);
    record.optionC = uint16_t(optionC);
    record.optionD = uint16_t(optionD);
    for (int i = 0; i < MemberCount() && i < MAX_LEAGUE_CLUBS; i++) {
        record.clubs[i].clubId = members[size_t(i)].clubId;
        CopyTextField(record.clubs[i].name, members[size_t(i)].club.name);
    }
    return record;
}

void LeagueEditor::TakeSnapshot()
{
    snapshot = PageRecord();
    snapshotIds = MemberIds();
}

int ReadLeagueAt(RecordFile& file, int recordIndex, LeagueRecord* out)
{
    *out = LeagueRecord{};
    const RecordIndexEntry* index = file.Entry(recordIndex);
    uint8_t bytes[LEAGUE_RECORD_READ];
    // At most 20 entries are read, and never past the record.
    const uint32_t size = index ? std::min(index->size, LEAGUE_RECORD_READ) : 0;
    if (size < LEAGUE_HEAD_SIZE || !file.SeekIndex(recordIndex) || !file.Read(bytes, size)) return 0;
    // The stored count may claim more entries than the record holds, or more than 20.
    uint32_t count = 0;
    memcpy(&count, bytes + LEAGUE_COUNT_OFFSET, sizeof count);
    count = std::min({count, uint32_t(MAX_LEAGUE_CLUBS), uint32_t((size - LEAGUE_HEAD_SIZE) / LEAGUE_CLUB_ENTRY_SIZE)});
    memcpy(bytes + LEAGUE_COUNT_OFFSET, &count, sizeof count);
    return ReadLeagueRecord(bytes, size, out);
}

int LeagueEditor::LoadLeague(const char* table, int32_t recordIndex)
{
    RecordFile file(DATA_VERSION, LEAGUE_TABLE_HEADER);
    if (!file.Open(TablePath(table).c_str(), RecordFile::MODE_READ)) return 0;
    LeagueRecord record;
    const int read = ReadLeagueAt(file, recordIndex, &record);
    const RecordIndexEntry* index = file.Entry(recordIndex);
    const int32_t id = index ? index->id : -1;
    file.Close();
    if (!read) return 0;

    PreparePage();
    leagueId = id;
    DecodeLeagueHead(league, &record);
    nationCode = IsNationCode(int(record.nationCode)) ? int32_t(record.nationCode) : DEFAULT_NATION_CODE;
    optionA = int32_t(OptionInRange(record.optionA, 1));
    optionB = int32_t(OptionInRange(record.optionB, 1));
    optionC = int32_t(OptionInRange(record.optionC, 2));
    optionD = int32_t(OptionInRange(record.optionD, 1));
    BuildClubList();
    members.clear();
    for (uint32_t i = 0; i < record.clubCount; i++) {
        const uint32_t id = record.clubs[i].clubId;
        bool member = false;
        for (const ClubEntry& m : members) member |= m.clubId == id;
        // An entry whose club is gone, is of another nation or is a member already is dropped.
        const ClubEntry* listed = ListedClub(id);
        if (listed && !member) members.push_back(*listed);
    }
    membersChanged = 0;
    // The snapshot holds the values as taken, so that loading alone changes nothing.
    snapshot = record;
    snapshot.nationCode = uint32_t(nationCode);
    snapshot.optionA = uint32_t(optionA);
    snapshot.optionB = uint32_t(optionB);
    snapshot.optionC = uint16_t(optionC);
    snapshot.optionD = uint16_t(optionD);
    snapshotIds = MemberIds();
    SnapshotMembers();
    Refresh();
    return 1;
}

void LeagueEditor::LoadAnother(const char* table)
{
    int32_t recordIndex = -1;
    if (!ChooseLeague(table, &recordIndex)) return;
    LoadLeague(table, recordIndex);
}

int LeagueEditor::IsStored(const char* table) const
{
    RecordFile file(DATA_VERSION, LEAGUE_TABLE_HEADER);
    const int stored = file.Open(TablePath(table).c_str(), RecordFile::MODE_READ) && file.HasId(leagueId);
    file.Close();
    return stored;
}

int32_t LeagueEditor::ConfirmOverwrite(const char* table)
{
    if (!IsStored(table)) return 0;
    return MessageRequester(GetText(leaving ? 15 : 14), 2, GetText(18), GetText(19));
}

void LeagueEditor::Save(const char* table)
{
    saveFailed = 0;
    if (ScenarioMode) return;
    // Only the first button saves: the second, no font and the quit event all refuse.
    if (ConfirmOverwrite(table) != 0) return;
    if (MemberCount() < LEAGUE_MIN_CLUBS) {
        ShowMessage("%s", GetText(44));
        saveFailed = 1;
        done = 0;
        return;
    }
    averageRating = AverageOfMembers();
    const LeagueRecord record = PageRecord();
    ByteWriter bytes;
    WriteLeagueRecord(record, bytes);

    RecordFile file(DATA_VERSION, LEAGUE_TABLE_HEADER);
    // An id the table cannot take is refused before the old record is deleted: a rewrite that is
    // opened is always written at its end.
    int written = leagueId >= 1 && file.Open(TablePath(table).c_str(), RecordFile::MODE_REWRITE);
    if (written) {
        // A saved league moves to the end of its table.
        if (file.HasId(leagueId)) file.Delete(file.IndexOfId(leagueId));
        written = file.AppendRecord(leagueId, bytes.Bytes().data(), uint32_t(bytes.Size()));
        written = file.Close() && written;
    }
    if (!written) {
        // The changes stay unsaved, and the page open: leaving asks again.
        ShowMessage("The league could not be saved: its table cannot be written.");
        saveFailed = 1;
        done = 0;
        return;
    }
    membersChanged = 0;
    TakeSnapshot();
}

int32_t LeagueEditor::IsModified()
{
    if (membersChanged && (snapshot.clubCount != uint32_t(MemberCount()) || snapshotIds != MemberIds())) return 1;
    if (snapshot.optionD != uint32_t(optionD) || !TextFieldEquals(snapshot.name, sizeof snapshot.name, league->name))
        return 1;
    return snapshot.optionB != uint32_t(optionB) || snapshot.optionA != uint32_t(optionA) ||
           snapshot.optionC != uint32_t(optionC) || snapshot.nationCode != uint32_t(nationCode);
}

int32_t LeagueEditor::AskSave()
{
    leaving = 1;
    saveFailed = 0;
    int32_t answer = 0;
    if (!IsStored(LEAGUE_TABLE)) {
        if (IsModified()) {
            answer = AskQuestion("%s", GetText(41));
            if (answer) Save(LEAGUE_TABLE);
        }
    } else if (IsModified()) {
        answer = 1;
        Save(LEAGUE_TABLE);
    }
    leaving = 0;
    return answer;
}
