// Record files: byte layout, rewrite with appends and deletion, update in place, damaged tables, a
// rewrite that never reaches Close and a table cut short while it is read.
#include "database/record_file.h"

#include "core/byte_writer.h"
#include "platform/crash_guard.h"
#include "platform/file.h"
#include "platform/process.h"
#include "tools/record_table_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Exercises a table file made of a 27-byte header, records packed back to back and a trailing
// index of offset, id and size. The tests store a table, take a RecordFile through Open, some
// changes and Close, then compare the file's bytes or read the records back. A rewrite builds its
// result beside the table and puts it in place at Close, while an update changes a record where it
// lies. BuildRecordFileBytes supplies both the input tables and the expected ones.
const char* const NAME = "TWK Spieler";

// The bytes depend on id and position, so a record read from a wrong offset or returned under a
// wrong id does not match: id 2 starts 14, 15, 16.
TableRecord Rec(int id, size_t size)
{
    TableRecord r{id, std::vector<uint8_t>(size)};
    // The id becomes unsigned before the multiplication, because INT32_MAX * 7 would overflow a
    // signed int. The cast then keeps the low byte.
    for (size_t k = 0; k < size; k++) r.bytes[k] = uint8_t(uint32_t(id) * 7u + k);
    return r;
}

// A failed read gives one byte 0xEE rather than an empty vector; otherwise a file that has
// vanished would compare equal to the empty file among the damaged tables.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> b;
    if (!platform::ReadWholeFile(path.c_str(), &b)) b.assign(1, 0xEE);  // differs from every table
    return b;
}

// Joins four bytes, low byte first, whatever the host's byte order. The caller must make sure that
// four bytes follow from at, since the vector access is unchecked.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Gives each test a directory of its own and removes it whole afterwards, so links, folders and
// .tmp files left by one test cannot disturb the next.
class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = platform::MakeTempDir("twkrecord");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a path built from an empty directory name.
        ASSERT_FALSE(dir.empty());
        path = dir + "/spieler.twk";
    }
    void TearDown() override { platform::RemoveTree(dir.c_str()); }

    // Puts a finished table at path without going through a RecordFile, so a test of reading does
    // not depend on a rewrite having worked. A failed ASSERT returns from Store alone; the calling
    // test goes on.
    void Store(const std::vector<TableRecord>& records, const char* name = NAME)
    {
        std::vector<uint8_t> b = BuildRecordFileBytes(name, RECORD_FILE_VERSION, records);
        ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), b.data(), b.size()));
    }
    // Every record of the table through a mode 0 opening, in index order.
    std::vector<TableRecord> ReadAll()
    {
        std::vector<TableRecord> out;
        RecordFile f(RECORD_FILE_VERSION, NAME);
        // A failed opening yields a record with id -99, which no test stores, so it also differs
        // from an expected empty list.
        if (!f.Open(path.c_str(), RecordFile::MODE_READ)) return {{-99, {}}};
        for (int i = 0; i < f.Count(); i++) {
            TableRecord r{f.Entry(i)->id, std::vector<uint8_t>(f.Entry(i)->size)};
            EXPECT_TRUE(f.SeekIndex(i));
            EXPECT_TRUE(f.Read(r.bytes.data(), uint32_t(r.bytes.size())));
            out.push_back(r);
        }
        EXPECT_TRUE(f.Close());
        return out;
    }
    // A rewrite builds the new table under the table's name plus .tmp. A rewrite that was
    // completed or refused must not leave that file behind.
    bool NoTempLeft() { return !platform::FileExists((path + ".tmp").c_str()); }

    std::string dir, path;
};

}  // namespace

