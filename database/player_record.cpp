// The stored player of the table "spieler" (286 bytes) and its codec to and from a Player.
#include "database/player_record.h"

#include "core/byte_reader.h"
#include "core/language.h"
#include "database/text_field.h"

#include "core/safeguards.h"

// Moves players between the packed 286-byte record, the PlayerRecord struct and the in-memory
// Player. Loading runs ReadPlayerRecord and then DecodePlayerRecord; saving runs
// EncodePlayerRecord and then WritePlayerRecord. Fields are transferred one by one because the
// stored form has no padding, so the order of the calls is the file layout and must be the same in
// reader and writer.
int ReadPlayerRecord(const void* data, size_t size, PlayerRecord* out)
{
    *out = PlayerRecord{};
    if (size < PLAYER_RECORD_SIZE) return 0;
    ByteReader in(data, PLAYER_RECORD_SIZE);
    in.String(out->name, sizeof out->name, sizeof out->name);
    in.String(out->picture, sizeof out->picture, sizeof out->picture);
    ReadFaceDescriptor(in, &out->face);
    out->hasClub = in.U32();
    out->clubId = in.I32();
    out->age = in.U32();
    out->height = in.U32();
    out->weight = in.U32();
    out->nationCode = in.U32();
    out->positionCode = in.U32();
    for (int32_t& s : out->skills) s = in.I32();
    for (uint32_t& w : out->words) w = in.U32();
    out->strength = in.U32();
    out->valueField = in.U32();
    out->listedPosition = in.U32();
    return in.Ok() ? 1 : 0;
}

void WritePlayerRecord(const PlayerRecord& rec, ByteWriter& out)
{
    out.String(rec.name, sizeof rec.name);
    out.String(rec.picture, sizeof rec.picture);
    WriteFaceDescriptor(out, rec.face);
    out.U32(rec.hasClub);
    out.I32(rec.clubId);
    out.U32(rec.age);
    out.U32(rec.height);
    out.U32(rec.weight);
    out.U32(rec.nationCode);
    out.U32(rec.positionCode);
    for (int32_t s : rec.skills) out.I32(s);
    for (uint32_t w : rec.words) out.U32(w);
    out.U32(rec.strength);
    out.U32(rec.valueField);
    out.U32(rec.listedPosition);
}

void EncodePlayerRecord(PlayerRecord* out, const Player* p)
{
    *out = PlayerRecord{};
    CopyTextField(out->name, p->name);
    CopyTextField(out->picture, p->picture);
    // Negative numbers keep their bits in the unsigned fields, and the cast back in
    // DecodePlayerRecord restores them.
    out->age = uint32_t(p->age);
    out->height = uint32_t(p->height);
    out->weight = uint32_t(p->weight);
    out->nationCode = uint32_t(p->nationCode);
    out->positionCode = uint32_t(p->positionCode);
    for (int i = 0; i < SKILL_COUNT; i++) out->skills[i] = SkillToInt(p->skills[i]);
    for (int i = 0; i < PLAYER_WORD_COUNT; i++) out->words[i] = p->words[i];
    // Computed from the current skills and position; decoding ignores the stored number, since
    // Player works out its strength on demand.
    out->strength = uint32_t(p->GetStrength());
    out->valueField = p->valueField;
}

void DecodePlayerRecord(Player* p, PlayerRecord* rec)
{
    // Appearance, bonuses and current salary are not in the record, so the player keeps whatever
    // it held before.
    p->age = int32_t(rec->age);
    p->height = int32_t(rec->height);
    p->weight = int32_t(rec->weight);
    for (int i = 0; i < PLAYER_WORD_COUNT; i++) p->words[i] = rec->words[i];
    for (int i = 0; i < SKILL_COUNT; i++) p->skills[i] = double(rec->skills[i]);
    CopyTextField(p->name, rec->name);
    // Goes through the setter because the record holds no nationality group; it is derived from
    // the code here.
    p->SetNationality(int(rec->nationCode));
    p->valueField = rec->valueField;
    p->positionCode = int32_t(rec->positionCode);
    // The record is changed first, so the copy below gives the player the same picture name.
    if (TextFieldEquals(rec->picture, sizeof rec->picture, GetText(0)) || !rec->picture[0])
        SetTextField(rec->picture, NO_PLAYER_PICTURE);
    CopyTextField(p->picture, rec->picture);
}
