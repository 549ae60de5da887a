// LoadClass: name resolution, disk before packs, pack reading, handles, corrupt packs.
#include "core/load_class.h"

#include "core/embedded_resource.h"
#include "platform/file.h"
#include "platform/mapped_file.h"
#include "platform/thread.h"
#include "tools/pack_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Tests how a file name becomes bytes: the name is resolved, looked for on disk, then in the packs
// in the order they were added, and read through a handle with its own position. A fixture gives
// each test a temporary root and a loader based on it, with helpers that put the same content on
// disk, in a pack file or in an embedded pack. A parameterised fixture repeats the handle checks
// on all three kinds. Later tests damage packs, use up the handle and pack limits, and read from
// two threads.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The step of 7 is odd, so any 256 neighbouring bytes all differ and a read from a slightly wrong
// offset cannot match by chance. Byte 90 is 90 * 7 + 3 = 633, stored as 121.
std::vector<uint8_t> Counting(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = uint8_t(i * 7 + 3);
    return v;
}

// Writes the low byte first, the order of the numbers in a pack. The four bytes from at must lie
// inside b; nothing checks it.
void PatchU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}

class LoadClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = platform::MakeTempDir("twkload");
        ASSERT_FALSE(root.empty());
        lc.SetBasePath((root + "/").c_str());
        // The two mappings differ on purpose in letter case and in the closing separator;
        // ResolveNames expects both to give the same form of path.
        lc.AddExtensionPath("sprites", "SPR");
        lc.AddExtensionPath("fonts\\", "fnt");
    }
    void TearDown() override
    {
        // Embedded resources are registered by name outside the fixture, with pointers into
        // stored. They have to go before stored is destroyed, or a later test could find a
        // dangling entry.
        for (const std::string& name : embedded) RemoveEmbeddedResource(name.c_str(), PACK_RESOURCE_TYPE);
        platform::RemoveTree(root.c_str());
    }
    void Disk(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = root + "/" + name;
        size_t slash = path.rfind('/');
        // Makes the parent folder of the file. For a plain name that is the root, which exists
        // already, so the result is not checked.
        platform::MakeDirectory(path.substr(0, slash).c_str());
        ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));
    }
    std::string Pack(const std::string& name, const std::vector<PackFile>& files, bool scrambled = true)
    {
        PackOptions o;
        o.scrambled = scrambled;
        return RawPack(name, BuildPack(files, o));
    }
    std::string RawPack(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = root + "/" + name;
        EXPECT_TRUE(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));
        return path;
    }
    // Registers pack bytes as an embedded resource kept alive by the fixture.
    void Embed(const std::string& name, std::vector<uint8_t> bytes)
    {
        // The registered pointer survives later calls: when stored grows, the inner vectors are
        // moved and keep their buffers. Changing a stored vector afterwards would break that.
        stored.push_back(std::move(bytes));
        SetEmbeddedResource(name.c_str(), PACK_RESOURCE_TYPE, stored.back().data(), stored.back().size());
        embedded.push_back(name);
    }
    std::string ReadAll(const char* name)
    {
        // With 0 as second argument a failed open gives null instead of ending the program, so
        // "<missing>" stands for an unknown name as well as for having no free handle.
        FileHandle* h = lc.Open(name, 0);
        if (!h) return "<missing>";
        std::string s(size_t(lc.GetSize(h)), '\0');
        int n = lc.Read(s.data(), int(s.size()), h);
        lc.Close(h);
        s.resize(size_t(n < 0 ? 0 : n));
        return s;
    }

    std::string root;
    LoadClass lc;
    std::vector<std::string> embedded;
    std::vector<std::vector<uint8_t>> stored;
};