TEST_F(RecordFileTest, NewTableLayout)
{
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));  // missing file: an empty table
    EXPECT_EQ(f.Count(), 0);
    std::vector<TableRecord> recs = {Rec(1, 286), Rec(2, 286), Rec(3, 286)};
    for (const TableRecord& r : recs) ASSERT_TRUE(f.AppendRecord(r.id, r.bytes.data(), 286));
    ASSERT_TRUE(f.Close());
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(NoTempLeft());

    std::vector<uint8_t> b = FileBytes(path);
    EXPECT_EQ(b, BuildRecordFileBytes(NAME, 1.1, recs));
    // Header, three records and three index entries of 12 bytes: 27 + 858 + 36 = 921.
    ASSERT_EQ(b.size(), 27u + 3 * 286 + 36);
    // The explicit length 15 makes the comparison cover the four NUL bytes that pad the 11
    // characters; a plain C string would end before them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 15), std::string("TWK Spieler\0\0\0\0", 15));
    EXPECT_EQ(U32At(b, 15), 3u);
    // Each record starts where the one before ends: 27, 27 + 286 = 313, 313 + 286 = 599.
    const uint32_t offsets[] = {27, 313, 599};
    for (int i = 0; i < 3; i++) {
        // The index comes last, so it is found from the end of the file: entry 0 lies at 921 - 36
        // = 885.
        size_t at = b.size() - 36 + 12 * i;
        EXPECT_EQ(U32At(b, at), offsets[i]);
        EXPECT_EQ(U32At(b, at + 4), uint32_t(i + 1));
        EXPECT_EQ(U32At(b, at + 8), 286u);
    }
    // The version 1.1 as a little-endian double.
    ByteWriter v;
    v.F64(1.1);
    // The version follows the 15-byte name and the 4-byte count, hence 19, and its 8 bytes
    // complete the header of 27.
    EXPECT_TRUE(std::equal(v.Bytes().begin(), v.Bytes().end(), b.begin() + 19));
    EXPECT_EQ(ReadAll(), recs);
}

TEST_F(RecordFileTest, AnEmptyTableOpensInEveryMode)
{
    for (int mode : {RecordFile::MODE_READ, RecordFile::MODE_REWRITE, RecordFile::MODE_UPDATE}) {
        // Stored again for each mode, so that a change made under one mode cannot carry over into
        // the next comparison. A header with count 0 is a valid table, unlike a file of no bytes,
        // which Open refuses.
        Store({});
        RecordFile f(RECORD_FILE_VERSION, NAME);
        ASSERT_TRUE(f.Open(path.c_str(), mode)) << "mode " << mode;
        EXPECT_EQ(f.Count(), 0);
        EXPECT_TRUE(f.Close());
        EXPECT_EQ(FileBytes(path), BuildRecordFileBytes(NAME, RECORD_FILE_VERSION, {})) << "mode " << mode;
    }
}

TEST_F(RecordFileTest, ReadingSeekingAndIds)
{
    Store({Rec(5, 10), Rec(2, 20), Rec(9, 30)});
    // The object gets 2.0 as its own version, so the 1.1 expected below has to come from the file.
    RecordFile f(2.0, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_READ));
    EXPECT_DOUBLE_EQ(f.Version(), 1.1);
    // The next id follows the highest one, not the count: ids 5, 2, 9 give 10, and gaps such as 1
    // are not filled.
    EXPECT_EQ(f.NextFreeId(), 10);
    EXPECT_EQ(f.IndexOfId(2), 1);
    EXPECT_EQ(f.IndexOfId(7), -1);
    EXPECT_EQ(f.HasId(9), 1);
    EXPECT_EQ(f.HasId(0), 0);
    // Valid indices are 0..2. Both refused seeks come before the first read, so the reads below
    // also show that a refused seek does not move the position.
    EXPECT_EQ(f.SeekIndex(3), 0);
    EXPECT_EQ(f.SeekIndex(-1), 0);
    // Sequential reading without seeks starts at the first record.
    std::vector<uint8_t> buf(30);
    ASSERT_TRUE(f.Read(buf.data(), 10));
    EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 10, Rec(5, 10).bytes.begin()));
    ASSERT_TRUE(f.Read(buf.data(), 20));
    EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 20, Rec(2, 20).bytes.begin()));
    ASSERT_TRUE(f.SeekId(9));
    ASSERT_TRUE(f.Read(buf.data(), 30));
    EXPECT_EQ(buf, Rec(9, 30).bytes);
    EXPECT_EQ(f.Read(buf.data(), 1), 0);  // the index is not record data
    EXPECT_EQ(f.SeekId(4), 0);
    EXPECT_TRUE(f.Close());

    struct Case {
        std::vector<int> ids;
        // The highest id plus one, and at least 1: {-4, 0} and an empty table both give 1, while
        // {3, INT32_MAX} has no following id that an int can hold.
        int next;
    } cases[] = {{{5, 2, 9}, 10}, {{}, 1}, {{-4, 0}, 1}, {{1}, 2}, {{3, INT32_MAX}, -1}};  // -1: no id is left
    for (const Case& c : cases) {
        std::vector<TableRecord> recs;
        for (int id : c.ids) recs.push_back(Rec(id, 3));
        Store(recs);
        ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_READ));
        EXPECT_EQ(f.NextFreeId(), c.next);
        f.Close();
    }
}

