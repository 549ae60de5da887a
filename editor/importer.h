// Import of the players, clubs or leagues of an export set into the current data set under new ids,
// with their references rewritten and their pictures copied into the home's picture folders.
#pragma once

#include "editor/copy_job.h"

#include <cstdint>
#include <vector>

class MenuSystem;
class RecordFile;

struct IdMapEntry {
    int32_t oldId;
    int32_t newId;
};

class Importer {
public:
    explicit Importer(MenuSystem* menu);
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

    // One whole run each, from the export file the user chooses.
    void ImportPlayers();
    // 1 when it imported, 0 when it stopped (it has said why).
    int ImportClubs();
    void ImportLeagues();

    // The runs on a chosen file (its folder is the set's): what the three runs do once the file is
    // chosen.
    void ImportPlayersFrom(const char* path);
    int ImportClubsFrom(const char* path);
    void ImportLeaguesFrom(const char* path);

    // Only during a league import.
    void AddIdMapping(int oldId, int newId);
    // The new id of an old club id; -1 outside a league import or when it is not mapped.
    int MapClubId(int oldId) const;

    // Copies the queued pictures, over existing ones only when the user allowed it.
    void RunCopyJobs();

    MenuSystem* menu;
    std::vector<CopyJob> copyJobs;
    int32_t leagueImport;
    int32_t keepExistingPictures;
    char setDirectory[COPY_PATH_SIZE];
    std::vector<IdMapEntry> idMap;
    int32_t pictureQuestionAsked;

private:
    // The start of every direct run: the picture question not yet asked, existing pictures kept.
    void StartRun();
    // Lets the user choose the run's export file; 0 after cancel. The set directory becomes its folder.
    int ChooseFile(int title, int description, const char* pattern, char* path, int pathSize);
    // The set directory from a chosen path; 0 when it does not fit.
    int TakeSetDirectory(const char* path);
    // Queues the copy of the record's picture at the offset from the set into the home's picture
    // folder, asking once per run when a picture is there already; a name that is not plain is not
    // copied.
    void QueuePicture(const char* folder, const std::vector<uint8_t>& record, size_t offset);
    // Appends a player record read from the set to the data set's player table under a new id, with
    // the club given (-1: none) and his picture queued; a picture name that is not plain becomes the
    // no-picture name. The new id, or -1 when the record is no player or could not be written.
    int AppendPlayer(RecordFile& players, std::vector<uint8_t>* record, int clubId);
};
