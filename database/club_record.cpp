// The stored club of the table "verein": a 326-byte head and its squad, and the head's codec.
#include "database/club_record.h"

#include "core/byte_reader.h"
#include "core/language.h"
#include "database/id_name_entries.h"
#include "database/text_field.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

// Takes the fields one by one in stored order, because the struct's own layout may have padding
// that the record lacks. WriteClubHead must keep the same order and widths.
int ReadHead(ByteReader& in, ClubRecord* out)
{
    in.String(out->name, sizeof out->name, sizeof out->name);
    in.String(out->bigPicture, sizeof out->bigPicture, sizeof out->bigPicture);
    in.String(out->smallPicture, sizeof out->smallPicture, sizeof out->smallPicture);
    in.String(out->soundName, sizeof out->soundName, sizeof out->soundName);
    in.String(out->text1, sizeof out->text1, sizeof out->text1);
    out->rangeIndex = in.U32();
    out->rating = in.U32();
    out->money = in.U32();
    out->amountA = in.U32();
    out->amountB = in.U32();
    out->squadCount = in.U32();
    out->averageStrength = in.U16();
    out->nationCode = in.U16();
    out->option = in.U32();
    in.String(out->text2, sizeof out->text2, sizeof out->text2);
    // The kits start at 246 and 286 and take 40 bytes each, which ends the head at exactly 326.
    ReadKitDescriptor(in, &out->kitA);
    ReadKitDescriptor(in, &out->kitB);
    // The bound on squadCount also protects the callers, which use it to size the record and to
    // fill the fixed squad array.
    return in.Ok() && out->squadCount <= uint32_t(MAX_SQUAD);
}

uint32_t StoredSquadCount(const ClubRecord& rec)
{
    // Keeps the stored count and the number of entries written equal, and within the squad array:
    // 120 gives 99 for both.
    return rec.squadCount > uint32_t(MAX_SQUAD) ? uint32_t(MAX_SQUAD) : rec.squadCount;
}

}  // namespace

int ReadClubHead(const void* data, size_t size, ClubRecord* out)
{
    *out = ClubRecord{};
    if (size < CLUB_HEAD_SIZE) return 0;
    // Limited to the head even when the record is longer, so no head field can be filled from
    // squad bytes.
    ByteReader in(data, CLUB_HEAD_SIZE);
    if (!ReadHead(in, out)) {
        *out = ClubRecord{};
        return 0;
    }
    return 1;
}

int ReadClubRecord(const void* data, size_t size, ClubRecord* out)
{
    // The count is already known to be at most 99 after this, so the size computed from it cannot
    // overflow.
    if (!ReadClubHead(data, size, out)) return 0;
    // The squad must lie inside the record: a count that claims more is refused, not read past.
    if (size < ClubRecordSize(out->squadCount)) {
        *out = ClubRecord{};
        return 0;
    }
    // A second reader spans the whole record and skips the decoded head. With 2 players the
    // entries take bytes 326 to 393, so size must be at least 394.
    ByteReader in(data, size);
    in.Seek(CLUB_HEAD_SIZE);
    ReadIdNameEntries(in, out->squad, out->squadCount, &SquadEntry::playerId);
    return 1;
}

void WriteClubHead(const ClubRecord& rec, ByteWriter& out)
{
    out.String(rec.name, sizeof rec.name);
    out.String(rec.bigPicture, sizeof rec.bigPicture);
    out.String(rec.smallPicture, sizeof rec.smallPicture);
    out.String(rec.soundName, sizeof rec.soundName);
    out.String(rec.text1, sizeof rec.text1);
    out.U32(rec.rangeIndex);
    out.U32(rec.rating);
    out.U32(rec.money);
    out.U32(rec.amountA);
    out.U32(rec.amountB);
    // Not the raw squadCount: ReadHead refuses a head whose count is above 99.
    out.U32(StoredSquadCount(rec));
    out.U16(rec.averageStrength);
    out.U16(rec.nationCode);
    out.U32(rec.option);
    out.String(rec.text2, sizeof rec.text2);
    WriteKitDescriptor(out, rec.kitA);
    WriteKitDescriptor(out, rec.kitB);
}

void WriteClubRecord(const ClubRecord& rec, ByteWriter& out)
{
    WriteClubHead(rec, out);
    WriteIdNameEntries(out, rec.squad, StoredSquadCount(rec), &SquadEntry::playerId);
}

void EncodeClubHead(ClubRecord* out, const Club* c)
{
    // Only the head is cleared: a squad already in the record is kept for the club editor.
    memset(out->name, 0, sizeof out->name);
    memset(out->bigPicture, 0, sizeof out->bigPicture);
    memset(out->smallPicture, 0, sizeof out->smallPicture);
    memset(out->soundName, 0, sizeof out->soundName);
    memset(out->text1, 0, sizeof out->text1);
    out->rangeIndex = 0;
    out->rating = 0;
    out->money = 0;
    out->amountA = 0;
    out->amountB = 0;
    // The squad entries stay but now count as none, so WriteClubRecord stores no players until the
    // caller sets the count again.
    out->squadCount = 0;
    out->averageStrength = 0;
    out->nationCode = 0;
    out->option = 0;
    memset(out->text2, 0, sizeof out->text2);
    out->kitA = KitDescriptor{};
    out->kitB = KitDescriptor{};

    CopyTextField(out->name, c->name);
    CopyTextField(out->bigPicture, c->bigPicture);
    out->rating = c->rating;
}

void DecodeClubHead(Club* c, ClubRecord* rec)
{
    CopyTextField(c->name, rec->name);
    // The same text that a new Club gets as its name; here it marks a picture field as having no
    // picture.
    const char* none = GetText(0);
    // Both replacements must come before the copies into the club below, or the club would keep
    // the language text as a file name while the record holds the picture name.
    if (TextFieldEquals(rec->bigPicture, sizeof rec->bigPicture, none)) SetTextField(rec->bigPicture, NO_BIG_CLUB_PICTURE);
    if (TextFieldEquals(rec->smallPicture, sizeof rec->smallPicture, none))
        SetTextField(rec->smallPicture, NO_SMALL_CLUB_PICTURE);
    CopyTextField(c->bigPicture, rec->bigPicture);
    CopyTextField(c->smallPicture, rec->smallPicture);
    c->rating = rec->rating;
}