TEST_F(LoadClassTest, ResolveNames)
{
    // Relative names are put in lower case with backslashes, then the folder mapped to the
    // extension goes in front. The extension follows the last dot of the last part: "a.b.SPR"
    // counts as spr, while "dir.spr/file" has none.
    struct Case {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"Mouse.SPR", "sprites\\mouse.spr"},
        {"mouse.spr", "sprites\\mouse.spr"},
        {"menu/Mouse.spr", "sprites\\menu\\mouse.spr"},
        // The mapped folder goes in front even of a name that holds folders.
        {"Sprites\\Mouse.spr", "sprites\\sprites\\mouse.spr"},
        {"F_8.FNT", "fonts\\f_8.fnt"},
        {"Editor.TGA", "editor.tga"},  // not mapped: only lower case
        {"Data/Liste.Txt", "data\\liste.txt"},
        {"noext", "noext"},
        {"a.b.SPR", "sprites\\a.b.spr"},
        {"dir.spr/file", "dir.spr\\file"},
        // Absolute names keep their case and separators.
        {"C:\\Game\\Mouse.SPR", "C:\\Game\\Mouse.SPR"},
        {"\\\\Server\\Share\\X.spr", "\\\\Server\\Share\\X.spr"},
        {"/home/User/Mouse.SPR", "/home/User/Mouse.SPR"},
    };
    for (const Case& c : cases) {
        char out[LOAD_PATH_SIZE];
        EXPECT_EQ(lc.ResolveName(c.name, out, sizeof out), 1) << c.name;
        EXPECT_STREQ(out, c.resolved) << c.name;
    }
    char out[LOAD_PATH_SIZE];
    // A result that does not fit is refused, never cut.
    std::string huge(300, 'a');
    EXPECT_EQ(lc.ResolveName(huge.c_str(), out, sizeof out), 0);
}

TEST_F(LoadClassTest, RemappedExtensionReplacesItsFolder)
{
    // The same extension in another letter case must hit the existing mapping. Were it added as a
    // second one, the older folder could still be found first.
    lc.AddExtensionPath("pictures/", "spr");
    char out[LOAD_PATH_SIZE];
    lc.ResolveName("Mouse.spr", out, sizeof out);
    EXPECT_STREQ(out, "pictures\\mouse.spr");
}

TEST_F(LoadClassTest, DiskFirstThenPacksInOrder)
{
    Disk("sprites/Mouse.spr", Bytes("disk"));
    // The names are spread so that each shows one step of the search: a.txt is in both pack files
    // and the first wins, b.txt is in the second and the embedded pack, and c.txt is in the
    // embedded one alone.
    std::string p1 = Pack("one.pak", {{"sprites\\mouse.spr", Bytes("one")}, {"a.txt", Bytes("one-a")}});
    std::string p2 = Pack("two.pak", {{"a.txt", Bytes("two-a")}, {"b.txt", Bytes("two-b")}}, false);
    ASSERT_EQ(lc.AddResourceFile(p1.c_str()), 1);
    ASSERT_EQ(lc.AddResourceFile(p2.c_str()), 1);
    PackOptions o;
    Embed("TestPack", BuildPack({{"b.txt", Bytes("emb-b")}, {"c.txt", Bytes("emb-c")}}, o));
    ASSERT_EQ(lc.AddEmbeddedResourceFile("TestPack"), 1);
    EXPECT_EQ(lc.PackCount(), 3);

    EXPECT_EQ(ReadAll("MOUSE.SPR"), "disk");  // disk found case-blind, before the first pack
    EXPECT_EQ(ReadAll("A.txt"), "one-a");
    EXPECT_EQ(ReadAll("b.TXT"), "two-b");
    EXPECT_EQ(ReadAll("c.txt"), "emb-c");
    EXPECT_EQ(ReadAll("d.txt"), "<missing>");
    // An absolute name is taken as it is, not under the base path.
    Disk("Abs/Case.Txt", Bytes("absolute"));
    EXPECT_EQ(ReadAll((root + "/Abs/Case.Txt").c_str()), "absolute");
}

