// Path mapping and file operations over a temporary tree with mixed-case folders.
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Runs the file calls against a real temporary tree, built anew for each test, where editor is in
// lower case and Sprites/Mouse.SPR in mixed case. Tests make a file under one spelling and look
// for it under another, so the mapping from program names to disk names is used on nearly every
// path. Where a name on disk must be one the program could not write, fopen goes round that
// mapping. Teardown removes the tree even when a test stops at a failed ASSERT.
class PathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = platform::MakeTempDir("twkpath");
        ASSERT_FALSE(root.empty());
        ASSERT_EQ(platform::MakeDirectory((root + "/editor").c_str()), platform::MakeDirResult::Created);
        ASSERT_EQ(platform::MakeDirectory((root + "/Sprites").c_str()), platform::MakeDirResult::Created);
        ASSERT_TRUE(platform::WriteWholeFile((root + "/Sprites/Mouse.SPR").c_str(), "m", 1));
    }
    void TearDown() override { platform::RemoveTree(root.c_str()); }
    std::string root;
};

// Parts that exist take their spelling on disk, and parts that do not keep the one given:
// \Editor\New\t.twk becomes /editor/New/t.twk. Doubled separators become one. Below a missing
// folder there is nothing to match, so Sprites stays as written.
TEST_F(PathTest, MapsNamesWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* expected;  // relative to root
    } cases[] = {
        {"\\sprites\\mouse.spr", "/Sprites/Mouse.SPR"},
        {"/SPRITES/MOUSE.spr", "/Sprites/Mouse.SPR"},
        {"\\Editor\\New\\t.twk", "/editor/New/t.twk"},
        {"\\editor\\\\x", "/editor/x"},
        {"\\missing\\Sprites", "/missing/Sprites"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MapPath((root + c.name).c_str()), root + c.expected) << c.name;
}

TEST_F(PathTest, FileCreatedUnderOneCaseIsFoundUnderAnother)
{
    FILE* f = platform::OpenFile((root + "\\editor\\x").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("hello", f);
    fclose(f);
    EXPECT_EQ(platform::FileSize((root + "\\Editor\\X").c_str()), 5);

    ASSERT_EQ(platform::MakeDirectory((root + "\\Editor\\New").c_str()), platform::MakeDirResult::Created);
    ASSERT_TRUE(platform::WriteWholeFile((root + "\\Editor\\New\\t.twk").c_str(), "t", 1));
    // Asked for by the exact names on disk: New must have gone into the existing editor, not into
    // a second folder called Editor.
    EXPECT_TRUE(platform::IsDirectory((root + "/editor/New").c_str()));
    EXPECT_TRUE(platform::FileExists((root + "/editor/New/t.twk").c_str()));
}

TEST_F(PathTest, NamesAreWindows1252InsideAndUtf8OnDisk)
{
    std::string name = root + "\\editor\\M\xFCller";  // ü in Windows-1252
    ASSERT_TRUE(platform::WriteWholeFile(name.c_str(), "x", 1));
    // The single byte FC becomes the two bytes C3 BC on disk, and the listing below turns them
    // back into one.
    EXPECT_EQ(platform::MapPath(name.c_str()), root + "/editor/M\xC3\xBCller");
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory((root + "\\editor").c_str(), &entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "M\xFCller");
}

// An existing folder is told from an existing file, in whatever case it is named. A missing parent
// is an error: the folders on the way are not made.
TEST_F(PathTest, MakeDirectoryResults)
{
    EXPECT_EQ(platform::MakeDirectory((root + "\\EDITOR").c_str()), platform::MakeDirResult::AlreadyDirectory);
    EXPECT_EQ(platform::MakeDirectory((root + "\\sprites\\mouse.spr").c_str()), platform::MakeDirResult::ExistsAsFile);
    EXPECT_EQ(platform::MakeDirectory((root + "\\none\\deeper").c_str()), platform::MakeDirResult::Error);
}

TEST_F(PathTest, ListDirectorySortsWithoutRegardToCase)
{
    // Made out of order, so that the order of creation cannot pass for a sorted list.
    for (const char* n : {"b.txt", "A.txt", "c.txt"})
        ASSERT_TRUE(platform::WriteWholeFile((root + "/editor/" + n).c_str(), "", 0));
    ASSERT_EQ(platform::MakeDirectory((root + "/editor/B").c_str()), platform::MakeDirResult::Created);
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory((root + "\\Editor").c_str(), &entries));
    std::vector<std::string> names;
    // A slash marks the folders, so one comparison checks names, kinds and order. Folders are not
    // grouped: B stands between the files, before b.txt because it is the shorter name.
    for (auto& e : entries) names.push_back(e.name + (e.isDirectory ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "B/", "b.txt", "c.txt"}));
}

