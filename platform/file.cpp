// Files and folders over POSIX, with case-blind resolution of Windows-style names.
#include "platform/file.h"

#include "platform/folder_cache.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Join(const std::string& dir, const std::string& comp)
{
    if (dir.empty()) return comp;
    if (dir.back() == '/') return dir + comp;
    return dir + "/" + comp;
}

// What the mapping learnt about folders, for every thread of the process.
std::mutex gFoldersLock;

// Made once and never destroyed: the file calls of other static objects' destructors still use it.
FolderCache& Folders()
{
    static FolderCache* cache = new FolderCache;
    return *cache;
}

// Whether the name starts at the root: with a separator, or a drive prefix "X:" (which *start is moved past).
bool IsAbsolute(std::string_view s, size_t* start)
{
    *start = 0;
    if (s.size() >= 2 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':') {
        *start = 2;
        return true;
    }
    return !s.empty() && IsSeparator(s[0]);
}

// A path on disk, and whether the mapping found that nothing is there.
struct Mapped {
    std::string path;
    bool missing;
};

// The walk through the folders of the last absolute name, taken up again for the next name in the same
// folder while nothing that was learnt has changed.
struct LastFolder {
    bool valid = false;
    std::string input;  // the name up to its last component
    uint64_t generation = 0;
    Mapped mapped;
    FolderCache::Walk walk{Folders()};
};

LastFolder& Last()
{
    static LastFolder* last = new LastFolder;
    return *last;
}

void AppendComponent(std::string* path, std::string_view comp)
{
    if (!path->empty() && path->back() != '/') *path += '/';
    *path += comp;
}

// No byte from 0x80 on: eight bytes looked at a time.
bool IsAscii(std::string_view s)
{
    uint64_t all = 0;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        memcpy(&w, s.data() + i, 8);
        all |= w;
    }
    for (; i < s.size(); i++) all |= uint8_t(s[i]);
    return (all & 0x8080808080808080ull) == 0;
}

Mapped Resolve(const char* name)
{
    // Plain ASCII names, as most are, are the same in UTF-8 and need no copy.
    std::string_view s = name ? name : "";
    std::string converted;
    if (!IsAscii(s)) {
        converted = Cp1252ToUtf8(std::string(s));
        s = converted;
    }
    size_t i = 0;
    const bool absolute = IsAbsolute(s, &i);
    // Where the last component starts.
    size_t lastStart = s.size();
    while (lastStart > i && IsSeparator(s[lastStart - 1])) lastStart--;
    while (lastStart > i && !IsSeparator(s[lastStart - 1])) lastStart--;

    Mapped m{absolute ? "/" : "", false};
    // Room for the whole path before the folders so far are copied in: one allocation.
    m.path.reserve(s.size() + 1);
    // Folders named relative to the current one are looked at afresh: the current folder may change.
    // So are those after a "." or "..", which the walk down the tree does not follow.
    std::unique_lock<std::mutex> lock(gFoldersLock, std::defer_lock);
    FolderCache::Walk walk(Folders());
    bool cached = absolute;
    bool lastUsed = false;
    if (absolute) {
        lock.lock();
        FolderCache& cache = Folders();
        cache.Sync();
        LastFolder& last = Last();
        if (last.valid && last.generation == cache.Generation() && last.input.size() == lastStart &&
            s.compare(0, lastStart, last.input) == 0) {
            m = last.mapped;
            walk = last.walk;
            i = lastStart;
            lastUsed = true;
        }
    }
    while (i < s.size()) {
        while (i < s.size() && IsSeparator(s[i])) i++;
        if (i == lastStart && cached && absolute && !(lastUsed)) {
            // The folders so far, for the next name in the same folder.
            LastFolder& last = Last();
            last.valid = walk.AllWatched();
            last.input.assign(s.substr(0, lastStart));
            last.generation = Folders().Generation();
            last.mapped = m;
            last.walk = walk;
        }
        size_t start = i;
        while (i < s.size() && !IsSeparator(s[i])) i++;
        if (i == start) break;
        std::string_view comp(s.data() + start, i - start);
        if (m.missing || comp == "." || comp == "..") {
            cached = cached && m.missing;
            AppendComponent(&m.path, comp);
            continue;
        }
        FolderCache::Answer found = cached ? walk.Step(comp, &m.path) : FolderCache::Look(comp, &m.path);
        if (found == FolderCache::MISSING) m.missing = true;
    }
    if (m.path.empty()) m.path.push_back('.');
    return m;
}