TEST_F(LoadClassTest, ScrambledAndPlainDirectoriesReadAlike)
{
    std::vector<PackFile> files;
    for (int i = 0; i < 300; i++) {
        char name[32];
        // 37 and 300 have no common factor, so the 300 names are all different but come out of
        // order: i = 9 gives 333 % 300 = 33. The sizes run from 0 to 49, which includes empty
        // files.
        snprintf(name, sizeof name, "dir\\file%03d.bin", (i * 37) % 300);
        files.push_back({name, Counting(size_t(i % 50))});
    }
    PackOptions plain, scrambled;
    plain.scrambled = false;
    std::vector<uint8_t> a = BuildPack(files, plain), b = BuildPack(files, scrambled);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(memcmp(a.data() + PACK_HEADER_SIZE, b.data() + PACK_HEADER_SIZE, 64), 0);  // really scrambled
    // A second loader is needed because both packs hold the same names, and in one loader the
    // first pack would answer for both.
    LoadClass other;
    ASSERT_EQ(lc.AddResourceFile(RawPack("plain.pak", a).c_str()), 1);
    ASSERT_EQ(other.AddResourceFile(RawPack("scrambled.pak", b).c_str()), 1);
    for (const PackFile& f : files) {
        FileHandle* h1 = lc.Open(f.name.c_str(), 0);
        FileHandle* h2 = other.Open(f.name.c_str(), 0);
        ASSERT_TRUE(h1 && h2) << f.name;
        // One byte more than the file holds is asked for, so a read that runs into the next entry
        // returns too large a count. The spare byte is dropped before comparing.
        std::vector<uint8_t> r1(f.bytes.size() + 1), r2(f.bytes.size() + 1);
        ASSERT_EQ(lc.Read(r1.data(), int(r1.size()), h1), int(f.bytes.size()));
        ASSERT_EQ(other.Read(r2.data(), int(r2.size()), h2), int(f.bytes.size()));
        r1.pop_back();
        r2.pop_back();
        EXPECT_EQ(r1, f.bytes);
        EXPECT_EQ(r2, f.bytes);
        lc.Close(h1);
        other.Close(h2);
    }
}

// The same checks on each kind of handle: own disk file, disk pack entry, embedded pack entry.
class LoadClassKindsTest : public LoadClassTest, public ::testing::WithParamInterface<int> {
protected:
    void Provide(const char* name, const std::vector<uint8_t>& bytes)
    {
        // The neighbours give the entry bytes before and after it, so a start or an end that is
        // off by some bytes brings in foreign text instead of passing unnoticed.
        std::vector<PackFile> files = {{"aaa.txt", Bytes("before")}, {name, bytes}, {"zzz.txt", Bytes("after")}};
        if (GetParam() == FILE_KIND_DISK) {
            Disk(name, bytes);
        } else if (GetParam() == FILE_KIND_PACK) {
            ASSERT_EQ(lc.AddResourceFile(Pack("k.pak", files).c_str()), 1);
        } else {
            PackOptions o;
            Embed("KindPack", BuildPack(files, o));
            ASSERT_EQ(lc.AddEmbeddedResourceFile("KindPack"), 1);
        }
    }
};

TEST_P(LoadClassKindsTest, ReadClampsAtTheEnd)
{
    Provide("data.bin", Counting(120));
    FileHandle* h = lc.Open("data.bin", 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kind, GetParam());
    EXPECT_EQ(lc.GetSize(h), 120);
    uint8_t buf[100];
    lc.Seek(90, h, 0);
    // 120 - 90 leaves 30 bytes, and the count returned is what was really copied.
    EXPECT_EQ(lc.Read(buf, 100, h), 30);
    EXPECT_EQ(memcmp(buf, Counting(120).data() + 90, 30), 0);
    EXPECT_EQ(lc.Read(buf, 100, h), 0);
    lc.Seek(0, h, 0);
    // A negative count reads nothing and leaves the position alone: the next ten bytes start at 0
    // again.
    EXPECT_EQ(lc.Read(buf, -5, h), 0);
    EXPECT_EQ(lc.Read(buf, 10, h), 10);
    EXPECT_EQ(buf[9], Counting(120)[9]);
    lc.Close(h);
}