TEST_F(PathTest, CopyRenameRemove)
{
    std::string a = root + "\\sprites\\mouse.spr", b = root + "\\editor\\copy.spr";
    EXPECT_TRUE(platform::CopyFile(a.c_str(), b.c_str(), true));
    // With true as the last argument an existing target is refused; with false it is overwritten.
    EXPECT_FALSE(platform::CopyFile(a.c_str(), b.c_str(), true));
    EXPECT_TRUE(platform::CopyFile(a.c_str(), b.c_str(), false));
    std::string c = root + "\\editor\\moved.spr";
    EXPECT_TRUE(platform::RenameFile(b.c_str(), c.c_str()));
    EXPECT_FALSE(platform::FileExists(b.c_str()));
    EXPECT_EQ(platform::FileSize(c.c_str()), 1);
    EXPECT_TRUE(platform::RemoveFile(c.c_str()));
    // A missing file has size -1, which keeps it apart from an empty one.
    EXPECT_EQ(platform::FileSize(c.c_str()), -1);
    EXPECT_GT(platform::FreeSpace(root.c_str()), 0);
}

TEST_F(PathTest, RegularFilesAreToldFromFoldersDevicesAndLinks)
{
    std::string file = root + "\\sprites\\mouse.spr", link = root + "/editor/alias.spr";
    // The target is mapped first because the link must hold a path the system can follow; the
    // backslashes and lower case of file would leave it dangling.
    ASSERT_TRUE(platform::MakeSymbolicLink(platform::MapPath(file.c_str()).c_str(), link.c_str()));
    EXPECT_TRUE(platform::IsRegularFile(file.c_str()));
    // The link is judged as itself, though it leads to a regular file. ReadWholeFile, by contrast,
    // follows such a link.
    EXPECT_FALSE(platform::IsRegularFile(link.c_str()));
    EXPECT_FALSE(platform::IsRegularFile((root + "/editor").c_str()));
    EXPECT_FALSE(platform::IsRegularFile("/dev/null"));
    EXPECT_FALSE(platform::IsRegularFile((root + "/none").c_str()));
}

