// The import runs: export files read record by record, appended to the data set's tables under new ids.
#include "editor/importer.h"

#include "core/byte_writer.h"
#include "core/language.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "editor/editor_globals.h"
#include "editor/export_files.h"
#include "editor/exporter.h"
#include "editor/file_requester.h"
#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/requester.h"
#include "platform/file.h"

#include <cstring>
#include <string>

#include "core/safeguards.h"

namespace {

// Reads an export file record by record and appends the readable records to the data set's tables,
// each under the table's next free id. A run goes from ChooseFile to its From method, which takes
// the set's folder from the path, opens source and tables, appends, closes, and only then copies
// the queued pictures. A league import runs the club import inside itself, and the club import
// brings the squads' players along. leagueImport tells the club import which of its two roles it
// has, and idMap carries the new club ids back to the leagues.
constexpr int PATH_SIZE = 600;

void Say(int text) { ShowMessage("%s", GetText(text)); }

// A picture field that is not a plain name becomes the no-picture name, so that the data set never
// receives it.
void ClearUnplainPicture(std::vector<uint8_t>* record, size_t offset, const char* noPicture)
{
    // A record too short for the whole field stays as it is, which keeps the writes below inside
    // the vector. The zeros wipe the old name and terminate the new one, so noPicture has to be
    // shorter than the field.
    if (record->size() < offset + PICTURE_FIELD_SIZE || PlainPictureAt(*record, offset)) return;
    char* field = reinterpret_cast<char*>(record->data() + offset);
    memset(field, 0, PICTURE_FIELD_SIZE);
    memcpy(field, noPicture, strlen(noPicture));
}

}  // namespace

Importer::Importer(MenuSystem* menu)
    : menu(menu), leagueImport(0), keepExistingPictures(1), setDirectory{}, pictureQuestionAsked(0)
{
}

// leagueImport and idMap are not reset here. ImportPlayersFrom and ImportClubsFrom do not call
// this, so when called directly they go on with the queue and the picture answer the importer
// already holds.
void Importer::StartRun()
{
    copyJobs.clear();
    keepExistingPictures = 1;
    pictureQuestionAsked = 0;
}

// Keeps everything up to and including the last separator of either kind: "C:\sets/a\liga.exp"
// gives "C:\sets/a\". A bare file name gives an empty directory, so the set's other files are then
// looked up relative to the current directory. The length must stay below the buffer size to leave
// room for the terminator.
int Importer::TakeSetDirectory(const char* path)
{
    const char* slash = strrchr(path, '\\');
    const char* forward = strrchr(path, '/');
    if (!slash || (forward && forward > slash)) slash = forward;
    const size_t length = slash ? size_t(slash - path) + 1 : 0;
    setDirectory[0] = 0;
    if (length >= sizeof setDirectory) return 0;
    memcpy(setDirectory, path, length);
    setDirectory[length] = 0;
    return 1;
}

int Importer::ChooseFile(int title, int description, const char* pattern, char* path, int pathSize)
{
    FileRequester requester(menu);
    requester.startDirectory = std::string(HomePath) + "\\" + EXPORT_FOLDER;
    FileRequesterDescriptor request{};
    CopyString(request.title, GetText(title));
    CopyString(request.descriptions, GetText(description));
    CopyString(request.patterns, pattern);
    request.filterCount = 1;
    const int chosen = requester.Run(&request, path, pathSize, NO_NAME_LIMIT);
    // The questions and messages that follow copy the screen for their backdrop.
    if (menu) {
        menu->InvalidateAll();
        menu->Redraw();
    }
    return chosen;
}

void Importer::ImportPlayers()
{
    StartRun();
    char path[PATH_SIZE];
    if (ChooseFile(444, 451, "spieler.exp", path, sizeof path)) ImportPlayersFrom(path);
}

int Importer::ImportClubs()
{
    // Makes ImportClubsFrom act as a run of its own, with its own set directory, picture copying
    // and closing message.
    leagueImport = 0;
    StartRun();
    char path[PATH_SIZE];
    if (!ChooseFile(445, 449, "verein.exp", path, sizeof path)) return 0;
    return ImportClubsFrom(path);
}

void Importer::ImportLeagues()
{
    StartRun();
    char path[PATH_SIZE];
    if (ChooseFile(443, 450, "Liga.exp", path, sizeof path)) ImportLeaguesFrom(path);
}

void Importer::QueuePicture(const char* folder, const std::vector<uint8_t>& record, size_t offset)
{
    const char* name = PlainPictureAt(record, offset);
    if (!name) return;
    char source[PATH_SIZE], destination[PATH_SIZE];
    FormatString(source, sizeof source, "%s%s%s", setDirectory, folder, name);
    FormatString(destination, sizeof destination, "%s\\%s%s", HomePath, folder, name);
    // The first picture found in place triggers the question, and the answer holds for the rest of
    // the run. The job is queued whatever the answer: overwriting is decided in RunCopyJobs, so
    // the answer also covers pictures queued before the question came up.
    if (keepExistingPictures && !pictureQuestionAsked && platform::FileExists(destination)) {
        if (AskQuestion("%s", GetText(454))) keepExistingPictures = 0;
        pictureQuestionAsked = 1;
    }
    CopyJob job;
    if (MakeCopyJob(&job, source, destination)) copyJobs.push_back(job);
}