TEST_P(LoadClassKindsTest, SeekClamps)
{
    Provide("data.bin", Counting(120));
    FileHandle* h = lc.Open("data.bin", 0);
    ASSERT_TRUE(h);
    // Whence 0 counts from the start, 1 from the current position and 2 backwards from the end, so
    // offset 5 gives 120 - 5 = 115. A target outside the file on either side goes to the end, not
    // to the nearer edge: 10 - 20 gives 120. An unknown whence such as 7 leaves the position at
    // 10.
    struct Case {
        int from, offset, whence;
        uint32_t to;
    } cases[] = {
        {0, 5, 2, 115}, {0, 200, 0, 120}, {10, 20, 1, 30}, {10, -20, 1, 120}, {10, -5, 2, 120},
        {10, 0, 2, 120}, {10, 3, 7, 10},   {10, 120, 0, 120}, {10, -1, 0, 120},
    };
    for (const Case& c : cases) {
        lc.Seek(c.from, h, 0);
        lc.Seek(c.offset, h, c.whence);
        EXPECT_EQ(h->position, c.to) << c.from << " " << c.offset << " " << c.whence;
    }
    lc.Seek(115, h, 0);
    uint8_t b = 0;
    // Shows that the position set by Seek is the one a read uses, not just a stored number.
    EXPECT_EQ(lc.Read(&b, 1, h), 1);
    EXPECT_EQ(b, Counting(120)[115]);
    lc.Close(h);
}

TEST_P(LoadClassKindsTest, ReadLine)
{
    Provide("lines.txt", Bytes("ab\r\ncd\r\n\r\nx\ny\rlong line here"));
    FileHandle* h = lc.Open("lines.txt", 0);
    ASSERT_TRUE(h);
    char buf[8];
    // A CR ends a line and an LF is skipped wherever it stands, so "x\ny\r" reads as "xy" and the
    // LF after a CR is passed over by the next call. A line longer than the buffer is handed out
    // in pieces of seven characters plus the NUL, with nothing lost.
    const char* expected[] = {"ab", "cd", "", "xy", "long li", "ne here"};
    for (const char* e : expected) {
        EXPECT_EQ(lc.ReadLine(buf, sizeof buf, h), int(strlen(e)));
        EXPECT_STREQ(buf, e);
    }
    // The end is -1, since 0 already means an empty line.
    EXPECT_EQ(lc.ReadLine(buf, sizeof buf, h), -1);
    // Buffers without room for a character: size 1 gets an empty text, size 0 is not touched.
    lc.Seek(0, h, 0);
    buf[0] = 'Q';
    EXPECT_EQ(lc.ReadLine(buf, 0, h), 0);
    EXPECT_EQ(buf[0], 'Q');
    EXPECT_EQ(lc.ReadLine(buf, 1, h), 0);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(h->position, 0u);
    // A read after read-lines goes on from the line's end.
    EXPECT_EQ(lc.ReadLine(buf, sizeof buf, h), 2);
    char c = 0;
    EXPECT_EQ(lc.Read(&c, 1, h), 1);
    EXPECT_EQ(c, '\n');
    lc.Close(h);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoadClassKindsTest,
                         ::testing::Values(int(FILE_KIND_PACK), int(FILE_KIND_DISK), int(FILE_KIND_EMBEDDED)));