TEST_F(RecordFileTest, DeleteAndAppend)
{
    struct Case {
        const char* what;
        int deleteIndex;  // -1: none
        std::vector<TableRecord> appended;
        // Appended records go behind the remaining ones, so id 2, deleted from the middle and
        // added again, ends up last.
        std::vector<TableRecord> expected;
    } cases[] = {
        {"delete the middle", 1, {}, {Rec(1, 100), Rec(3, 300)}},
        {"delete the first", 0, {}, {Rec(2, 200), Rec(3, 300)}},
        {"delete then append the same id", 1, {Rec(2, 250)}, {Rec(1, 100), Rec(3, 300), Rec(2, 250)}},
        {"append only", -1, {Rec(4, 1)}, {Rec(1, 100), Rec(2, 200), Rec(3, 300), Rec(4, 1)}},
    };
    for (const Case& c : cases) {
        Store({Rec(1, 100), Rec(2, 200), Rec(3, 300)});
        RecordFile f(RECORD_FILE_VERSION, NAME);
        ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE)) << c.what;
        if (c.deleteIndex >= 0) {
            EXPECT_EQ(f.Delete(c.deleteIndex), 1) << c.what;
        }
        for (const TableRecord& r : c.appended) {
            // An append in two steps: the bytes first, then an entry that claims them with their
            // exact size. AppendRecord does both in one call.
            ASSERT_TRUE(f.Write(r.bytes.data(), uint32_t(r.bytes.size())));
            ASSERT_TRUE(f.AddIndexEntry(r.id, uint32_t(r.bytes.size())));
        }
        ASSERT_TRUE(f.Close()) << c.what;
        // Comparing whole files checks the packing, the count, the offsets and the index order at
        // once.
        EXPECT_EQ(FileBytes(path), BuildRecordFileBytes(NAME, 1.1, c.expected)) << c.what;
    }
    // Offsets of the deletion of the middle of 100, 200, 300.
    Store({Rec(1, 100), Rec(2, 200), Rec(3, 300)});
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    // Neither index exists among 0..2. The count of 2 after the one valid deletion shows that the
    // refused calls removed nothing.
    EXPECT_EQ(f.Delete(3), 0);
    EXPECT_EQ(f.Delete(-1), 0);
    ASSERT_TRUE(f.Delete(1));
    // The former third record is now entry 1, and its offset fell from 327 to 27 + 100 = 127
    // because the 200 bytes before it are gone. The index shows this before Close.
    EXPECT_EQ(f.Entry(1)->offset, 127u);
    EXPECT_EQ(f.Entry(1)->size, 300u);
    EXPECT_EQ(f.Count(), 2);
    ASSERT_TRUE(f.Close());
}

