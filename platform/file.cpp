// Files and folders over POSIX, with case-blind resolution of Windows-style names.
#include "platform/file.h"

#include "platform/text_encoding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const char* b)
{
    size_t n = strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; i++)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        unsigned char x = (unsigned char)AsciiLower(a[i]), y = (unsigned char)AsciiLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

std::string Join(const std::string& dir, const std::string& comp)
{
    if (dir.empty()) return comp;
    if (dir.back() == '/') return dir + comp;
    return dir + "/" + comp;
}

// The spelling of comp inside dir when one differs only in case; "" when none.
std::string FindNoCase(const std::string& dir, const std::string& comp)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return "";
    std::string best;
    while (dirent* e = readdir(d)) {
        if (EqualNoCase(comp, e->d_name) && (best.empty() || strcmp(e->d_name, best.c_str()) < 0)) best = e->d_name;
    }
    closedir(d);
    return best;
}

// Whether the name starts at the root: with a separator, or a drive prefix "X:" (which *start is moved past).
bool IsAbsolute(const std::string& s, size_t* start)
{
    *start = 0;
    if (s.size() >= 2 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':') {
        *start = 2;
        return true;
    }
    return !s.empty() && IsSeparator(s[0]);
}

}  // namespace

std::string MapPath(const char* name)
{
    std::string s = Cp1252ToUtf8(name ? name : "");
    size_t i = 0;
    const bool absolute = IsAbsolute(s, &i);

    std::string cur = absolute ? "/" : "";
    bool parentExists = true;
    while (i < s.size()) {
        while (i < s.size() && IsSeparator(s[i])) i++;
        size_t start = i;
        while (i < s.size() && !IsSeparator(s[i])) i++;
        if (i == start) break;
        std::string comp = s.substr(start, i - start);
        std::string candidate = Join(cur, comp);
        if (parentExists && comp != "." && comp != "..") {
            struct stat st;
            if (lstat(candidate.c_str(), &st) != 0) {
                std::string match = FindNoCase(cur, comp);
                if (!match.empty())
                    candidate = Join(cur, match);
                else
                    parentExists = false;
            }
        }
        cur = candidate;
    }
    if (cur.empty()) cur = ".";
    return cur;
}

FILE* OpenFile(const char* name, const char* mode)
{
    std::string path = MapPath(name);
    // Text mode has no meaning here: "wt" writes what it is given.
    char m[8];
    size_t n = 0;
    for (const char* p = mode; *p && n < sizeof m - 1; p++)
        if (*p != 't') m[n++] = *p;
    m[n] = 0;
    return fopen(path.c_str(), m);
}

FILE* CreateNewFile(const char* name)
{
    int fd = open(MapPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

bool FileExists(const char* name)
{
    struct stat st;
    return stat(MapPath(name).c_str(), &st) == 0;
}

bool IsDirectory(const char* name)
{
    struct stat st;
    return stat(MapPath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const char* name)
{
    struct stat st;
    return lstat(MapPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSize(const char* name)
{
    struct stat st;
    if (stat(MapPath(name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return int64_t(st.st_size);
}

int GetFileTimes(const char* name, FileTimes* out)
{
    struct stat st;
    if (stat(MapPath(name).c_str(), &st) != 0) return 0;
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
    if (mkdir(path.c_str(), 0777) == 0) return MakeDirResult::Created;
    int err = errno;
    struct stat st;
    if (err == EEXIST && stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? MakeDirResult::AlreadyDirectory : MakeDirResult::ExistsAsFile;
    return MakeDirResult::Error;
}

int RemoveFile(const char* name) { return unlink(MapPath(name).c_str()) == 0; }

int RemoveDirectory(const char* name) { return rmdir(MapPath(name).c_str()) == 0; }

int RenameFile(const char* source, const char* target)
{
    return rename(MapPath(source).c_str(), MapPath(target).c_str()) == 0;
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
    if (!ok) unlink(to.c_str());
    return ok;
}

int GetPermissions(const char* name)
{
    struct stat st;
    if (stat(MapPath(name).c_str(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

int SetPermissions(const char* name, int bits) { return chmod(MapPath(name).c_str(), mode_t(bits & 07777)) == 0; }

int MakeSymbolicLink(const char* target, const char* name)
{
    return symlink(MapPath(target).c_str(), MapPath(name).c_str()) == 0;
}

namespace {
int RemoveOne(const char* path, const struct stat*, int type, struct FTW*)
{
    return (type == FTW_DP ? rmdir(path) : unlink(path)) == 0 ? 0 : -1;
}
}  // namespace

int RemoveTree(const char* name)
{
    std::string path = MapPath(name);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0;
    return nftw(path.c_str(), RemoveOne, 32, FTW_DEPTH | FTW_PHYS) == 0;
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

int64_t FreeSpace(const char* name)
{
    struct statvfs sv;
    if (statvfs(MapPath(name).c_str(), &sv) != 0) return -1;
    return int64_t(sv.f_bavail) * int64_t(sv.f_frsize);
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
    return Utf8ToCp1252(buf.data());
}

FILE* OpenRegularFile(const char* name, int64_t* size)
{
    // Opened without waiting for a writer, so that a FIFO is refused instead of blocking here.
    int fd = open(MapPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

}  // namespace platform