TEST_F(LoadClassTest, PackCutShortWhileOpenReadsAsEndingThere)
{
    std::string pack = Pack("cut.pak", {{"a.bin", Counting(20000)}, {"b.txt", Bytes("one\r\ntwo\r\n")}});
    ASSERT_EQ(lc.AddResourceFile(pack.c_str()), 1);
    FileHandle* a = lc.Open("a.bin", 0);
    FileHandle* b = lc.Open("b.txt", 0);
    ASSERT_TRUE(a && b);
    uint8_t buf[100];
    ASSERT_EQ(lc.Read(buf, 100, a), 100);
    // Only the header stays: the entries' pages are gone, and nothing reads as zeros.
    ASSERT_EQ(truncate(platform::MapPath(pack.c_str()).c_str(), PACK_HEADER_SIZE), 0);
    // 10000 is still inside the 20000 bytes known when the entry was opened, so Seek does not
    // clamp it. The 0 from the read comes from the shortened file.
    lc.Seek(10000, a, 0);
    EXPECT_EQ(lc.Read(buf, 100, a), 0);
    char line[16];
    // The handle has not reached its recorded ten bytes when this call starts, so it yields an
    // empty line first; the end is reported by the call after it.
    EXPECT_EQ(lc.ReadLine(line, sizeof line, b), 0);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(lc.ReadLine(line, sizeof line, b), -1);
    lc.Close(a);
    lc.Close(b);
}

TEST_F(LoadClassTest, PackThatCannotBeMappedIsReadThroughItsFile)
{
    // Every mapping taken: the pack is read as a file.
    const std::vector<uint8_t> a = Counting(5000);
    std::string any = RawPack("any.bin", Counting(10));
    std::vector<std::unique_ptr<platform::MappedFile>> held;
    // Takes mappings of a small file until one fails. The failed object stays in held too, and
    // clearing held gives all of them back.
    for (;;) {
        held.push_back(std::make_unique<platform::MappedFile>());
        if (!held.back()->Open(any.c_str())) break;
    }
    ASSERT_EQ(lc.AddResourceFile(Pack("f.pak", {{"a.bin", a}, {"b.txt", Bytes("x\r\ny")}}).c_str()), 1);
    // Released only after the pack was added: how a pack is read is settled at that point, and a
    // free mapping later does not change it.
    held.clear();
    EXPECT_EQ(ReadAll("a.bin"), std::string(a.begin(), a.end()));
    FileHandle* b = lc.Open("b.txt", 0);
    ASSERT_TRUE(b);
    // A null memory pointer shows that the handle really reads through the file; without this
    // check the test would also pass with a mapped pack.
    EXPECT_EQ(b->memory, nullptr);
    char line[16];
    EXPECT_EQ(lc.ReadLine(line, sizeof line, b), 1);
    EXPECT_EQ(lc.ReadLine(line, sizeof line, b), 1);
    EXPECT_STREQ(line, "y");
    lc.Close(b);
}

TEST_F(LoadClassTest, HandlesOfOnePackReadInTurns)
{
    std::vector<uint8_t> a = Counting(5000), b(5000);
    for (size_t i = 0; i < b.size(); i++) b[i] = uint8_t(255 - i % 251);
    ASSERT_EQ(lc.AddResourceFile(Pack("p.pak", {{"a.bin", a}, {"b.bin", b}}).c_str()), 1);
    FileHandle* ha = lc.Open("a.bin", 0);
    FileHandle* hb = lc.Open("b.bin", 0);
    ASSERT_TRUE(ha && hb);
    EXPECT_EQ(ha->file, hb->file);  // one FILE per pack
    std::vector<uint8_t> ra, rb;
    uint8_t buf[333];
    for (;;) {
        // The two handles share one file, so each read has to start from its own handle's
        // position. The unequal sizes keep them apart: a.bin ends after 16 reads (15 * 333 = 4995,
        // then 5), b.bin after 41. A finished handle goes on returning 0 until the other is done.
        int na = lc.Read(buf, sizeof buf, ha);
        ra.insert(ra.end(), buf, buf + na);
        int nb = lc.Read(buf, 123, hb);
        rb.insert(rb.end(), buf, buf + nb);
        if (na == 0 && nb == 0) break;
    }
    EXPECT_EQ(ra, a);
    EXPECT_EQ(rb, b);
    lc.Close(ha);
    lc.Close(hb);
}

