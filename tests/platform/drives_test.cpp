// The drives a file dialog offers, from a mount table made for the test.
#include "platform/drives.h"
#include "platform/file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The kernel's form: device, mount point, type, options, two numbers; blanks in names as \040.
const char kMounts[] =
    "overlay / overlay rw,relatime 0 0\n"
    "proc /proc proc rw 0 0\n"
    "/dev/sdb1 /media/anna/USB\\040STICK vfat rw 0 0\n"
    "/dev/sr0 /media/anna/FIFA_CD iso9660 ro 0 0\n"
    "/dev/sr1 /run/media/bob/DVD udf ro 0 0\n"
    "/dev/sdc1 /run/media/bob/Backup ext4 rw 0 0\n"
    "server:/export /mnt/share nfs4 rw 0 0\n"
    "//nas/games /mnt/nas cifs rw 0 0\n"
    "bob@host:/x /mnt/ssh fuse.sshfs rw 0 0\n"
    "/dev/sdd1 /mnt/disk ext4 rw 0 0\n"
    "/dev/sdd1 /mnt/disk ext4 rw 0 0\n"   // mounted twice: listed once
    "tmpfs /mnt tmpfs rw 0 0\n"           // the folder itself is no volume below it
    "/dev/sde1 /media/odd\\134name vfat rw 0 0\n"  // a '\' in the name: no program name spells it
    "/dev/sdf1 /media/\\303\\251t\\303\\251 vfat rw 0 0\n"  // UTF-8 of a Windows-1252 name
    "/dev/sdg1 /media/\\344\\270\\255 vfat rw 0 0\n"  // no Windows-1252 form
    "/dev/sdh1 /srv/data ext4 rw 0 0\n"
    "short line\n"
    "\n";

// Gives each test a temporary folder with kMounts written as its mount table and two folders, home
// and Game, to offer as homes. The listing thus depends on the table made here and not on what the
// machine has mounted.
class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = platform::MakeTempDir("twkdrives");
        ASSERT_FALSE(folder.empty());
        table = folder + "/mounts";
        // One less than the array's size, to keep the terminating zero out of the table.
        ASSERT_TRUE(platform::WriteWholeFile(table.c_str(), kMounts, sizeof kMounts - 1));
        ASSERT_EQ(platform::MakeDirectory((folder + "/home").c_str()), platform::MakeDirResult::Created);
        ASSERT_EQ(platform::MakeDirectory((folder + "/Game").c_str()), platform::MakeDirResult::Created);
    }
    void TearDown() override { platform::RemoveTree(folder.c_str()); }
    std::string folder, table;
};

// Checks the whole list in order: the root, the two homes, then the volumes as they stand in the
// table. The 18 lines of the table leave nine volumes, so twelve entries in all; proc, tmpfs,
// /srv/data, the short and blank lines and the names that cannot be spelt are dropped.
TEST_F(DrivesTest, RootHomesAndVolumesWithTheirTypesAndLabels)
{
    std::vector<platform::DriveInfo> drives;
    // The first home is given in the wrong case, with backslashes and one at the end; it must come
    // back as the folder's name on disk, Game.
    platform::ListDrives((folder + "\\game\\").c_str(), (folder + "/home").c_str(), table.c_str(), &drives);
    struct Expected {
        // The label is the last part of the path, and empty for the root itself.
        std::string root, label;
        int type;
    } expected[] = {
        {"/", "", platform::DRIVE_FIXED},
        {folder + "/Game", "Game", platform::DRIVE_FIXED},
        {folder + "/home", "home", platform::DRIVE_FIXED},
        {"/media/anna/USB STICK", "USB STICK", platform::DRIVE_REMOVABLE},
        {"/media/anna/FIFA_CD", "FIFA_CD", platform::DRIVE_CDROM},
        {"/run/media/bob/DVD", "DVD", platform::DRIVE_CDROM},
        {"/run/media/bob/Backup", "Backup", platform::DRIVE_REMOVABLE},
        {"/mnt/share", "share", platform::DRIVE_REMOTE},
        {"/mnt/nas", "nas", platform::DRIVE_REMOTE},
        {"/mnt/ssh", "ssh", platform::DRIVE_REMOTE},
        {"/mnt/disk", "disk", platform::DRIVE_FIXED},
        {"/media/\xE9t\xE9", "\xE9t\xE9", platform::DRIVE_REMOVABLE},
    };
    // Stops the test on a wrong count, since the loop below uses the index of one list in the
    // other.
    ASSERT_EQ(drives.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < drives.size(); i++) {
        EXPECT_EQ(drives[i].root, expected[i].root) << i;
        EXPECT_EQ(drives[i].label, expected[i].label) << i;
        EXPECT_EQ(drives[i].type, expected[i].type) << expected[i].root;
    }
}