int Importer::AppendPlayer(RecordFile& players, std::vector<uint8_t>* record, int clubId)
{
    // Cleaned in the raw bytes before they are parsed, so that the record written to the table and
    // the picture queued below use the same name.
    ClearUnplainPicture(record, PLAYER_PICTURE_AT, NO_PLAYER_PICTURE);
    PlayerRecord player;
    if (!ReadPlayerRecord(record->data(), record->size(), &player)) return -1;
    // The club named in the export is replaced in both fields together: club 12 gives hasClub 1,
    // and -1 gives hasClub 0.
    player.clubId = clubId;
    player.hasClub = clubId == -1 ? 0 : 1;
    const int id = players.NextFreeId();
    ByteWriter bytes;
    WritePlayerRecord(player, bytes);
    if (id < 1 || !players.AppendRecord(id, bytes.Bytes().data(), uint32_t(bytes.Size()))) return -1;
    // Queued only after the append succeeded, so a rejected player causes no picture copy.
    QueuePicture(PLAYER_PICTURE_FOLDER, *record, PLAYER_PICTURE_AT);
    return id;
}

void Importer::ImportPlayersFrom(const char* path)
{
    if (!TakeSetDirectory(path)) return Say(460);
    RecordFile in(DATA_VERSION, EXPORT_PLAYER_HEADER), players(DATA_VERSION, PLAYER_TABLE_HEADER);
    if (!in.Open(path, RecordFile::MODE_READ)) return Say(460);
    char table[PATH_SIZE];
    TablePath(table, sizeof table, TablePrefix, PLAYER_TABLE);
    if (!players.Open(table, RecordFile::MODE_REWRITE)) return Say(453);
    std::vector<int32_t> seen;
    std::vector<uint8_t> record;
    for (int i = 0; i < in.Count(); i++) {
        int32_t id = 0;
        // The id is tested only once the record could be read, and of several records with one id
        // the first wins. Players imported on their own get no club, because the club ids they
        // carry belong to the set.
        if (!ReadRecordAt(in, i, &record, &id) || SeenBefore(&seen, id)) continue;
        AppendPlayer(players, &record, -1);
    }
    in.Close();
    if (!players.Close()) return Say(453);
    RunCopyJobs();
    Say(448);
}

int Importer::ImportClubsFrom(const char* path)
{
    // Within a league import the set directory is already known, the club file has its own header,
    // and a failure is reported with the league run's text.
    const int failure = leagueImport ? 453 : 459;
    if (!leagueImport && !TakeSetDirectory(path)) {
        Say(failure);
        return 0;
    }
    RecordFile in(DATA_VERSION, leagueImport ? EXPORT_LEAGUE_CLUB_HEADER : EXPORT_CLUB_HEADER);
    if (!in.Open(path, RecordFile::MODE_READ)) {
        Say(failure);
        return 0;
    }
    char setPlayers[PATH_SIZE], playerTable[PATH_SIZE], clubTable[PATH_SIZE];
    FormatString(setPlayers, sizeof setPlayers, "%s%s.exp", setDirectory, PLAYER_TABLE);
    TablePath(playerTable, sizeof playerTable, TablePrefix, PLAYER_TABLE);
    TablePath(clubTable, sizeof clubTable, TablePrefix, CLUB_TABLE);
    RecordFile squadIn(DATA_VERSION, EXPORT_SQUAD_PLAYER_HEADER), players(DATA_VERSION, PLAYER_TABLE_HEADER),
        clubs(DATA_VERSION, CLUB_TABLE_HEADER);
    if (!squadIn.Open(setPlayers, RecordFile::MODE_READ) || !players.Open(playerTable, RecordFile::MODE_REWRITE) ||
        !clubs.Open(clubTable, RecordFile::MODE_REWRITE)) {
        Say(453);
        return 0;
    }
    std::vector<int32_t> seenClubs, seenPlayers;
    std::vector<uint8_t> record, playerRecord;
    auto* club = new ClubRecord;
    for (int i = 0; i < in.Count(); i++) {
        int32_t oldId = 0;
        if (!ReadRecordAt(in, i, &record, &oldId) || SeenBefore(&seenClubs, oldId)) continue;
        ClearUnplainPicture(&record, CLUB_BIG_PICTURE_AT, NO_BIG_CLUB_PICTURE);
        ClearUnplainPicture(&record, CLUB_SMALL_PICTURE_AT, NO_SMALL_CLUB_PICTURE);
        if (!ReadClubRecord(record.data(), record.size(), club)) continue;
        // Taken before the squad is handled, because each of its players is written with this id
        // as his club.
        const int newId = clubs.NextFreeId();
        if (newId < 1) continue;
        // A squad player the set does not hold, or one already given to another club, is dropped.
        uint32_t kept = 0;
        // The squad is compacted in place: kept never exceeds e, so no entry is overwritten before
        // it is read. If entry 1 of four is dropped, entries 0, 2 and 3 end up at 0, 1 and 2, and
        // squadCount becomes 3.
        for (uint32_t e = 0; e < club->squadCount; e++) {
            const int32_t playerId = int32_t(club->squad[e].playerId);
            if (SeenBefore(&seenPlayers, playerId) || !ReadRecordById(squadIn, playerId, &playerRecord)) continue;
            const int newPlayerId = AppendPlayer(players, &playerRecord, newId);
            if (newPlayerId < 1) continue;
            club->squad[kept] = club->squad[e];
            club->squad[kept].playerId = uint32_t(newPlayerId);
            kept++;
        }
        club->squadCount = kept;
        ByteWriter bytes;
        WriteClubRecord(*club, bytes);
        if (!clubs.AppendRecord(newId, bytes.Bytes().data(), uint32_t(bytes.Size()))) continue;
        // Reached only when the club is in the table, so leagues are never mapped to a club that
        // was not written.
        AddIdMapping(oldId, newId);
        QueuePicture(BIG_CLUB_PICTURE_FOLDER, record, CLUB_BIG_PICTURE_AT);
        QueuePicture(SMALL_CLUB_PICTURE_FOLDER, record, CLUB_SMALL_PICTURE_AT);
    }
    delete club;
    in.Close();
    squadIn.Close();
    // A single & calls Close on both tables even when the first one fails; && would skip the
    // second.
    const int written = players.Close() & clubs.Close();
    if (!written) {
        Say(453);
        return 0;
    }
    // The league run still has its own table to write; it copies the pictures and reports success
    // itself.
    if (leagueImport) return 1;
    RunCopyJobs();
    Say(448);
    return 1;
}

