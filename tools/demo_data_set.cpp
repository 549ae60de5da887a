// The demo data set: tables written through the record codecs, pictures drawn in code.
#include "tools/demo_data_set.h"

#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "platform/file.h"
#include "tools/demo_art.h"
#include "tools/record_table_writer.h"

#include <cstdint>
#include <vector>

#include "core/safeguards.h"

namespace {

// The club is an id from kClubs; a null picture means the player gets the no-picture name and no
// file is drawn.
struct DemoPlayer {
    int id;
    const char* name;
    int club;
    const char* picture;
};
// The order matters: the club loop takes these two at a time in the order of kClubs, without
// looking at the club field, so each pair must name the club at the same place there.
const DemoPlayer kPlayers[DEMO_DATA_PLAYERS] = {
    {101, "Anton Adam", 11, "adam_064.spr"}, {102, "Bruno Bach", 11, nullptr}, {103, "Carl Camp", 12, "camp_064.spr"},
    {104, "Dirk Dorn", 12, nullptr},         {105, "Emil Eck", 13, nullptr},    {106, "Fritz Fink", 13, nullptr},
};

// A null big or small picture is replaced by its no-picture name; the colour fills whichever
// badges are drawn.
struct DemoClub {
    int id;
    const char* name;
    const char* big;
    const char* small;
    uint32_t colour;
};
const DemoClub kClubs[] = {
    {11, "Adler", "adler_064.spr", "adler_032.spr", 0xC03020},
    {12, "Baeren", "baeren_064.spr", nullptr, 0x2050C0},
    {13, "Cobra", nullptr, nullptr, 0x20A040},
};

// Holds exactly two club ids; their names are looked up in kClubs when the record is built.
struct DemoLeague {
    int id;
    const char* name;
    uint32_t clubs[2];
};
const DemoLeague kLeagues[] = {{21, "Nordliga", {11, 12}}, {22, "Suedliga", {12, 13}}};

// Returns 0 so that a caller can set the reason and leave in one statement; a null error drops the
// text.
int Fail(std::string* error, const std::string& what)
{
    if (error) *error = what;
    return 0;
}

// A round badge of the colour on a keyed ground, with a lighter rim.
DemoArt Badge(int size, uint32_t colour)
{
    // Distances are compared squared, which avoids a root. At size 64 the centre is 32 and the
    // radius 31: a squared distance above 961 is cleared, one above 784 is rim, and the rest is
    // the badge's face.
    DemoArt art(size, size);
    const int c = size / 2, r = size / 2 - 1;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            const int d = (x - c) * (x - c) + (y - c) * (y - c);
            // Adds 0 to 7 to the lowest colour byte for faint diagonal shading. That byte must be
            // at most 0xF8, or the sum would carry into the next one.
            if (d > r * r) art.Clear(x, y);
            else art.Set(x, y, d > (r - 3) * (r - 3) ? 0xE0C060 : colour + uint32_t((x + y) % 8));
        }
    return art;
}

}  // namespace

// Pictures are saved while the records are gathered, and the tables come last. A picture that
// fails therefore ends the run before any table is written, though earlier pictures remain.
int WriteDemoDataSet(const char* home, const char* name, std::string* error)
{
    const std::string root = std::string(home) + "/";
    const std::string folder = root + "Editor/" + name;
    // The parent comes first, as the data set's folder lies inside it. The results are not looked
    // at, so folders that exist already do not stop a second run.
    platform::MakeDirectory((root + "Editor").c_str());
    platform::MakeDirectory(folder.c_str());

    std::vector<TableRecord> players, clubs, leagues;
    for (int i = 0; i < DEMO_DATA_PLAYERS; i++) {
        const DemoPlayer& d = kPlayers[i];
        PlayerRecord p{};
        CopyString(p.name, d.name);
        CopyString(p.picture, d.picture ? d.picture : NO_PLAYER_PICTURE);
        p.hasClub = 1;
        p.clubId = d.club;
        p.age = uint32_t(20 + i);
        p.height = 180;
        p.weight = 75;
        p.nationCode = 12;
        p.positionCode = p.listedPosition = 35;
        // Spreads the skills over 40 to 89 in a repeatable way: for i = 2 and k = 5 the sum is 14
        // + 15 = 29, giving 69, while i = 5 and k = 5 reach 50 and wrap to 40.
        for (int k = 0; k < SKILL_COUNT; k++) p.skills[k] = 40 + (i * 7 + k * 3) % 50;
        p.strength = 60;
        players.push_back(MakeTableRecord(d.id, p));
        if (d.picture && !SaveDemoSprite(Badge(64, 0x806040 + uint32_t(i) * 0x10), (root + "pics/player/" + d.picture).c_str(), DEMO_GREEN_KEY))
            return Fail(error, std::string("cannot write the picture ") + d.picture);
    }
    // Index in kPlayers of the current club's first player; it moves on by two per club, so
    // kPlayers needs two entries for each club.
    int first = 0;
    for (const DemoClub& d : kClubs) {
        ClubRecord c{};
        CopyString(c.name, d.name);
        CopyString(c.bigPicture, d.big ? d.big : NO_BIG_CLUB_PICTURE);
        CopyString(c.smallPicture, d.small ? d.small : NO_SMALL_CLUB_PICTURE);
        c.nationCode = 12;
        c.kitA = c.kitB = NoKit();
        c.squadCount = 2;
        for (int k = 0; k < 2; k++) {
            c.squad[k].playerId = uint32_t(kPlayers[first + k].id);
            CopyString(c.squad[k].name, kPlayers[first + k].name);
        }
        first += 2;
        clubs.push_back(MakeTableRecord(d.id, c));
        if (d.big && !SaveDemoSprite(Badge(64, d.colour), (root + "pics/teams/big/" + d.big).c_str(), DEMO_GREEN_KEY))
            return Fail(error, std::string("cannot write the picture ") + d.big);
        if (d.small && !SaveDemoSprite(Badge(32, d.colour), (root + "pics/teams/small/" + d.small).c_str(), DEMO_GREEN_KEY))
            return Fail(error, std::string("cannot write the picture ") + d.small);
    }
    for (const DemoLeague& d : kLeagues) {
        LeagueRecord l{};
        CopyString(l.name, d.name);
        l.kind = 1;
        l.nationCode = 12;
        l.clubCount = 2;
        for (int k = 0; k < 2; k++) {
            l.clubs[k].clubId = d.clubs[k];
            // Finds the club's name by its id. An id that is not in kClubs would leave the name
            // empty, as the record starts zeroed.
            for (const DemoClub& c : kClubs)
                if (c.id == int(d.clubs[k])) CopyString(l.clubs[k].name, c.name);
        }
        leagues.push_back(MakeTableRecord(d.id, l));
    }
    // Written in turn up to the first failure; the message names the folder, not the table, and
    // tables already written stay.
    if (!WriteRecordFile((folder + "/spieler.twk").c_str(), PLAYER_TABLE_HEADER, players) ||
        !WriteRecordFile((folder + "/verein.twk").c_str(), CLUB_TABLE_HEADER, clubs) ||
        !WriteRecordFile((folder + "/Liga.twk").c_str(), LEAGUE_TABLE_HEADER, leagues))
        return Fail(error, "cannot write the tables of " + folder);
    return 1;
}