TEST_F(RecordFileTest, AppendProtocolIsChecked)
{
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    std::vector<uint8_t> a(40, 1);
    // Successive writes add up to one waiting record, so the entry must name the sum of 40, not
    // the 20 of the last call.
    ASSERT_TRUE(f.Write(a.data(), 20));
    ASSERT_TRUE(f.Write(a.data(), 20));
    EXPECT_EQ(f.AddIndexEntry(1, 41), 0);  // more than was written
    EXPECT_EQ(f.AddIndexEntry(1, 39), 0);  // less: the next record's entry would point at these bytes
    EXPECT_EQ(f.AddIndexEntry(1, 40), 1);
    ASSERT_TRUE(f.Write(a.data(), 5));  // never registered: dropped at Close
    ASSERT_TRUE(f.Close());
    // Without the five unclaimed bytes the index follows the record directly: 27 + 40 + 12 = 79
    // bytes.
    EXPECT_EQ(FileBytes(path), BuildRecordFileBytes(NAME, 1.1, {{1, a}}));
    // Changes need the right mode.
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_READ));
    // Index 0 and size 40 match the stored record, so WriteAt is refused here for the mode alone,
    // and Delete likewise.
    EXPECT_EQ(f.Write(a.data(), 1), 0);
    EXPECT_EQ(f.Delete(0), 0);
    EXPECT_EQ(f.WriteAt(0, a.data(), 40), 0);
    f.Close();
}

// New entries need an id of at least 1 that the table does not hold. AppendRecord and
// AddIndexEntry both enforce it, while Open accepts whatever ids a file already has.
TEST_F(RecordFileTest, IdsAreNewAndPositive)
{
    Store({Rec(1, 4), Rec(2, 4)});
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    std::vector<uint8_t> r = Rec(3, 6).bytes;
    // A second record under one id could never be read back; ids start at 1.
    for (int id : {2, 1, 0, -3}) EXPECT_EQ(f.AppendRecord(id, r.data(), 6), 0) << id;
    // This also proves that the four refused AppendRecord calls left no bytes behind: the entry of
    // size 6 accepted below must match all waiting bytes exactly.
    ASSERT_TRUE(f.Write(r.data(), 6));
    EXPECT_EQ(f.AddIndexEntry(2, 6), 0);
    EXPECT_EQ(f.AddIndexEntry(0, 6), 0);
    EXPECT_EQ(f.AddIndexEntry(3, 6), 1);  // the refused entries left the bytes waiting
    ASSERT_TRUE(f.Delete(0));
    EXPECT_EQ(f.AppendRecord(1, r.data(), 6), 1);  // deleted: its id is free again
    ASSERT_TRUE(f.Close());
    // Id 1 comes back at the end with the new six bytes, not at its old place with its old four.
    EXPECT_EQ(ReadAll(), (std::vector<TableRecord>{Rec(2, 4), {3, r}, {1, r}}));

    // A table that already holds such ids is read and rewritten as it is.
    std::vector<TableRecord> odd = {Rec(4, 3), Rec(4, 5), Rec(0, 2)};
    Store(odd);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    EXPECT_EQ(f.Count(), 3);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadAll(), odd);
}

