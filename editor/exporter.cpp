// The export runs and the records they write into an export set.
#include "editor/exporter.h"

#include "core/byte_writer.h"
#include "core/language.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/nation_codes.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "editor/editor_globals.h"
#include "editor/export_files.h"
#include "editor/main_menu.h"
#include "menu/requester.h"
#include "platform/file.h"

#include <string>

#include "core/safeguards.h"

namespace {

// Writes the marked records of one table into a folder of their own and then copies their
// pictures. RunExport drives a run: it fills the entry list, shows the chooser, asks for the set
// name at the first marked entry and hands each marked id to the export method of its kind. A
// league writes its clubs through ExportClub and a club its squad through CopyPlayer, so one call
// can add to several files. The lists of exported ids and the queue of copy jobs are shared by the
// whole run and emptied once the chooser has closed.
constexpr int PATH_SIZE = 600;

const char kPlayerFile[] = "spieler.exp";
const char kClubFile[] = "verein.exp";
const char kLeagueFile[] = "Liga.exp";
const char* const kPlayerFolders[] = {"pics\\", PLAYER_PICTURE_FOLDER};
// The order matters: MakeSetFolders makes these one at a time from the front, so "pics\" has to
// come before "pics\teams\" inside it.
const char* const kAllFolders[] = {"pics\\", PLAYER_PICTURE_FOLDER, "pics\\teams\\", BIG_CLUB_PICTURE_FOLDER,
                                   SMALL_CLUB_PICTURE_FOLDER};

void CannotOpen() { ShowMessage("%s", GetText(452)); }

}  // namespace

Exporter::Exporter(MenuSystem* menu)
    : menu(menu), done(0), nationFilterOn(0), positionFilterOn(0), nationCode(DEFAULT_NATION_CODE), positionCode(0),
      firstVisible(0), questionMarkShown(0), insideLeagueExport(0), kind(EXPORT_KIND_PLAYERS)
{
}

void Exporter::ExportPlayers() { RunExport(EXPORT_KIND_PLAYERS); }
void Exporter::ExportClubs() { RunExport(EXPORT_KIND_CLUBS); }
void Exporter::ExportLeagues() { RunExport(EXPORT_KIND_LEAGUES); }

void Exporter::RunExport(int runKind)
{
    kind = runKind;
    ReadEntries(kind);
    if (!RunChooser(kind)) return;
    // Ids left from an earlier run would make SeenBefore pass over records that this set still
    // needs.
    copyJobs.clear();
    exportedClubs.clear();
    exportedPlayers.clear();
    std::string setName;
    int exported = 0;
    for (size_t i = 0; i < entries.size() && i < marks.size(); i++) {
        if (!marks[i]) continue;
        // The set name is empty until one has been typed. With marks 0, 1, 1 the second entry asks
        // for the name and prepares the folder, and the third only adds to it.
        const int first = setName.empty();
        if (first) {
            char* typed = InputRequester(GetText(458), entries[i].name, MAX_EXPORT_SET_NAME, GetText(359), GetText(293));
            if (!typed) return;
            setName = typed;
            // The typed text is an array this method has to free, which it does as soon as the
            // text is copied.
            delete[] typed;
            // The name becomes a folder of "export\": nothing but a plain name is taken.
            if (!IsPlainFolderName(setName.c_str(), MAX_EXPORT_SET_NAME)) {
                CannotOpen();
                return;
            }
        }
        const int id = entries[i].id;
        const int ok = kind == EXPORT_KIND_PLAYERS ? ExportPlayer(id, first, setName.c_str())
                       : kind == EXPORT_KIND_CLUBS ? ExportClub(id, first, setName.c_str())
                                                   : ExportLeague(id, first, setName.c_str());
        // Stopping here also leaves the queued pictures uncopied. Records written before the
        // failure stay in the set.
        if (!ok) return;
        exported++;
    }
    // A cancelled chooser comes back with its marks cleared, so it ends here without a message.
    if (!exported) return;
    RunCopyJobs();
    ShowMessage("%s", GetText(447));
}

// For the set "Test" and kLeagueFile this gives HomePath\export\Test\Liga.exp. An empty file name
// leaves the set's folder with a backslash at its end.
void Exporter::SetPath(char* out, size_t size, const char* setName, const char* file) const
{
    FormatString(out, size, "%s\\%s%s\\%s", HomePath, EXPORT_FOLDER, setName, file);
}