TEST_F(LoadClassTest, ReadLinesOfTwoHandlesInTurns)
{
    // Longer than the read-ahead, so that both handles refill it in turn.
    std::string a, b;
    for (int i = 0; i < 600; i++) {
        a += "alpha " + std::to_string(i) + "\r\n";
        b += "b" + std::to_string(i * 3) + "\r\n";
    }
    ASSERT_EQ(lc.AddResourceFile(Pack("t.pak", {{"a.txt", Bytes(a)}, {"b.txt", Bytes(b)}}).c_str()), 1);
    Disk("c.txt", Bytes(a));
    FileHandle* ha = lc.Open("a.txt", 0);
    FileHandle* hb = lc.Open("b.txt", 0);
    FileHandle* hc = lc.Open("c.txt", 0);
    ASSERT_TRUE(ha && hb && hc);
    char line[32];
    for (int i = 0; i < 600; i++) {
        ASSERT_GE(lc.ReadLine(line, sizeof line, ha), 0);
        EXPECT_EQ(std::string(line), "alpha " + std::to_string(i));
        ASSERT_GE(lc.ReadLine(line, sizeof line, hb), 0);
        EXPECT_EQ(std::string(line), "b" + std::to_string(i * 3));
        if (i % 7 == 0) {  // a plain read in between takes the next byte, the LF
            // For i = 0 the byte is the first letter of the text, in later rounds the LF left
            // behind a CR. Comparing with the byte just before the new position fits both, and
            // shows that the position does not count bytes read ahead.
            char c = 0;
            EXPECT_EQ(lc.Read(&c, 1, hc), 1);
            EXPECT_EQ(c, a[hc->position - 1]);
        }
        ASSERT_GE(lc.ReadLine(line, sizeof line, hc), 0);
    }
    lc.Close(ha);
    lc.Close(hb);
    lc.Close(hc);
}

TEST_F(LoadClassTest, TwentyHandlesAtMost)
{
    Disk("f.txt", Bytes("x"));
    ASSERT_EQ(lc.AddResourceFile(Pack("p.pak", {{"g.txt", Bytes("y")}}).c_str()), 1);
    std::vector<FileHandle*> open;
    // Disk files and pack entries alternate, because both kinds draw on the same set of handles.
    for (int i = 0; i < MAX_OPEN_FILES; i++) {
        FileHandle* h = lc.Open(i % 2 ? "f.txt" : "g.txt", 0);
        ASSERT_TRUE(h) << i;
        open.push_back(h);
    }
    EXPECT_EQ(lc.Open("f.txt", 0), nullptr);
    EXPECT_EXIT(lc.Open("f.txt", 1), ::testing::ExitedWithCode(54),
                "Too many files open - Unable to get a free file pointer !");
    lc.Close(open[3]);
    lc.Close(open[3]);  // a second close of a free handle does nothing
    FileHandle* again = lc.Open("f.txt", 0);
    // The freed handle is handed out again at the same address. A pointer kept after Close may
    // therefore stand for another file by the time it is used.
    EXPECT_EQ(again, open[3]);
    EXPECT_EQ(ReadAll("g.txt"), "<missing>");  // still all in use
    // The list also covers again, which equals open[3], so nothing stays open.
    for (FileHandle* h : open) lc.Close(h);
    EXPECT_EQ(ReadAll("g.txt"), "y");
}

TEST_F(LoadClassTest, MissingFileIsFatalWhenAsked)
{
    EXPECT_EQ(lc.Open("Nothere.SPR", 0), nullptr);
    // The message names the resolved path, not the name that was asked for. Four backslashes in
    // the source are two in the pattern and match a single one.
    EXPECT_EXIT(lc.Open("Nothere.SPR", 1), ::testing::ExitedWithCode(54),
                "Unable to open file 'sprites\\\\nothere.spr' !");
    // A folder of that name is not a file.
    ASSERT_EQ(platform::MakeDirectory((root + "/folder.txt").c_str()), platform::MakeDirResult::Created);
    EXPECT_EQ(lc.Open("folder.txt", 0), nullptr);
}