// Close ends access to the records, but count, ids and offsets go on answering from memory. The
// next Open replaces them whether it succeeds or not.
TEST_F(RecordFileTest, CloseKeepsTheIndexUntilTheNextOpen)
{
    Store({Rec(5, 10), Rec(2, 20), Rec(9, 30)});
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_READ));
    ASSERT_TRUE(f.Close());
    // Forgetting it would hand out id 1 again.
    EXPECT_EQ(f.Count(), 3);
    EXPECT_EQ(f.HasId(9), 1);
    EXPECT_EQ(f.IndexOfId(2), 1);
    EXPECT_EQ(f.NextFreeId(), 10);
    ASSERT_NE(f.Entry(2), nullptr);
    // Header plus the two records before it: 27 + 10 + 20 = 57.
    EXPECT_EQ(f.Entry(2)->offset, 57u);
    std::vector<uint8_t> buf(10);
    EXPECT_EQ(f.Read(buf.data(), 10), 0);  // the records themselves are not kept

    // After a rewrite the index is the new table's.
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    // Index 2 is id 9, the highest. With it deleted and 12 appended the table holds 5, 2, 12, so
    // the next id is 13.
    ASSERT_TRUE(f.Delete(2));
    ASSERT_TRUE(f.AppendRecord(12, buf.data(), 10));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(f.Count(), 3);
    EXPECT_EQ(f.HasId(9), 0);
    EXPECT_EQ(f.NextFreeId(), 13);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_UPDATE));
    f.Close();
    EXPECT_EQ(f.NextFreeId(), 13);

    // The next Open starts afresh, also when it fails.
    EXPECT_EQ(f.Open((dir + "/missing.twk").c_str(), RecordFile::MODE_READ), 0);
    EXPECT_EQ(f.Count(), 0);
    // A failed Open answers like an empty table, so its result has to be checked before an id is
    // taken from NextFreeId.
    EXPECT_EQ(f.NextFreeId(), 1);
}

// A symbolic link waits at the .tmp name. Opening that name for writing in the ordinary way would
// follow the link and overwrite the file it points to.
TEST_F(RecordFileTest, RewriteNeverWritesThroughALinkLeftAtTheNewTable)
{
    Store({Rec(1, 10)});
    std::string victim = dir + "/elsewhere.txt";
    ASSERT_TRUE(platform::WriteWholeFile(victim.c_str(), "keep me", 7));
    // A rewrite carries the table's permissions over to the new file. The distinct 0600 shows
    // whether that step went through the link to the other file.
    ASSERT_TRUE(platform::SetPermissions(victim.c_str(), 0600));
    ASSERT_TRUE(platform::MakeSymbolicLink(victim.c_str(), (path + ".tmp").c_str()));
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    ASSERT_TRUE(f.AppendRecord(2, Rec(2, 5).bytes.data(), 5));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(FileBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_EQ(platform::GetPermissions(victim.c_str()), 0600);
    EXPECT_TRUE(platform::IsRegularFile(path.c_str()));  // the table, not a link to the other file
    EXPECT_EQ(ReadAll(), (std::vector<TableRecord>{Rec(1, 10), Rec(2, 5)}));
    EXPECT_TRUE(NoTempLeft());
}

// In an update the new bytes must have exactly the stored size, since the records are packed and a
// different length would leave a gap or run into the next one.
TEST_F(RecordFileTest, WriteAtChangesOnlyItsBytes)
{
    Store({Rec(1, 286), Rec(2, 286), Rec(3, 286)});
    std::vector<uint8_t> before = FileBytes(path);
    std::vector<uint8_t> fresh(286, 0xAB);
    {
        RecordFile f(RECORD_FILE_VERSION, NAME);
        ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_UPDATE));
        EXPECT_EQ(f.WriteAt(1, fresh.data(), 285), 0);  // not the stored size
        EXPECT_EQ(f.WriteAt(3, fresh.data(), 286), 0);
        EXPECT_EQ(f.WriteAt(1, fresh.data(), 286), 1);
        ASSERT_TRUE(f.Close());
    }
    std::vector<uint8_t> after = FileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); k++) {
        // Index 1 covers 27 + 286 = 313 up to, but not including, 599. Header, neighbours and
        // index must stay as they were.
        bool inside = k >= 313 && k < 599;
        ASSERT_EQ(after[k], inside ? 0xAB : before[k]) << k;
    }
    // In a rewrite the change lands in the new table.
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    std::vector<uint8_t> other(286, 0x11);
    EXPECT_EQ(f.WriteAt(0, other.data(), 286), 1);
    ASSERT_TRUE(f.Close());
    // Record 2 still has the bytes from the update above, so the rewrite carried it over from the
    // current file.
    EXPECT_EQ(FileBytes(path), BuildRecordFileBytes(NAME, 1.1, {{1, other}, {2, fresh}, Rec(3, 286)}));
}