// The callers need to tell a missing record from a table that does not open: 0 lets the run go on
// with the next record, -1 ends it.
int Exporter::ReadDataSetRecord(const char* table, const char* header, int id, std::vector<uint8_t>* stored)
{
    char path[PATH_SIZE];
    TablePath(path, sizeof path, TablePrefix, table);
    RecordFile file(DATA_VERSION, header);
    if (!file.Open(path, RecordFile::MODE_READ)) {
        CannotOpen();
        return -1;
    }
    const int held = ReadRecordById(file, id, stored);
    file.Close();
    return held;
}

// The asked file alone decides whether the question is put. After yes only the record files named
// are removed, so pictures copied earlier stay in the set.
int Exporter::ConfirmReplace(const char* setName, const char* asked, const char* const* removed, int count)
{
    char path[PATH_SIZE];
    SetPath(path, sizeof path, setName, asked);
    if (!platform::FileExists(path)) return 1;
    if (!AskQuestion("%s", GetText(446))) return 0;
    for (int i = 0; i < count; i++) {
        SetPath(path, sizeof path, setName, removed[i]);
        platform::RemoveFile(path);
    }
    return 1;
}

// Works from the outside in: the export folder, the set's folder, then those inside it. The
// results are not checked, so a folder that is already there does not stop the run.
void Exporter::MakeSetFolders(const char* setName, const char* const* folders, int count)
{
    char path[PATH_SIZE];
    FormatString(path, sizeof path, "%s\\%s", HomePath, EXPORT_FOLDER);
    platform::MakeDirectory(path);
    SetPath(path, sizeof path, setName, "");
    platform::MakeDirectory(path);
    for (int i = 0; i < count; i++) {
        SetPath(path, sizeof path, setName, folders[i]);
        platform::MakeDirectory(path);
    }
}

void Exporter::QueuePicture(const char* setName, const char* folder, const std::vector<uint8_t>& record, size_t offset)
{
    // The name points into the record, so the record has to outlive the two paths built from it
    // below.
    const char* name = PlainPictureAt(record, offset);
    if (!name) return;
    char source[PATH_SIZE], destination[PATH_SIZE];
    FormatString(source, sizeof source, "%s\\%s%s", HomePath, folder, name);
    FormatString(destination, sizeof destination, "%s\\%s%s\\%s%s", HomePath, EXPORT_FOLDER, setName, folder, name);
    CopyJob job;
    if (MakeCopyJob(&job, source, destination)) copyJobs.push_back(job);
}

int Exporter::CopyPlayer(RecordFile& players, RecordFile& out, int id, int clearClub, const char* setName)
{
    // The id is noted before the player is read, so one the table does not hold is not looked up
    // again for another squad.
    if (SeenBefore(&exportedPlayers, id)) return 1;
    std::vector<uint8_t> stored;
    PlayerRecord player;
    // A player the data set does not hold has nothing to write under his id.
    if (!ReadRecordById(players, id, &stored) || !ReadPlayerRecord(stored.data(), stored.size(), &player)) return 1;
    // Both fields go together: a player exported alone has no club record beside him in the set
    // for his club id to refer to.
    if (clearClub) {
        player.clubId = -1;
        player.hasClub = 0;
    }
    ByteWriter bytes;
    WritePlayerRecord(player, bytes);
    if (!out.AppendRecord(id, bytes.Bytes().data(), uint32_t(bytes.Size()))) return 0;
    // The name comes from the stored bytes, not from the record just written, and is queued only
    // after the append, so a player who could not be written brings no picture.
    QueuePicture(setName, PLAYER_PICTURE_FOLDER, stored, PLAYER_PICTURE_AT);
    return 1;
}

int Exporter::ExportPlayer(int id, int first, const char* setName)
{
    if (first) {
        const char* const removed[] = {kPlayerFile};
        // This has to come before the set file is opened below: by then the old file must be gone
        // and the folder made.
        if (!ConfirmReplace(setName, kPlayerFile, removed, 1)) return 0;
        MakeSetFolders(setName, kPlayerFolders, 2);
    }
    char tablePath[PATH_SIZE], setFile[PATH_SIZE];
    TablePath(tablePath, sizeof tablePath, TablePrefix, PLAYER_TABLE);
    SetPath(setFile, sizeof setFile, setName, kPlayerFile);
    RecordFile players(DATA_VERSION, PLAYER_TABLE_HEADER), out(DATA_VERSION, EXPORT_PLAYER_HEADER);
    if (!players.Open(tablePath, RecordFile::MODE_READ) || !out.Open(setFile, RecordFile::MODE_REWRITE)) {
        CannotOpen();
        return 0;
    }
    int ok = CopyPlayer(players, out, id, 1, setName);
    players.Close();
    // A failed close counts as a failed write, so the run stops instead of reporting a finished
    // export.
    if (!out.Close()) ok = 0;
    if (!ok) CannotOpen();
    return ok;
}

