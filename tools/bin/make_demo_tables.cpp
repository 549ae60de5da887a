// make_demo_tables FOLDER PLAYERS CLUBS: writes a player table "spieler.twk" of PLAYERS players and a
// club table "verein.twk" of CLUBS clubs into FOLDER (a data set of a demo home), the same every time.
// Players are "Player 01" ... at nations 12 and 20 by turns; each club but the last holds one player
// of its own (ids from 1000), the last none; clubs 7 and 8 share the name "Twin City".
#include "core/strings.h"
#include "database/club_record.h"
#include "database/player.h"
#include "database/player_record.h"
#include "database/position_codes.h"
#include "database/text_field.h"
#include "platform/random.h"
#include "platform/text_encoding.h"
#include "tools/record_table_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    const int players = argc == 4 ? atoi(argv[2]) : -1, clubs = argc == 4 ? atoi(argv[3]) : -1;
    if (players < 0 || players > 999 || clubs < 0 || clubs > 999) {
        fprintf(stderr, "usage: make_demo_tables FOLDER PLAYERS CLUBS (each 0..999)\n");
        return 2;
    }
    const std::string folder = platform::Utf8ToCp1252(argv[1]);
    platform::SeedRandom(1);
    std::vector<TableRecord> records;
    for (int i = 1; i <= players; i++) {
        Player p;
        FormatString(p.name, sizeof p.name, "Player %02d", i);
        p.SetNationality(i % 2 ? 12 : 20);
        const uint32_t position = ListIndexToPosition(uint32_t(i % SPECIFIC_POSITION_COUNT));
        p.GenerateSkills(int(position), 30 + i);
        PlayerRecord rec;
        EncodePlayerRecord(&rec, &p);
        rec.clubId = -1;
        rec.listedPosition = position;
        records.push_back(MakeTableRecord(i, rec));
    }
    if (!WriteRecordFile((folder + "\\spieler.twk").c_str(), PLAYER_TABLE_HEADER, records)) {
        fprintf(stderr, "make_demo_tables: cannot write the player table into %s\n", argv[1]);
        return 1;
    }
    records.clear();
    for (int j = 1; j <= clubs; j++) {
        ClubRecord rec{};
        if (j == 7 || j == 8) SetTextField(rec.name, "Twin City");
        else FormatString(rec.name, sizeof rec.name, "Club %02d", j);
        CopyString(rec.bigPicture, NO_BIG_CLUB_PICTURE);
        CopyString(rec.smallPicture, NO_SMALL_CLUB_PICTURE);
        rec.nationCode = uint16_t(j % 2 ? 12 : 20);
        rec.money = uint32_t(j * 1000);
        if (j < clubs) {
            rec.squadCount = 1;
            rec.squad[0].playerId = uint32_t(1000 + j);
            FormatString(rec.squad[0].name, sizeof rec.squad[0].name, "Own %02d", j);
        }
        records.push_back(MakeTableRecord(j, rec));
    }
    if (!WriteRecordFile((folder + "\\verein.twk").c_str(), CLUB_TABLE_HEADER, records)) {
        fprintf(stderr, "make_demo_tables: cannot write the club table into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