TEST_F(RecordFileTest, VersionReadIsTheOneWrittenBack)
{
    std::vector<TableRecord> recs = {Rec(1, 8)};
    std::vector<uint8_t> b = BuildRecordFileBytes(NAME, 1.25, recs);
    ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), b.data(), b.size()));
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_READ));
    EXPECT_DOUBLE_EQ(f.Version(), 1.25);
    ASSERT_TRUE(f.Close());
    // The object still holds 1.25 from the read opening. The second object below shows that a
    // rewrite opening alone does not take the version from the file.
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(FileBytes(path), b);
    // A fresh object writes its own version.
    RecordFile g(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(g.Open(path.c_str(), RecordFile::MODE_REWRITE));
    ASSERT_TRUE(g.Close());
    EXPECT_EQ(FileBytes(path), BuildRecordFileBytes(NAME, 1.1, recs));
}

// A rewrite may start from nothing; reading and updating need an existing table, and the mode
// number 1 is refused.
TEST_F(RecordFileTest, MissingFiles)
{
    RecordFile f(RECORD_FILE_VERSION, NAME);
    EXPECT_EQ(f.Open(path.c_str(), RecordFile::MODE_READ), 0);
    EXPECT_EQ(f.Open(path.c_str(), RecordFile::MODE_UPDATE), 0);
    EXPECT_EQ(f.Open(path.c_str(), 1), 0);
    // A file of no bytes left by a failed opening would count as damaged, and the rewrite below
    // would then be refused instead of starting a new table.
    EXPECT_FALSE(platform::FileExists(path.c_str()));
    EXPECT_EQ(f.Close(), 1);  // nothing pending
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(FileBytes(path), BuildRecordFileBytes(NAME, 1.1, {}));
}

TEST_F(RecordFileTest, DamagedTablesOpenAsZeroAndStayUnchanged)
{
    std::vector<uint8_t> good = BuildRecordFileBytes(NAME, 1.1, {Rec(1, 100), Rec(2, 200)});
    // Overwrites four bytes, low byte first, in a copy of the good table, so each case carries one
    // change and the cases do not affect each other.
    auto patched = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        for (int k = 0; k < 4; k++) b[at + k] = uint8_t(v >> (8 * k));
        return b;
    };
    // Two entries of 12 bytes make 24. Entry 0 has its size at +8; entry 1 has its offset at +12
    // and its size at +20.
    const size_t indexAt = good.size() - 24;
    // Some cases miss by one: record 2 belongs at 127, not 128, with 200 bytes, not 201 or 199.
    // Others test the arithmetic: 0x7FFFFFFF entries of 12 bytes exceed 32 bits, and 27 +
    // 0xFFFFFFF0 would wrap to 11.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"other table's name", BuildRecordFileBytes("TWK Verein", 1.1, {Rec(1, 100)})},
        {"name that only begins alike", BuildRecordFileBytes("TWK Spieler2", 1.1, {Rec(1, 100)})},
        {"name without NUL", [&] {
             std::vector<uint8_t> b = good;
             // Eleven characters and four X fill all 15 bytes, so a comparison that waited for a
             // terminator would run on into the count.
             memcpy(b.data(), "TWK SpielerXXXX", 15);
             return b;
         }()},
        {"negative count", patched(15, 0xFFFFFFFF)},
        {"huge count", patched(15, 0x7FFFFFFF)},
        {"count one too many", patched(15, 3)},
        {"truncated index", std::vector<uint8_t>(good.begin(), good.end() - 5)},
        {"offset not packed", patched(indexAt + 12, 128)},
        {"size past the data", patched(indexAt + 20, 201)},
        {"size short of the index", patched(indexAt + 20, 199)},
        {"huge size", patched(indexAt + 8, 0xFFFFFFF0)},
        {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"empty file", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), c.bytes.data(), c.bytes.size()));
        for (int mode : {0, 2, 3}) {
            {
                // The inner scope ends before the file is compared, so anything the destructor
                // might write would show up too.
                RecordFile f(RECORD_FILE_VERSION, NAME);
                EXPECT_EQ(f.Open(path.c_str(), mode), 0) << c.what << " mode " << mode;
                EXPECT_EQ(f.Count(), 0);
                EXPECT_EQ(f.Close(), 1);
            }
            EXPECT_EQ(FileBytes(path), c.bytes) << c.what << " mode " << mode;
            EXPECT_TRUE(NoTempLeft()) << c.what;
        }
    }
}

