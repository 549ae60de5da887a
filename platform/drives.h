// The places a file dialog offers to start from: the root, the home folders and the mounted volumes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum DriveType : int32_t {
    DRIVE_REMOVABLE = 1,
    DRIVE_FIXED = 2,
    DRIVE_CDROM = 3,
    DRIVE_REMOTE = 4,
};

// The kernel's table of the process's mounts.
constexpr char SYSTEM_MOUNT_TABLE[] = "/proc/self/mounts";
// A mount table larger than this is read only this far.
constexpr size_t MAX_MOUNT_TABLE = 1 << 20;

struct MountEntry {
    std::string mountPoint;  // Windows-1252, '/' separators
    std::string fsType;
};

struct DriveInfo {
    std::string root;   // Windows-1252, '/' separators
    std::string label;  // the last component of the root; "" for "/"
    int32_t type;       // DriveType
};

// The lines of a mount table ("device mount-point type options freq pass"), with the octal escapes of
// the fields decoded. Lines with fewer than three fields are passed over, and so are mount points that a
// program name cannot spell: relative ones, those holding a '\' or a NUL and those without a Windows-1252
// form.
void ParseMountTable(const std::string& text, std::vector<MountEntry>* out);
// The table of the file (a file-system path); 0 when it cannot be read.
int ReadMountTable(const char* file, std::vector<MountEntry>* out);
// CD-ROM for iso9660 and udf, remote for the network file systems, removable below /media and
// /run/media, else fixed.
int32_t DriveTypeOf(const std::string& mountPoint, const std::string& fsType);
// $HOME, else the password database's home of the user; "" when neither is known.
std::string UserHomeDir();
// "/", homeDir, userHome (each skipped when empty or not a folder) and the volumes mounted below
// /media, /run/media and /mnt in the table's order, each place once. A home takes the type of the
// volume that holds it.
void ListDrives(const char* homeDir, const char* userHome, const char* mountTable, std::vector<DriveInfo>* out);

}  // namespace platform