// A FIFO or a device is never read (the first blocks when opened, the second never ends); the size is
// checked against the reader's limit before anything is read.
TEST_F(PathTest, ReadWholeFileTakesPlainFilesWithinTheLimitOnly)
{
    std::string file = root + "/editor/hundred.bin", link = root + "/editor/alias.bin";
    std::string zero = root + "/editor/zero.bin", fifo = root + "/editor/fifo.bin";
    std::string bytes(100, 'x');
    ASSERT_TRUE(platform::WriteWholeFile(file.c_str(), bytes.data(), bytes.size()));
    ASSERT_TRUE(platform::MakeSymbolicLink(platform::MapPath(file.c_str()).c_str(), link.c_str()));
    ASSERT_TRUE(platform::MakeSymbolicLink("/dev/zero", zero.c_str()));
    // The shell needs the name as it is on disk. Where no FIFO can be made, its row is skipped
    // below instead of failing.
    bool haveFifo = std::system(("mkfifo '" + platform::MapPath(fifo.c_str()) + "' 2>/dev/null").c_str()) == 0;
    // The limit is inclusive: the file of 100 bytes is read with a limit of 100 and refused with
    // 99.
    struct Case {
        std::string name;
        int64_t limit;
        int read;
    } cases[] = {
        {file, 100, 1},
        {file, 99, 0},
        {link, 100, 1},  // a link to a plain file is that file
        {root + "/editor", platform::MAX_WHOLE_FILE, 0},
        {zero, platform::MAX_WHOLE_FILE, 0},
        {"/dev/zero", platform::MAX_WHOLE_FILE, 0},
        {fifo, platform::MAX_WHOLE_FILE, 0},
    };
    for (const Case& c : cases) {
        if (c.name == fifo && !haveFifo) continue;
        // Starts with three bytes so that both outcomes show: a successful read replaces them with
        // 100, not 103, and a refusal leaves the vector empty.
        std::vector<unsigned char> out(3, 7);
        EXPECT_EQ(platform::ReadWholeFile(c.name.c_str(), &out, c.limit), c.read) << c.name << " " << c.limit;
        EXPECT_EQ(out.size(), c.read ? 100u : 0u) << c.name;
    }
    int64_t size = -1;
    // On success the caller gets an open file to close, and its size.
    FILE* f = platform::OpenRegularFile(file.c_str(), &size);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(size, 100);
    EXPECT_EQ(platform::OpenRegularFile("/dev/null", &size), nullptr);
}

TEST_F(PathTest, NamesWithoutAWindows1252FormAreNotListed)
{
    // Made under their bytes on disk: the program's own calls cannot spell them.
    std::string dir = platform::MapPath((root + "/editor").c_str());
    // In turn: UTF-8 with a Windows-1252 form, UTF-8 without one, bytes that are not UTF-8, a
    // plain name, and one whose backslashes would be read as separators. The first and fourth can
    // be listed.
    for (const char* onDisk : {"\xC3\xA9t\xC3\xA9.spr", "\xE4\xB8\xAD.spr", "\xFF\xFE.spr", "plain.spr", "..\\..\\x.spr"}) {
        FILE* f = fopen((dir + "/" + onDisk).c_str(), "wb");
        ASSERT_NE(f, nullptr) << onDisk;
        fclose(f);
    }
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory((root + "\\editor").c_str(), &entries));
    std::vector<std::string> names;
    for (const platform::DirEntry& e : entries) {
        names.push_back(e.name);
        EXPECT_TRUE(platform::FileExists((root + "\\editor\\" + e.name).c_str())) << e.name;  // each opens by its name
    }
    // The plain name comes first, as p (0x70) sorts before the byte E9.
    EXPECT_EQ(names, (std::vector<std::string>{"plain.spr", "\xE9t\xE9.spr"}));
}

// Birth time where the file system keeps it, else the modification time: for a file just made, now.
TEST_F(PathTest, ListedFilesCarryTheirCreationTime)
{
    const int64_t before = int64_t(time(nullptr));
    ASSERT_TRUE(platform::WriteWholeFile((root + "/editor/new.bmp").c_str(), "b", 1));
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory((root + "\\editor").c_str(), &entries));
    ASSERT_EQ(entries.size(), 1u);
    // Two seconds of slack on either side allow for file times kept more coarsely than the clock.
    EXPECT_GE(entries[0].created, before - 2);
    EXPECT_LE(entries[0].created, int64_t(time(nullptr)) + 2);
}