TEST_F(RecordFileTest, FailedRewriteLeavesTheTable)
{
    Store({Rec(1, 10)});
    std::vector<uint8_t> before = FileBytes(path);
    // The new table cannot be made beside the old one.
    ASSERT_EQ(platform::MakeDirectory((path + ".tmp").c_str()), platform::MakeDirResult::Created);
    RecordFile f(RECORD_FILE_VERSION, NAME);
    // The failure has to appear at Open, before the caller has made changes that could not be
    // saved.
    EXPECT_EQ(f.Open(path.c_str(), RecordFile::MODE_REWRITE), 0);
    EXPECT_EQ(FileBytes(path), before);
    platform::RemoveDirectory((path + ".tmp").c_str());
    // A table that exists but cannot be read is no empty table.
    std::string folder = dir + "/verein.twk";
    ASSERT_EQ(platform::MakeDirectory(folder.c_str()), platform::MakeDirResult::Created);
    // Open must tell this apart from a missing file: if each failed read counted as an empty
    // table, Close would try to put a new one here.
    EXPECT_EQ(f.Open(folder.c_str(), RecordFile::MODE_REWRITE), 0);
    EXPECT_TRUE(platform::IsDirectory(folder.c_str()));
}

// The new table is a different file from the old one, so the old permissions last only if the
// rewrite copies them.
TEST_F(RecordFileTest, RewriteKeepsPermissionsAndRespectsReadOnlyTables)
{
    Store({Rec(1, 10)});
    ASSERT_TRUE(platform::SetPermissions(path.c_str(), 0640));
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    ASSERT_TRUE(f.AppendRecord(2, Rec(2, 5).bytes.data(), 5));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(platform::GetPermissions(path.c_str()), 0640);

    // Renaming a file over another needs write permission on the directory, not on the file
    // replaced. Open therefore has to refuse a read-only table itself.
    ASSERT_TRUE(platform::SetPermissions(path.c_str(), 0444));
    std::vector<uint8_t> before = FileBytes(path);
    // Some users, such as root, may write to a 0444 file, and then the refusal cannot be observed.
    // The mode r+b neither creates nor truncates, so the probe leaves the table unchanged.
    if (FILE* probe = platform::OpenFile(path.c_str(), "r+b")) {
        fclose(probe);
        GTEST_SKIP() << "this user may write read-only files";
    }
    EXPECT_EQ(f.Open(path.c_str(), RecordFile::MODE_REWRITE), 0);
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(NoTempLeft());
}

