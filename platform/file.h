// Files and folders under the program's Windows-style names ("Editor\Default\spieler.twk").
//
// Every name goes through MapPath: '\' and '/' both separate, a leading separator is absolute, a drive
// prefix "X:" stands for the root, each existing component is found without regard to ASCII case
// (an exact match wins) and missing components keep the spelling given. Names are Windows-1252 here
// and UTF-8 on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The file-system path of a program name. What the mapping learns about folders is kept while inotify
// watches (or, where there are none, the folders' modification times) show them unchanged, and every
// change made through the calls below is taken in at once.
std::string MapPath(const char* name);
// Whether the mapping may watch folders; tests turn it off to try the modification times. Forgets
// what was learnt.
void UseFolderWatches(bool on);

// Opens like fopen ("rb", "wb", "r+b", "ab", "wt", ...); null on failure.
FILE* OpenFile(const char* name, const char* mode);

// Creates a new file for writing ("wb"): never an existing file, and never through a link left at the
// name. Null when the name is taken or the file cannot be made.
FILE* CreateNewFile(const char* name);

bool FileExists(const char* name);  // a file or a folder
bool IsDirectory(const char* name);
// A plain file (not a folder, device or link): what a failed write may remove.
bool IsRegularFile(const char* name);
// Size in bytes, or -1 when the file is missing.
int64_t FileSize(const char* name);

struct FileTimes {
    int64_t modified;  // seconds since 1970, UTC
    int64_t accessed;
    int64_t changed;
};
int GetFileTimes(const char* name, FileTimes* out);

struct CalendarTime {
    int year, month, day, hour, minute, second, weekday;  // month 1..12, weekday 0 = Sunday
};
// Local calendar time of a time stamp (seconds since 1970); now when stamp < 0.
CalendarTime ToCalendar(int64_t stamp, bool utc);

enum class MakeDirResult { Created, AlreadyDirectory, ExistsAsFile, Error };
MakeDirResult MakeDirectory(const char* name);

int RemoveFile(const char* name);  // 1 removed, 0 failed
int RemoveDirectory(const char* name);  // an empty folder
// Replaces target by source in one step; 1/0.
int RenameFile(const char* source, const char* target);
// 1 copied; 0 failed, or target exists and failIfExists is set.
int CopyFile(const char* source, const char* target, bool failIfExists);
// Permission bits of a file (as chmod takes them), or -1; SetPermissions answers 1/0.
int GetPermissions(const char* name);
int SetPermissions(const char* name, int bits);
// A symbolic link at name pointing to target; 1/0.
int MakeSymbolicLink(const char* target, const char* name);
// Deletes a folder and everything in it, read-only parts included; symbolic links are removed, never
// followed (a link given is removed itself). 1/0.
int RemoveTree(const char* name);

struct DirEntry {
    std::string name;  // Windows-1252
    bool isDirectory;
    bool readOnly;
    int64_t size;
    int64_t modified;
    int64_t created;  // the birth time where the file system keeps it, else the modification time (UTC)
};
// The entries of a folder, sorted without regard to case; 1/0. Left out are "." and "..", and the names
// a program name cannot spell: those without a Windows-1252 form and those holding a '\'.
int ListDirectory(const char* name, std::vector<DirEntry>* out);

// The folder a name stands for, as the current directory would be after changing to it, without
// changing it: absolute (a relative name starts from the current directory), "." and ".." taken away,
// each component in its spelling on disk, '/' separators, no trailing one but the root's. 1/0 (not a
// folder).
int ResolveDirectory(const char* name, std::string* out);

// Free bytes for the user on the file system of a folder, or -1.
int64_t FreeSpace(const char* name);
// The user's free bytes and the total bytes of the file system of a folder; 1/0.
int FileSystemSpace(const char* name, int64_t* freeBytes, int64_t* totalBytes);
// Whether two names reach one file (same device and inode), however they are spelt.
bool IsSameFile(const char* a, const char* b);

// Current directory as a program name (Windows-1252, '/' separators as on disk).
std::string GetCurrentDir();
int SetCurrentDir(const char* name);

// Folder of the running executable, without a trailing separator.
std::string ExecutableDir();

// A folder of its own for temporary files, made fresh; "" on failure.
std::string MakeTempDir(const char* prefix);

// Opens a plain file for reading ("rb") and gives its size; null for anything else (a folder, a FIFO,
// a device), which is never waited for.
FILE* OpenRegularFile(const char* name, int64_t* size);

// Whole-file helpers: 1/0. Reading refuses what is not a plain file and, before reading anything, a
// file larger than maxSize.
constexpr int64_t MAX_WHOLE_FILE = int64_t(1) << 30;
int ReadWholeFile(const char* name, std::vector<unsigned char>* out, int64_t maxSize = MAX_WHOLE_FILE);
int WriteWholeFile(const char* name, const void* data, size_t size);

// Flushes a written file to the disk before it is closed; 1/0.
int SyncFile(FILE* f);
// For fuzzing, where thousands of files a second are written and thrown away: SyncFile then only
// flushes the stream.
void SetSyncSkipped(bool skipped);

// A file written beside another under the other's name and a suffix, and put in its place by a rename
// only once complete, so that the old file stays whole until the new one is. One not committed is
// removed.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile() { Abandon(); }

    // Whatever file was left at the beside name goes, and the file is made anew there (never written
    // through a link left at the name). False where it cannot be made.
    bool Open(const std::string& target, const char* suffix);
    FILE* File() const { return file; }
    bool IsOpen() const { return file != nullptr; }
    // Synced, closed, given the permission bits where they are not -1, and renamed over the target.
    // False where a step fails; then nothing is left beside the target.
    bool Commit(int permissions = -1);
    // Closed and removed.
    void Abandon();

private:
    std::string target, beside;
    FILE* file = nullptr;
};

}  // namespace platform