// A folder that exists gives 1 and its path with the case on disk, dots worked out and no closing
// separator. A file, a missing folder or an empty name gives 0.
TEST_F(PathTest, ResolveDirectoryNamesTheFolderAsOnDisk)
{
    ASSERT_EQ(platform::MakeDirectory((root + "/editor/Deep").c_str()), platform::MakeDirResult::Created);
    struct Case {
        std::string name;
        std::string expected;  // "" when refused
    } cases[] = {
        {root + "\\EDITOR\\deep\\", root + "/editor/Deep"},
        {root + "/Editor/Deep/../../sprites/.", root + "/Sprites"},
        {root + "\\sprites\\mouse.spr", ""},
        {root + "\\none", ""},
        {"/..", "/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // A refused name must leave the output as it was, which this text makes visible.
        std::string out = "unchanged";
        EXPECT_EQ(platform::ResolveDirectory(c.name.c_str(), &out), c.expected.empty() ? 0 : 1) << c.name;
        EXPECT_EQ(out, c.expected.empty() ? "unchanged" : c.expected) << c.name;
    }
    // A relative name starts from the current directory, which stays where it is.
    const std::string cwd = platform::GetCurrentDir();
    ASSERT_TRUE(platform::SetCurrentDir(root.c_str()));
    std::string out;
    EXPECT_EQ(platform::ResolveDirectory("editor\\DEEP", &out), 1);
    // Compared with the current directory as the system reports it, because root may itself run
    // through a link and be spelt differently.
    EXPECT_EQ(out, platform::GetCurrentDir() + "/editor/Deep");
    // The current directory belongs to the whole process, so later tests would start from the
    // wrong place without this.
    EXPECT_TRUE(platform::SetCurrentDir(cwd.c_str()));
}

// Links are removed, never followed, a link given too; read-only folders go with their entries; a name
// on disk holding backslashes is removed as the file it is, not as the path it spells.
TEST_F(PathTest, RemoveTreeDoesNotFollowLinks)
{
    // A second tree, outside root, that the links point into; its keep file shows whether a
    // removal went through a link.
    std::string outside = platform::MakeTempDir("twkkeep");
    ASSERT_TRUE(platform::WriteWholeFile((outside + "/keep").c_str(), "k", 1));
    ASSERT_TRUE(platform::MakeSymbolicLink(outside.c_str(), (root + "/editor/link").c_str()));
    ASSERT_TRUE(platform::MakeSymbolicLink((outside + "/gone").c_str(), (root + "/editor/dangling").c_str()));
    ASSERT_EQ(platform::MakeDirectory((root + "/editor/locked").c_str()), platform::MakeDirResult::Created);
    ASSERT_TRUE(platform::WriteWholeFile((root + "/editor/locked/f").c_str(), "f", 1));
    ASSERT_TRUE(platform::SetPermissions((root + "/editor/locked/f").c_str(), 0444));
    // Set after the file is written, since a folder with mode 0555 takes no new entries. Removing
    // f likewise needs the folder to be made writable first.
    ASSERT_TRUE(platform::SetPermissions((root + "/editor/locked").c_str(), 0555));
    // This makes one file inside editor whose name contains backslashes. Read as a path, that name
    // would lead to Sprites/Mouse.SPR, which the check after the removal expects to find still
    // there.
    FILE* f = fopen((platform::MapPath((root + "/editor").c_str()) + "/..\\sprites\\mouse.spr").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_TRUE(platform::RemoveTree((root + "\\editor").c_str()));
    EXPECT_FALSE(platform::FileExists((root + "/editor").c_str()));
    EXPECT_TRUE(platform::FileExists((outside + "/keep").c_str()));
    EXPECT_TRUE(platform::IsRegularFile((root + "/sprites/mouse.spr").c_str()));
    ASSERT_TRUE(platform::MakeSymbolicLink(outside.c_str(), (root + "/alias").c_str()));
    // The closing separator would normally make the system look through the link to the folder
    // behind it. Here the link alone must go.
    EXPECT_TRUE(platform::RemoveTree((root + "\\alias\\").c_str()));
    EXPECT_FALSE(platform::FileExists((root + "/alias").c_str()));
    EXPECT_TRUE(platform::FileExists((outside + "/keep").c_str()));
    // Not below root, so TearDown does not reach it.
    platform::RemoveTree(outside.c_str());
}

}  // namespace