// A home takes the type of the volume that holds it; the same folder twice, or a missing one, is not
// listed again.
TEST_F(DrivesTest, HomesAreTypedByTheirVolume)
{
    const std::string extra = folder + "/extra";
    // Both / and this new mount hold the home folder. The nearer one must decide, so the home
    // becomes a network drive although / is a fixed one.
    std::string mounts = std::string(kMounts) + "server:/home " + folder + " nfs rw 0 0\n";
    ASSERT_TRUE(platform::WriteWholeFile(extra.c_str(), mounts.data(), mounts.size()));
    std::vector<platform::DriveInfo> drives;
    // The second home differs from the first by its closing slash alone. It is recognised as the
    // same folder, so entry 2 is already the first volume.
    platform::ListDrives((folder + "/home").c_str(), (folder + "/home/").c_str(), extra.c_str(), &drives);
    ASSERT_GE(drives.size(), 2u);
    EXPECT_EQ(drives[1].root, folder + "/home");
    EXPECT_EQ(drives[1].type, platform::DRIVE_REMOTE);
    EXPECT_EQ(drives[2].root, "/media/anna/USB STICK");

    // A missing home, an empty one and a missing table are all passed over, leaving the root as a
    // fixed drive. The vector still holds the earlier list, so a size of 1 also shows that
    // ListDrives replaces its contents.
    platform::ListDrives((folder + "/none").c_str(), "", (folder + "/no-table").c_str(), &drives);
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].root, "/");
    EXPECT_EQ(drives[0].type, platform::DRIVE_FIXED);
}

// The file system type comes first: a disc or network type decides wherever it is mounted.
// Otherwise the place does: below /media or /run/media is removable, the rest fixed. /mediax shows
// that the folder name must match as a whole, not as a prefix.
TEST(DriveTypes, ByFileSystemAndPlace)
{
    struct Case {
        const char* mountPoint;
        const char* fsType;
        int type;
    } cases[] = {
        {"/media/a/CD", "iso9660", platform::DRIVE_CDROM}, {"/mnt/dvd", "udf", platform::DRIVE_CDROM},
        {"/media/a/share", "cifs", platform::DRIVE_REMOTE}, {"/mnt/x", "smb3", platform::DRIVE_REMOTE},
        {"/media/a/STICK", "exfat", platform::DRIVE_REMOVABLE}, {"/run/media/a/S", "ntfs3", platform::DRIVE_REMOVABLE},
        {"/mnt/disk", "btrfs", platform::DRIVE_FIXED}, {"/", "ext4", platform::DRIVE_FIXED},
        {"/mediax/y", "vfat", platform::DRIVE_FIXED},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::DriveTypeOf(c.mountPoint, c.fsType), c.type) << c.mountPoint;
}

// The system's own table is read although it reports a size of 0.
TEST(DriveTypes, SystemTableHoldsTheRoot)
{
    std::vector<platform::MountEntry> mounts;
    ASSERT_EQ(platform::ReadMountTable(platform::SYSTEM_MOUNT_TABLE, &mounts), 1);
    bool root = false;
    // Looks through the whole table, as the root need not be its first entry.
    for (const platform::MountEntry& m : mounts) root = root || m.mountPoint == "/";
    EXPECT_TRUE(root);
}

}  // namespace