// Called after the program changed what is at path, so that the mapping never answers from before.
void Changed(const std::string& path)
{
    std::lock_guard<std::mutex> lock(gFoldersLock);
    Folders().Changed(path);
}

bool HasWriteMode(const char* mode) { return strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+'); }

}  // namespace

std::string MapPath(const char* name) { return Resolve(name).path; }

void UseFolderWatches(bool on)
{
    std::lock_guard<std::mutex> lock(gFoldersLock);
    Folders().UseWatches(on);
    Last().valid = false;
}

FILE* OpenFile(const char* name, const char* mode)
{
    Mapped path = Resolve(name);
    const bool writes = HasWriteMode(mode);
    if (path.missing && !strchr(mode, 'w') && !strchr(mode, 'a')) {
        errno = ENOENT;
        return nullptr;
    }
    // Text mode has no meaning here: "wt" writes what it is given.
    char m[8];
    size_t n = 0;
    for (const char* p = mode; *p && n < sizeof m - 1; p++)
        if (*p != 't') m[n++] = *p;
    m[n] = 0;
    FILE* f = fopen(path.path.c_str(), m);
    if (f && writes) Changed(path.path);
    return f;
}

FILE* CreateNewFile(const char* name)
{
    std::string path = MapPath(name);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    Changed(path);
    FILE* f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

namespace {

// stat (or lstat) of a name; what the mapping knows to be missing is not asked of the disk.
bool StatName(const char* name, struct stat* st, bool followLink)
{
    Mapped path = Resolve(name);
    if (path.missing) return false;
    return (followLink ? stat(path.path.c_str(), st) : lstat(path.path.c_str(), st)) == 0;
}

}  // namespace

bool FileExists(const char* name)
{
    struct stat st;
    return StatName(name, &st, true);
}

bool IsDirectory(const char* name)
{
    struct stat st;
    return StatName(name, &st, true) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const char* name)
{
    struct stat st;
    return StatName(name, &st, false) && S_ISREG(st.st_mode);
}

int64_t FileSize(const char* name)
{
    struct stat st;
    if (!StatName(name, &st, true) || S_ISDIR(st.st_mode)) return -1;
    return int64_t(st.st_size);
}

int GetFileTimes(const char* name, FileTimes* out)
{
    struct stat st;
    if (!StatName(name, &st, true)) return 0;
    out->modified = int64_t(st.st_mtime);
    out->accessed = int64_t(st.st_atime);
    out->changed = int64_t(st.st_ctime);
    return 1;
}

CalendarTime ToCalendar(int64_t stamp, bool utc)
{
    time_t t = stamp < 0 ? time(nullptr) : time_t(stamp);
    struct tm tmv;
    if (utc)
        gmtime_r(&t, &tmv);
    else
        localtime_r(&t, &tmv);
    CalendarTime c;
    c.year = tmv.tm_year + 1900;
    c.month = tmv.tm_mon + 1;
    c.day = tmv.tm_mday;
    c.hour = tmv.tm_hour;
    c.minute = tmv.tm_min;
    c.second = tmv.tm_sec;
    c.weekday = tmv.tm_wday;
    return c;
}

MakeDirResult MakeDirectory(const char* name)
{
    std::string path = MapPath(name);
    if (mkdir(path.c_str(), 0777) == 0) {
        Changed(path);
        return MakeDirResult::Created;
    }
    int err = errno;
    struct stat st;
    if (err == EEXIST && stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? MakeDirResult::AlreadyDirectory : MakeDirResult::ExistsAsFile;
    return MakeDirResult::Error;
}

int RemoveFile(const char* name)
{
    std::string path = MapPath(name);
    int ok = unlink(path.c_str()) == 0;
    if (ok) Changed(path);
    return ok;
}

int RemoveDirectory(const char* name)
{
    std::string path = MapPath(name);
    int ok = rmdir(path.c_str()) == 0;
    if (ok) Changed(path);
    return ok;
}

int RenameFile(const char* source, const char* target)
{
    std::string from = MapPath(source), to = MapPath(target);
    int ok = rename(from.c_str(), to.c_str()) == 0;
    if (ok) {
        Changed(from);
        Changed(to);
    }
    return ok;
}

int CopyFile(const char* source, const char* target, bool failIfExists)
{
    std::string from = MapPath(source), to = MapPath(target);
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return 0;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    int out = open(to.c_str(), flags, 0666);
    if (out < 0) {
        close(in);
        return 0;
    }
    Changed(to);
    char buf[65536];
    int ok = 1;
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = 0;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = 0;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    close(in);
    if (close(out) != 0) ok = 0;
    if (!ok) {
        unlink(to.c_str());
        Changed(to);
    }
    return ok;
}

int GetPermissions(const char* name)
{
    struct stat st;
    if (!StatName(name, &st, true)) return -1;
    return int(st.st_mode & 07777);
}

int SetPermissions(const char* name, int bits) { return chmod(MapPath(name).c_str(), mode_t(bits & 07777)) == 0; }

int MakeSymbolicLink(const char* target, const char* name)
{
    std::string path = MapPath(name);
    int ok = symlink(MapPath(target).c_str(), path.c_str()) == 0;
    if (ok) Changed(path);
    return ok;
}

namespace {
// Entries are reached by their names on disk, never through the program's name mapping: a name holding
// a backslash would be read as a path elsewhere.
int RemoveTreeAt(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0;
    // A read-only folder is opened up first, or its entries could not be removed.
    if ((st.st_mode & 0700) != 0700) chmod(path.c_str(), (st.st_mode & 07777) | 0700);
    DIR* d = opendir(path.c_str());
    if (!d) return 0;
    std::vector<std::string> names;
    while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(d);
    int whole = 1;
    for (const std::string& n : names) whole &= RemoveTreeAt(path + "/" + n);
    return rmdir(path.c_str()) == 0 && whole;
}
}  // namespace

int RemoveTree(const char* name)
{
    std::string path = MapPath(name);
    int ok = RemoveTreeAt(path);
    // Also a tree removed only in part has changed.
    Changed(path);
    return ok;
}

int ListDirectory(const char* name, std::vector<DirEntry>* out)
{
    out->clear();
    std::string path = MapPath(name);
    DIR* d = opendir(path.c_str());
    if (!d) return 0;
    while (dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        // A name without a Windows-1252 form would be listed with '?' and could not be opened by it; a
        // '\' in a name would separate two components of a program name.
        if (strchr(e->d_name, '\\')) continue;
        std::string name = Utf8ToCp1252(e->d_name);
        if (Cp1252ToUtf8(name) != e->d_name) continue;
        std::string full = Join(path, e->d_name);
        struct statx st;
        if (statx(AT_FDCWD, full.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) continue;
        DirEntry entry;
        entry.name = name;
        entry.isDirectory = S_ISDIR(st.stx_mode);
        entry.readOnly = access(full.c_str(), W_OK) != 0;
        entry.size = int64_t(st.stx_size);
        entry.modified = int64_t(st.stx_mtime.tv_sec);
        entry.created = (st.stx_mask & STATX_BTIME) ? int64_t(st.stx_btime.tv_sec) : entry.modified;
        out->push_back(entry);
    }
    closedir(d);
    std::sort(out->begin(), out->end(), [](const DirEntry& a, const DirEntry& b) {
        int c = CompareNoCase(a.name, b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return 1;
}

int ResolveDirectory(const char* name, std::string* out)
{
    std::string s = name ? name : "";
    if (s.empty()) return 0;
    size_t i = 0;
    const bool absolute = IsAbsolute(s, &i);
    std::vector<std::string> parts;
    // ".." is taken away by its name, as the names lead there, not by the links on disk.
    auto take = [&parts](const std::string& text, size_t from) {
        while (from < text.size()) {
            while (from < text.size() && IsSeparator(text[from])) from++;
            size_t start = from;
            while (from < text.size() && !IsSeparator(text[from])) from++;
            std::string comp = text.substr(start, from - start);
            if (comp.empty() || comp == ".") continue;
            if (comp == "..") {
                if (!parts.empty()) parts.pop_back();
                continue;
            }
            parts.push_back(comp);
        }
    };
    if (!absolute) take(GetCurrentDir(), 0);
    take(s, i);
    std::string clean;
    for (const std::string& part : parts) clean += "/" + part;
    if (clean.empty()) clean = "/";
    std::string mapped = MapPath(clean.c_str());
    struct stat st;
    if (stat(mapped.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    *out = Utf8ToCp1252(mapped);
    return 1;
}

int FileSystemSpace(const char* name, int64_t* freeBytes, int64_t* totalBytes)
{
    struct statvfs sv;
    if (statvfs(MapPath(name).c_str(), &sv) != 0) return 0;
    if (freeBytes) *freeBytes = int64_t(sv.f_bavail) * int64_t(sv.f_frsize);
    if (totalBytes) *totalBytes = int64_t(sv.f_blocks) * int64_t(sv.f_frsize);
    return 1;
}

int64_t FreeSpace(const char* name)
{
    int64_t freeBytes = 0;
    return FileSystemSpace(name, &freeBytes, nullptr) ? freeBytes : -1;
}

bool IsSameFile(const char* a, const char* b)
{
    struct stat sa, sb;
    return StatName(a, &sa, true) && StatName(b, &sb, true) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string GetCurrentDir()
{
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return ".";
    return Utf8ToCp1252(buf);
}

int SetCurrentDir(const char* name) { return chdir(MapPath(name).c_str()) == 0; }

std::string ExecutableDir()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    std::string s = buf;
    size_t slash = s.rfind('/');
    if (slash == std::string::npos) return ".";
    return Utf8ToCp1252(slash == 0 ? "/" : s.substr(0, slash));
}

std::string MakeTempDir(const char* prefix)
{
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + (prefix ? prefix : "twk") + "XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) return "";
    Changed(buf.data());
    return Utf8ToCp1252(buf.data());
}

FILE* OpenRegularFile(const char* name, int64_t* size)
{
    Mapped path = Resolve(name);
    if (path.missing) return nullptr;
    // Opened without waiting for a writer, so that a FIFO is refused instead of blocking here.
    int fd = open(path.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        return nullptr;
    }
    if (size) *size = int64_t(st.st_size);
    return f;
}

int ReadWholeFile(const char* name, std::vector<unsigned char>* out, int64_t maxSize)
{
    out->clear();
    int64_t size = 0;
    FILE* f = OpenRegularFile(name, &size);
    if (!f) return 0;
    if (size > maxSize || uint64_t(size) > SIZE_MAX) {
        fclose(f);
        return 0;
    }
    out->resize(size_t(size));
    // A file that shrinks meanwhile is a failed read; one that grows is read to its size when opened.
    int ok = size == 0 || fread(out->data(), 1, out->size(), f) == out->size();
    fclose(f);
    if (!ok) out->clear();
    return ok;
}

int WriteWholeFile(const char* name, const void* data, size_t size)
{
    FILE* f = OpenFile(name, "wb");
    if (!f) return 0;
    int ok = size == 0 || fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0) ok = 0;
    return ok;
}

namespace {
std::atomic<bool> gSyncSkipped{false};
}  // namespace

int SyncFile(FILE* f)
{
    if (fflush(f) != 0) return 0;
    if (gSyncSkipped.load()) return 1;
    return fsync(fileno(f)) == 0;
}

void SetSyncSkipped(bool skipped) { gSyncSkipped.store(skipped); }

bool ReplacementFile::Open(const std::string& path, const char* suffix)
{
    Abandon();
    target = path;
    beside = path + suffix;
    RemoveFile(beside.c_str());
    file = CreateNewFile(beside.c_str());
    return file != nullptr;
}

bool ReplacementFile::Commit(int permissions)
{
    if (!file) return false;
    bool ok = SyncFile(file);
    ok = fclose(file) == 0 && ok;
    file = nullptr;
    if (ok && permissions != -1) ok = SetPermissions(beside.c_str(), permissions);
    if (ok) ok = RenameFile(beside.c_str(), target.c_str());
    if (!ok) RemoveFile(beside.c_str());
    return ok;
}

void ReplacementFile::Abandon()
{
    if (!file) return;
    fclose(file);
    file = nullptr;
    RemoveFile(beside.c_str());
}

}  // namespace platform
