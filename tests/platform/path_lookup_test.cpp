// The path mapping against a lookup made afresh on disk, over a mixed-case tree that the program itself,
// direct system calls and a child process change between lookups; with folder watches and without.
#include "platform/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool SameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The mapping as it was before anything was kept: each component looked up on disk, the exact name
// first, else the least in byte order of those that differ only in case; after a missing one the rest
// as given. Names here are ASCII.
std::string FreshLookup(const std::string& name)
{
    std::string cur = "/";
    bool exists = true;
    size_t i = 0;
    while (i < name.size()) {
        while (i < name.size() && (name[i] == '\\' || name[i] == '/')) i++;
        size_t start = i;
        while (i < name.size() && name[i] != '\\' && name[i] != '/') i++;
        if (i == start) break;
        std::string comp = name.substr(start, i - start);
        std::string candidate = cur == "/" ? "/" + comp : cur + "/" + comp;
        struct stat st;
        if (exists && comp != "." && comp != ".." && lstat(candidate.c_str(), &st) != 0) {
            std::string best;
            if (DIR* d = opendir(cur.c_str())) {
                while (dirent* e = readdir(d))
                    if (SameNoCase(comp, e->d_name) && (best.empty() || strcmp(e->d_name, best.c_str()) < 0)) best = e->d_name;
                closedir(d);
            }
            if (best.empty())
                exists = false;
            else
                candidate = cur == "/" ? "/" + best : cur + "/" + best;
        }
        cur = candidate;
    }
    return cur;
}

class PathLookupTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        platform::UseFolderWatches(GetParam());
        root = platform::MakeTempDir("twklookup");
        ASSERT_FALSE(root.empty());
        for (const char* dir : {"/editor", "/Sprites", "/Data", "/Data/Sub", "/MIXED"}) ASSERT_EQ(mkdir((root + dir).c_str(), 0777), 0);
        for (const char* file : {"/Sprites/Mouse.SPR", "/Data/Sub/File.TXT", "/data", "/MIXED/a", "/editor/x"})
            Touch(root + file);
    }
    void TearDown() override
    {
        platform::RemoveTree(root.c_str());
        platform::UseFolderWatches(true);
    }

    static void Touch(const std::string& path)
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        fclose(f);
    }

    // Every name of the table answers as a fresh lookup does, and the file calls agree with the disk.
    void CheckTable(const char* when)
    {
        static const char* const names[] = {
            "\\sprites\\mouse.spr", "\\SPRITES\\MOUSE.SPR", "\\Sprites\\Mouse.SPR", "\\sprites\\Mouse2.spr",
            "\\SPRITES\\cursor.spr",
            "\\data\\sub\\file.txt", "\\DATA\\SUB\\FILE.TXT", "\\data", "\\Data", "\\dAta\\x",
            "\\mixed\\a", "\\Mixed\\A", "\\MIXED\\b", "\\new\\x.txt", "\\NEW\\X.TXT", "\\New",
            "\\missing\\sprites", "\\editor\\x", "\\Editor\\X", "\\editor\\..\\sprites\\mouse.spr",
            "\\EDITOR\\.\\x", "\\data2\\sub\\FILE.txt", "\\other\\deep\\er\\name",
        };
        for (const char* n : names) {
            std::string name = root + n;
            std::string want = FreshLookup(name);
            struct stat st;
            bool there = stat(want.c_str(), &st) == 0;
            EXPECT_EQ(platform::MapPath(name.c_str()), want) << when << ": " << n;
            EXPECT_EQ(platform::FileExists(name.c_str()), there) << when << ": " << n;
            EXPECT_EQ(platform::IsDirectory(name.c_str()), there && S_ISDIR(st.st_mode)) << when << ": " << n;
            FILE* f = platform::OpenFile(name.c_str(), "rb");
            EXPECT_EQ(f != nullptr, there) << when << ": " << n;
            if (f) fclose(f);
        }
    }

    // A change made by another process, which the program learns of only from the disk.
    static void InChild(void (*change)(const std::string&), const std::string& root)
    {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            change(root);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
    }

    std::string root;
};