TEST_F(LoadClassTest, CorruptPacksAreSkipped)
{
    // The directory is left unscrambled so that a patch changes one known field instead of
    // garbling it.
    PackOptions plain;
    plain.scrambled = false;
    std::vector<uint8_t> good = BuildPack({{"a.txt", Bytes("alpha")}, {"b.txt", Bytes("beta")}}, plain);
    // After the header come the entry count, 20 bytes per entry, the names and the data. Inside an
    // entry the size is at 8, the data offset at 12 and the name offset at 16.
    const size_t dir = PACK_HEADER_SIZE, e0 = dir + 4, e1 = e0 + PACK_ENTRY_SIZE;
    uint32_t dirSize = 4 + 2 * 20 + 12;  // two entries, names "a.txt\0b.txt\0"
    // Several values sit just past a limit. The directory is 4 + 40 + 12 = 56 bytes, so a count of
    // 3 would need 64, and name offset 12 is the first one behind the 12 name bytes.
    struct Case {
        const char* what;
        size_t at;  // patched u32; SIZE_MAX cuts the file to value bytes instead
        uint32_t value;
    } cases[] = {
        {"wrong magic", 0, 0x656C6966},
        {"version 101", 100, 101},
        {"directory past the end", 96, 100000},
        {"directory too small for the count", 96, 3},
        {"negative count", dir, 0x80000000u},
        {"count beyond the directory", dir, 3},
        {"name offset past the names", e1 + 16, 12},
        {"name offset far out", e0 + 16, 0xFFFFFFF0u},
        {"size past the data", e1 + 8, 6},
        {"offset past the data", e0 + 12, dirSize + 10},
        {"offset wraps", e0 + 12, 0xFFFFFFFFu},
        {"short header", SIZE_MAX, 100},
        {"short directory", SIZE_MAX, uint32_t(dir + dirSize - 1)},
        {"data cut", SIZE_MAX, uint32_t(good.size() - 1)},
    };
    // Confirms the layout the patch offsets are built on: header, directory, then 5 + 4 bytes of
    // data. If it changes, the cases would damage other fields than they name.
    ASSERT_EQ(good.size(), dir + dirSize + 9);
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.at == SIZE_MAX)
            bad.resize(c.value);
        else
            PatchU32(bad, c.at, c.value);
        // A new loader per case, so the pack count speaks for this pack alone.
        LoadClass l;
        EXPECT_EQ(l.AddResourceFile(RawPack("bad.pak", bad).c_str()), 0) << c.what;
        EXPECT_EQ(l.PackCount(), 0) << c.what;
        if (c.at != 100) {  // a newer embedded pack stops the program instead
            Embed("BadPack", bad);
            EXPECT_EQ(l.AddEmbeddedResourceFile("BadPack"), 0) << c.what;
            EXPECT_EQ(l.PackCount(), 0) << c.what;
        }
    }
    // The last byte of the names area must be a NUL.
    std::vector<uint8_t> noNul = good;
    // Without this NUL the last name would run on into the data behind it.
    noNul[dir + dirSize - 1] = 'x';
    EXPECT_EQ(lc.AddResourceFile(RawPack("nonul.pak", noNul).c_str()), 0);
    EXPECT_EQ(lc.AddResourceFile((root + "/none.pak").c_str()), 0);
    // The good pack and an empty one still load.
    EXPECT_EQ(lc.AddResourceFile(RawPack("good.pak", good).c_str()), 1);
    EXPECT_EQ(lc.AddResourceFile(Pack("empty.pak", {}).c_str()), 1);
    EXPECT_EQ(ReadAll("b.txt"), "beta");
    EXPECT_EQ(ReadAll("c.txt"), "<missing>");
}