// The clubs go first because their import fills idMap, which the league loop needs to rewrite its
// references. leagueImport must be set before that call, or no mapping would be recorded.
void Importer::ImportLeaguesFrom(const char* path)
{
    setDirectory[0] = 0;
    StartRun();
    idMap.clear();
    leagueImport = 1;
    char table[PATH_SIZE], clubFile[PATH_SIZE];
    TablePath(table, sizeof table, TablePrefix, LEAGUE_TABLE);
    RecordFile in(DATA_VERSION, EXPORT_LEAGUE_HEADER), leagues(DATA_VERSION, LEAGUE_TABLE_HEADER);
    int ok = TakeSetDirectory(path) && in.Open(path, RecordFile::MODE_READ) &&
             leagues.Open(table, RecordFile::MODE_REWRITE);
    // No early return here: the lines at the end must still clear idMap and leagueImport, or the
    // next club import would run in its league role.
    if (!ok) Say(453);
    FormatString(clubFile, sizeof clubFile, "%s%s.exp", setDirectory, CLUB_TABLE);
    if (ok) ok = ImportClubsFrom(clubFile);
    if (ok) {
        std::vector<int32_t> seen;
        std::vector<uint8_t> record;
        for (int i = 0; i < in.Count(); i++) {
            int32_t oldId = 0;
            LeagueRecord league;
            if (!ReadRecordAt(in, i, &record, &oldId) || SeenBefore(&seen, oldId) ||
                !ReadLeagueRecord(record.data(), record.size(), &league))
                continue;
            // An old id could name an unrelated club of this data set: a club the set does not hold is
            // dropped from the league.
            uint32_t kept = 0;
            // Compacted in place like a squad. With old clubs 3, 8, 9 and only 3 and 9 mapped, to
            // 41 and 42, the league keeps 41 and 42 and clubCount is 2.
            for (uint32_t e = 0; e < league.clubCount; e++) {
                const int newClubId = MapClubId(int(league.clubs[e].clubId));
                if (newClubId < 1) continue;
                league.clubs[kept] = league.clubs[e];
                league.clubs[kept].clubId = uint32_t(newClubId);
                kept++;
            }
            league.clubCount = kept;
            const int newId = leagues.NextFreeId();
            ByteWriter bytes;
            WriteLeagueRecord(league, bytes);
            if (newId >= 1) leagues.AppendRecord(newId, bytes.Bytes().data(), uint32_t(bytes.Size()));
        }
        in.Close();
        if (!leagues.Close()) {
            Say(453);
            ok = 0;
        }
    }
    if (ok) RunCopyJobs();
    idMap.clear();
    leagueImport = 0;
    if (ok) Say(448);
}

void Importer::AddIdMapping(int oldId, int newId)
{
    if (leagueImport) idMap.push_back({oldId, newId});
}

int Importer::MapClubId(int oldId) const
{
    if (!leagueImport) return -1;
    // An old id occurs once at most, since ImportClubsFrom skips repeated club ids before it adds
    // a mapping.
    for (const IdMapEntry& entry : idMap)
        if (entry.oldId == oldId) return entry.newId;
    return -1;
}

void Importer::RunCopyJobs() { CopyPictureFiles(menu, copyJobs, 457, !keepExistingPictures); }