int Exporter::ExportClub(int id, int first, const char* setName)
{
    std::vector<uint8_t> stored;
    // Read before the question is put, so a table that does not open ends the run with an existing
    // set untouched.
    const int found = ReadDataSetRecord(CLUB_TABLE, CLUB_TABLE_HEADER, id, &stored);
    if (found < 0) return 0;
    auto* club = new ClubRecord;
    const int held = found && ReadClubRecord(stored.data(), stored.size(), club);
    // Done even when this club turns out not to be held: RunExport will not ask again, and the
    // clubs after it count on the folders.
    if (first) {
        const char* const removed[] = {kPlayerFile, kClubFile};
        if (!ConfirmReplace(setName, kClubFile, removed, 2)) {
            delete club;
            return 0;
        }
        MakeSetFolders(setName, kAllFolders, 5);
    }
    // A club the data set does not hold, or one of two exported leagues, is passed over.
    if (!held || SeenBefore(&exportedClubs, id)) {
        delete club;
        return 1;
    }
    // The club is written only once its players can be: a failure leaves no club without them.
    char path[PATH_SIZE], setFile[PATH_SIZE], clubFile[PATH_SIZE];
    TablePath(path, sizeof path, TablePrefix, PLAYER_TABLE);
    SetPath(setFile, sizeof setFile, setName, kPlayerFile);
    SetPath(clubFile, sizeof clubFile, setName, kClubFile);
    RecordFile players(DATA_VERSION, PLAYER_TABLE_HEADER), squadOut(DATA_VERSION, EXPORT_SQUAD_PLAYER_HEADER);
    RecordFile out(DATA_VERSION, insideLeagueExport ? EXPORT_LEAGUE_CLUB_HEADER : EXPORT_CLUB_HEADER);
    int ok = players.Open(path, RecordFile::MODE_READ) && squadOut.Open(setFile, RecordFile::MODE_REWRITE) &&
             out.Open(clubFile, RecordFile::MODE_REWRITE);
    if (ok) {
        ByteWriter bytes;
        WriteClubRecord(*club, bytes);
        // The club file is closed before any player is copied, and a failed append or close skips
        // the squad altogether.
        ok = out.AppendRecord(id, bytes.Bytes().data(), uint32_t(bytes.Size())) && out.Close();
    }
    if (ok) {
        QueuePicture(setName, BIG_CLUB_PICTURE_FOLDER, stored, CLUB_BIG_PICTURE_AT);
        QueuePicture(setName, SMALL_CLUB_PICTURE_FOLDER, stored, CLUB_SMALL_PICTURE_AT);
        // The 0 keeps each player's link to his club, unlike ExportPlayer. A player passed over
        // counts as success; the first failed write ends the loop.
        for (uint32_t i = 0; ok && i < club->squadCount; i++)
            ok = CopyPlayer(players, squadOut, int(club->squad[i].playerId), 0, setName);
        players.Close();
        if (!squadOut.Close()) ok = 0;
    }
    delete club;
    if (!ok) CannotOpen();
    return ok;
}

int Exporter::ExportLeague(int id, int first, const char* setName)
{
    insideLeagueExport = 1;
    std::vector<uint8_t> stored;
    const int found = ReadDataSetRecord(LEAGUE_TABLE, LEAGUE_TABLE_HEADER, id, &stored);
    if (found < 0) return 0;
    LeagueRecord league;
    const int held = found && ReadLeagueRecord(stored.data(), stored.size(), &league);
    if (first) {
        const char* const removed[] = {kPlayerFile, kClubFile, kLeagueFile};
        if (!ConfirmReplace(setName, kClubFile, removed, 3)) return 0;
        MakeSetFolders(setName, kAllFolders, 5);
    }
    if (!held) return 1;
    // The clubs get first as 0, or each would ask about the set again and remove what was just
    // written. The league's own record follows them, so a club that fails leaves no record of this
    // league behind.
    for (uint32_t i = 0; i < league.clubCount; i++)
        if (!ExportClub(int(league.clubs[i].clubId), 0, setName)) return 0;
    char path[PATH_SIZE];
    SetPath(path, sizeof path, setName, kLeagueFile);
    RecordFile out(DATA_VERSION, EXPORT_LEAGUE_HEADER);
    ByteWriter bytes;
    WriteLeagueRecord(league, bytes);
    if (!out.Open(path, RecordFile::MODE_REWRITE) || !out.AppendRecord(id, bytes.Bytes().data(), uint32_t(bytes.Size())) ||
        !out.Close()) {
        CannotOpen();
        return 0;
    }
    return 1;
}

void Exporter::RunCopyJobs() { CopyPictureFiles(menu, copyJobs, 456, 0); }