TEST_F(RecordFileTest, RewriteAbandonedBeforeCloseKeepsTheOldTable)
{
    std::vector<TableRecord> recs = {Rec(1, 286), Rec(2, 286), Rec(3, 286)};
    Store(recs);
    std::vector<uint8_t> before = FileBytes(path);
    // The block runs in a child process that shares the directory. Its exit does not unwind the
    // block, so the destructor of f cannot complete the rewrite. Exit code 1 would mean that Open
    // had failed and nothing was tested.
    EXPECT_EXIT(
        {
            RecordFile f(RECORD_FILE_VERSION, NAME);
            if (!f.Open(path.c_str(), RecordFile::MODE_REWRITE)) platform::QuickExit(1);
            f.Delete(0);
            std::vector<uint8_t> r(286, 0x55);
            f.AppendRecord(7, r.data(), 286);
            platform::QuickExit(0);  // the process ends between Open and Close
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(ReadAll(), recs);
    // The next rewrite goes through despite what the abandoned one left beside the table.
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    ASSERT_TRUE(f.Delete(2));
    ASSERT_TRUE(f.Close());
    // Records 1 and 2 remain. Had the child's changes got through, record 1 would be gone and id 7
    // present.
    EXPECT_EQ(ReadAll(), std::vector<TableRecord>(recs.begin(), recs.begin() + 2));
    EXPECT_TRUE(NoTempLeft());
}

TEST_F(RecordFileTest, DestructorClosesAndReopeningWorks)
{
    {
        RecordFile f(RECORD_FILE_VERSION, NAME);
        ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
        std::vector<uint8_t> r = Rec(4, 12).bytes;
        // No Close follows: the destructor at the end of the scope has to complete the rewrite, or
        // ReadAll finds no table.
        ASSERT_TRUE(f.AppendRecord(4, r.data(), 12));
    }
    EXPECT_EQ(ReadAll(), std::vector<TableRecord>{Rec(4, 12)});
    // One object: a read opening, then a rewrite of the same table, then an update opened over it.
    RecordFile f(RECORD_FILE_VERSION, NAME);
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_READ));
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_REWRITE));
    std::vector<uint8_t> r = Rec(5, 6).bytes;
    ASSERT_TRUE(f.AppendRecord(5, r.data(), 6));
    ASSERT_TRUE(f.Open(path.c_str(), RecordFile::MODE_UPDATE));  // the rewrite is closed first
    // A count of 2 means that the update sees record 5, so the pending rewrite was in place before
    // the file was read again.
    EXPECT_EQ(f.Count(), 2);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadAll(), (std::vector<TableRecord>{Rec(4, 12), Rec(5, 6)}));
}

// Another program cuts the table short while it is open for reading: the records beyond the cut read
// as missing, the process goes on, also on a thread under the crash guard.
TEST_F(RecordFileTest, ATableCutShortWhileOpenForReadingReadsAsEndingSooner)
{
    // The record at index 30 starts at 27 + 30000 = 30027. With pages of 4096 bytes that is well
    // past the page holding the cut at 27 + 2500 = 2527.
    std::vector<TableRecord> recs;
    for (int i = 1; i <= 40; i++) recs.push_back(Rec(i, 1000));
    // On POSIX systems, touching a mapped page beyond the end of its file raises SIGBUS. The read
    // must survive this both without the guard and inside it, where Run has to return 0.
    for (bool guarded : {false, true}) {
        Store(recs);
        // Carries the path in and the results out, since body captures nothing and receives one
        // untyped pointer.
        struct Run {
            std::string path;
            int before = 0, after = 0;
        } run{path};
        auto body = [](void* arg) {
            Run* r = static_cast<Run*>(arg);
            RecordFile f(RECORD_FILE_VERSION, NAME);
            if (!f.Open(r->path.c_str(), RecordFile::MODE_READ)) return;
            std::vector<uint8_t> rec(1000);
            // A good read before the cut shows that the opening works, so the failure afterwards
            // is due to the cut. If Open fails, this stays 0 and the check after the run reports
            // it.
            r->before = f.SeekIndex(0) && f.Read(rec.data(), 1000);
            // Cut inside record 2: the pages of the later records are gone from the mapping.
            if (truncate(platform::MapPath(r->path.c_str()).c_str(), RECORD_HEADER_SIZE + 2500) != 0) return;
            r->after = f.SeekIndex(30) && f.Read(rec.data(), 1000);
            f.Close();
        };
        if (guarded) {
            platform::CrashGuard guard;
            ASSERT_EQ(guard.Run(body, &run), 0);
        } else {
            body(&run);
        }
        EXPECT_EQ(run.before, 1) << guarded;
        EXPECT_EQ(run.after, 0) << guarded;
    }
}