TEST_P(PathLookupTest, AnswersAsAFreshLookupWhileTheTreeChanges)
{
    const std::string r = root;
    CheckTable("at first");

    // The program itself, through the file calls.
    ASSERT_EQ(platform::MakeDirectory((r + "\\New").c_str()), platform::MakeDirResult::Created);
    ASSERT_TRUE(platform::WriteWholeFile((r + "\\NEW\\x.txt").c_str(), "x", 1));
    CheckTable("after the program made a folder and a file");
    ASSERT_TRUE(platform::RenameFile((r + "\\sprites\\mouse.spr").c_str(), (r + "\\SPRITES\\Mouse2.SPR").c_str()));
    CheckTable("after the program renamed a file");
    ASSERT_TRUE(platform::RemoveFile((r + "\\sprites\\mouse2.spr").c_str()));
    CheckTable("after the program removed a file");
    // A new name keeps the spelling given; other spellings find it.
    ASSERT_TRUE(platform::WriteWholeFile((r + "\\sprites\\Cursor.SPR").c_str(), "", 0));
    CheckTable("after the program made a file in a folder of another case");
    ASSERT_TRUE(platform::RemoveTree((r + "\\NEW").c_str()));
    CheckTable("after the program removed a tree");

    // Direct calls, standing in for another process.
    ASSERT_EQ(mkdir((r + "/sprites").c_str(), 0777), 0);
    Touch(r + "/sprites/mouse.spr");
    CheckTable("after another folder of the same name in lower case appeared");
    ASSERT_EQ(rename((r + "/Data").c_str(), (r + "/Data2").c_str()), 0);
    CheckTable("after a folder was renamed");
    ASSERT_EQ(mkdir((r + "/new").c_str(), 0777), 0);
    Touch(r + "/new/X.TXT");
    CheckTable("after a folder and a file appeared");

    // A child process.
    InChild([](const std::string& r) { unlink((r + "/sprites/mouse.spr").c_str()); }, r);
    CheckTable("after a child removed a file");
    InChild([](const std::string& r) {
        rename((r + "/MIXED").c_str(), (r + "/mixed").c_str());
        mkdir((r + "/Mixed").c_str(), 0777);
        rename((r + "/Data2/Sub").c_str(), (r + "/Data2/sub").c_str());
    }, r);
    CheckTable("after a child renamed folders and made another");
    InChild([](const std::string& r) {
        rmdir((r + "/sprites").c_str());
        rename((r + "/data").c_str(), (r + "/DATA").c_str());
        unlink((r + "/editor/x").c_str());
        FILE* f = fopen((r + "/editor/X").c_str(), "wb");
        if (f) fclose(f);
    }, r);
    CheckTable("after a child removed a folder and renamed and replaced files");
}

// Changes that follow a lookup at once fall within the same tick of the folder's modification time:
// without watches the folder is looked at again while its time is that recent.
TEST_P(PathLookupTest, ChangesAtOnceAfterALookupAreSeen)
{
    const std::string r = root;
    for (int i = 0; i < 20; i++) {
        std::string name = r + "\\editor\\f" + std::to_string(i) + ".TXT";
        std::string onDisk = r + "/editor/F" + std::to_string(i) + ".txt";
        ASSERT_FALSE(platform::FileExists(name.c_str()));
        Touch(onDisk);
        ASSERT_TRUE(platform::FileExists(name.c_str())) << i;
        ASSERT_EQ(platform::MapPath(name.c_str()), onDisk);
        unlink(onDisk.c_str());
        ASSERT_FALSE(platform::FileExists(name.c_str())) << i;
    }
}

// A change in the same tick of the clock as the one before leaves the folder's modification time as it
// was: made here by setting the time back. Knowledge read while the time was that recent is not kept,
// on file systems with fine times and with whole seconds alike.
TEST_P(PathLookupTest, AChangeThatKeepsTheModificationTimeIsSeen)
{
    const std::string dir = root + "/editor";
    for (bool wholeSeconds : {false, true}) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        if (wholeSeconds) now.tv_nsec = 0;
        const timespec times[2] = {now, now};
        const std::string name = root + "\\Editor\\Tick" + std::to_string(wholeSeconds) + ".txt";
        const std::string onDisk = dir + "/tick" + std::to_string(wholeSeconds) + ".TXT";
        ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
        ASSERT_FALSE(platform::FileExists(name.c_str()));
        Touch(onDisk);
        ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
        EXPECT_TRUE(platform::FileExists(name.c_str())) << wholeSeconds;
        EXPECT_EQ(platform::MapPath(name.c_str()), onDisk) << wholeSeconds;
    }
}

INSTANTIATE_TEST_SUITE_P(WatchedAndTimed, PathLookupTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Watched") : std::string("ByModificationTime");
                         });

}  // namespace