TEST_F(LoadClassTest, PackLimits)
{
    std::string p = Pack("p.pak", {{"a.txt", Bytes("a")}});
    // The same pack may be added repeatedly and takes a place each time, so one file is enough to
    // reach the limit.
    for (int i = 0; i < MAX_RESOURCE_FILES; i++) ASSERT_EQ(lc.AddResourceFile(p.c_str()), 1) << i;
    EXPECT_EQ(lc.AddResourceFile(p.c_str()), 0);
    EXPECT_EQ(lc.PackCount(), MAX_RESOURCE_FILES);
    PackOptions o;
    Embed("LimitPack", BuildPack({{"a.txt", Bytes("a")}}, o));
    // Over the limit a pack file is merely refused with 0, while an embedded pack ends the
    // program.
    EXPECT_EXIT(lc.AddEmbeddedResourceFile("LimitPack"), ::testing::ExitedWithCode(54),
                "Unable to load resourcefile ! To much files \\(max 20\\) !");
}

TEST_F(LoadClassTest, EmbeddedPackVersionAndMissing)
{
    PackOptions o;
    // One above the version the loader accepts. In an embedded pack this is fatal; in a pack file
    // it just counts as not loadable.
    o.version = 101;
    Embed("NewPack", BuildPack({{"a.txt", Bytes("a")}}, o));
    EXPECT_EXIT(lc.AddEmbeddedResourceFile("NewPack"), ::testing::ExitedWithCode(54),
                "The resourcefile 'NewPack' was created with a newer version of packwright \\(101<->100\\)!");
    EXPECT_EQ(lc.AddEmbeddedResourceFile("NoSuchPack"), 0);
    o.version = 100;
    Embed("OkPack", BuildPack({{"a.txt", Bytes("a")}}, o));
    EXPECT_EQ(lc.AddEmbeddedResourceFile("okpack"), 1);  // resource names are case-blind
}

TEST_F(LoadClassTest, TwoThreadsReadOnePack)
{
    std::vector<PackFile> files;
    for (int i = 0; i < 8; i++) files.push_back({"f" + std::to_string(i) + ".bin", Counting(size_t(4000 + i))});
    ASSERT_EQ(lc.AddResourceFile(Pack("p.pak", files).c_str()), 1);
    struct Job {
        LoadClass* lc;
        const std::vector<PackFile>* files;
        int first;
        int failures;
    };
    auto run = [](void* arg) {
        Job* job = static_cast<Job*>(arg);
        for (int round = 0; round < 50; round++) {
            // The first indexes 0 and 4 give each thread four files of its own, while pack and
            // loader are shared. Content mixed up between the threads fails the comparison.
            const PackFile& f = (*job->files)[size_t(job->first + round % 4)];
            FileHandle* h = job->lc->Open(f.name.c_str(), 0);
            std::vector<uint8_t> got(f.bytes.size());
            size_t at = 0;
            while (h && at < got.size()) {
                // Small pieces make about 42 reads per file, which gives the threads many chances
                // to get between each other's reads. A result of 0 or less leaves the loop, and
                // the incomplete buffer then counts as a failure.
                int n = job->lc->Read(got.data() + at, 97, h);
                if (n <= 0) break;
                at += size_t(n);
            }
            if (!h || got != f.bytes) job->failures++;
            job->lc->Close(h);
        }
    };
    Job a{&lc, &files, 0, 0}, b{&lc, &files, 4, 0};
    platform::Thread t;
    ASSERT_TRUE(t.Start(run, &b));
    run(&a);
    // Both counters are read after the join; until then each thread touches only its own Job.
    t.Join();
    EXPECT_EQ(a.failures, 0);
    EXPECT_EQ(b.failures, 0);
}

}  // namespace
