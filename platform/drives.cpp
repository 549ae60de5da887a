// The places a file dialog starts from, out of the mount table and the home folders.
#include "platform/drives.h"

#include "platform/file.h"
#include "platform/text_encoding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

// Works out which folders a file dialog can start from and what kind of volume each lies on.
// ListDrives loads the mount table through ReadMountTable and ParseMountTable, then uses the
// entries twice: to find the type of the root and home folders, and as the source of the mounted
// volumes. Mount points and the user's home are turned from UTF-8 into Windows-1252 on the way in.
// The first entry for a place stands, so the order of adding decides between duplicates.
const char* const kCdTypes[] = {"iso9660", "udf"};
const char* const kRemoteTypes[] = {
    "nfs",   "nfs4",   "cifs",      "smb3",   "smbfs", "ncpfs",      "afs",         "9p",           "ceph",
    "coda",  "lustre", "glusterfs", "davfs",  "sshfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs",    "fuse.davfs2",
    "fuse.glusterfs",  "fuse.curlftpfs",
};
// Wider than the removable list: a volume below /mnt/ is offered too, but counts as fixed unless
// its file system says otherwise.
const char* const kVolumeFolders[] = {"/media/", "/run/media/", "/mnt/"};
const char* const kRemovableFolders[] = {"/media/", "/run/media/"};

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, strlen(prefix), prefix) == 0; }

// The escapes the kernel writes for blank, tab, line feed and backslash: '\' and three octal digits.
std::string Unescape(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); i++) {
        // A first digit of at most 3 keeps the value within a byte. "\040" gives 0 * 64 + 4 * 8 +
        // 0 = 32, a blank; a backslash without such digits is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Blank- or tab-separated fields of one line.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') i++;
        // Blanks at the end of the line leave an empty run, which is not a field.
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Whether path is the folder at or below mountPoint.
bool Holds(const std::string& mountPoint, const std::string& path)
{
    // The root needs its own case, as the test below would look for a second '/' right after it.
    // That test lets "/mnt/a" hold "/mnt/a/b" but not "/mnt/ab".
    if (mountPoint == "/") return !path.empty() && path[0] == '/';
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string LastComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The type of the volume holding the folder: the mount with the longest mount point that holds it.
int32_t TypeOfPlace(const std::string& path, const std::vector<MountEntry>& mounts)
{
    const MountEntry* best = nullptr;
    // With equal mount points the later entry wins, since a later mount covers the earlier one.
    for (const MountEntry& m : mounts)
        if (Holds(m.mountPoint, path) && (!best || m.mountPoint.size() >= best->mountPoint.size())) best = &m;
    return best ? DriveTypeOf(best->mountPoint, best->fsType) : DRIVE_FIXED;
}

}  // namespace

void ParseMountTable(const std::string& text, std::vector<MountEntry>* out)
{
    out->clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> fields = Fields(text.substr(pos, end - pos));
        pos = end + 1;
        if (fields.size() < 3) continue;
        std::string onDisk = Unescape(fields[1]);
        // The explicit length 2 makes the NUL part of the searched set; as a plain C string it
        // would end after the backslash.
        if (onDisk.empty() || onDisk[0] != '/' || onDisk.find_first_of(std::string("\\\0", 2)) != std::string::npos)
            continue;
        std::string name = Utf8ToCp1252(onDisk);
        // Converting back shows whether the name survived: a character lost or replaced on the way
        // makes the two differ.
        if (Cp1252ToUtf8(name) != onDisk) continue;
        out->push_back(MountEntry{WithoutTrailingSeparator(name), Unescape(fields[2])});
    }
}

int ReadMountTable(const char* file, std::vector<MountEntry>* out)
{
    out->clear();
    // The kernel's tables report a size of 0: read until the end.
    FILE* f = fopen(file, "rb");
    if (!f) return 0;
    std::string text;
    char buffer[4096];
    size_t n;
    while (text.size() < MAX_MOUNT_TABLE && (n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    fclose(f);
    // The last read can run past the limit by less than one buffer. The cut may fall inside a
    // line, which is then parsed as far as it goes.
    if (text.size() > MAX_MOUNT_TABLE) text.resize(MAX_MOUNT_TABLE);
    ParseMountTable(text, out);
    return 1;
}

int32_t DriveTypeOf(const std::string& mountPoint, const std::string& fsType)
{
    // The file system is asked before the place, so a disc of type iso9660 below /media/ is a
    // CD-ROM and not removable.
    for (const char* t : kCdTypes)
        if (fsType == t) return DRIVE_CDROM;
    for (const char* t : kRemoteTypes)
        if (fsType == t) return DRIVE_REMOTE;
    for (const char* folder : kRemovableFolders)
        if (StartsWith(mountPoint, folder)) return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

std::string UserHomeDir()
{
    const char* home = getenv("HOME");
    if (home && *home) return Utf8ToCp1252(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit; 16384 bytes are used then.
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    struct passwd entry;
    struct passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and only the null result tells.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return "";
    return Utf8ToCp1252(found->pw_dir);
}

void ListDrives(const char* homeDir, const char* userHome, const char* mountTable, std::vector<DriveInfo>* out)
{
    out->clear();
    std::vector<MountEntry> mounts;
    ReadMountTable(mountTable ? mountTable : SYSTEM_MOUNT_TABLE, &mounts);
    // Compares the root's exact spelling and keeps the first type. The label is the last
    // component: "/media/disk" gives "disk".
    auto add = [out](const std::string& root, int32_t type) {
        for (const DriveInfo& d : *out)
            if (d.root == root) return;
        out->push_back(DriveInfo{root, root == "/" ? "" : LastComponent(root), type});
    };
    // Added whatever the table holds: with an unreadable one the list of mounts is empty and the
    // root counts as fixed.
    add("/", TypeOfPlace("/", mounts));
    for (const char* home : {homeDir, userHome}) {
        if (!home || !*home) continue;
        std::string place;
        if (ResolveDirectory(home, &place)) add(place, TypeOfPlace(place, mounts));
    }
    for (const MountEntry& m : mounts)
        for (const char* folder : kVolumeFolders)
            if (StartsWith(m.mountPoint, folder) && m.mountPoint.size() > strlen(folder)) {
                add(m.mountPoint, DriveTypeOf(m.mountPoint, m.fsType));
                break;
            }
}

}  // namespace platform
