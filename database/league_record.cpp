// The stored league of the table "Liga": a 60-byte head and its member clubs, and the head's codec.
#include "database/league_record.h"

#include "core/byte_reader.h"
#include "database/id_name_entries.h"
#include "database/text_field.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

uint32_t StoredClubCount(const LeagueRecord& rec)
{
    return rec.clubCount > uint32_t(MAX_LEAGUE_CLUBS) ? uint32_t(MAX_LEAGUE_CLUBS) : rec.clubCount;
}

}  // namespace

int ReadLeagueHead(const void* data, size_t size, LeagueRecord* out)
{
    *out = LeagueRecord{};
    if (size < LEAGUE_HEAD_SIZE) return 0;
    ByteReader in(data, LEAGUE_HEAD_SIZE);
    in.String(out->name, sizeof out->name, sizeof out->name);
    out->kind = in.U32();
    out->clubCount = in.U32();
    out->nationCode = in.U32();
    out->averageRating = in.U32();
    out->optionA = in.U32();
    out->optionB = in.U32();
    out->optionC = in.U16();
    out->optionD = in.U16();
    if (!in.Ok() || out->clubCount > uint32_t(MAX_LEAGUE_CLUBS)) {
        *out = LeagueRecord{};
        return 0;
    }
    return 1;
}

int ReadLeagueRecord(const void* data, size_t size, LeagueRecord* out)
{
    if (!ReadLeagueHead(data, size, out)) return 0;
    // The members must lie inside the record: a count that claims more is refused, not read past.
    if (size < LeagueRecordSize(out->clubCount)) {
        *out = LeagueRecord{};
        return 0;
    }
    ByteReader in(data, size);
    in.Seek(LEAGUE_HEAD_SIZE);
    ReadIdNameEntries(in, out->clubs, out->clubCount, &LeagueClubEntry::clubId);
    return 1;
}

void WriteLeagueHead(const LeagueRecord& rec, ByteWriter& out)
{
    out.String(rec.name, sizeof rec.name);
    out.U32(rec.kind);
    out.U32(StoredClubCount(rec));
    out.U32(rec.nationCode);
    out.U32(rec.averageRating);
    out.U32(rec.optionA);
    out.U32(rec.optionB);
    out.U16(rec.optionC);
    out.U16(rec.optionD);
}

void WriteLeagueRecord(const LeagueRecord& rec, ByteWriter& out)
{
    WriteLeagueHead(rec, out);
    WriteIdNameEntries(out, rec.clubs, StoredClubCount(rec), &LeagueClubEntry::clubId);
}

void EncodeLeagueHead(LeagueRecord* out, const League* l)
{
    // Only the head is cleared: members already in the record are kept for the league editor.
    memset(out->name, 0, sizeof out->name);
    out->kind = 0;
    out->clubCount = 0;
    out->nationCode = 0;
    out->averageRating = 0;
    out->optionA = 0;
    out->optionB = 0;
    out->optionC = 0;
    out->optionD = 0;

    CopyTextField(out->name, l->name);
    out->kind = uint32_t(l->kind);
}

void DecodeLeagueHead(League* l, const LeagueRecord* rec)
{
    CopyTextField(l->name, rec->name);
    l->kind = int32_t(rec->kind);
}
