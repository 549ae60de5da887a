// The folder knowledge of the path mapping, kept under inotify watches or modification times.
#include "platform/folder_cache.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

struct FolderCache::Entry {
    std::unique_ptr<Folder> folder;  // the folder of this name, once a walk went into it
};

struct FolderCache::Folder {
    Folder* parent = nullptr;
    std::string name;       // in the parent
    int watch = -1;         // inotify watch descriptor; -1: validated by its modification time
    timespec modified{};    // without a watch: the modification time the knowledge belongs to
    bool trusted = false;   // without a watch: that time was old enough when it was read
    bool listed = false;    // names holds the whole listing
    std::vector<std::string> names;                 // sorted without regard to case, then by bytes
    std::map<std::string, Entry, std::less<>> found;  // names known to be there as spelled
};

namespace {

constexpr uint32_t WATCH_MASK =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Beyond this many folders everything is forgotten and learnt afresh.
constexpr size_t MAX_FOLDERS = 4096;

// A forked child shares the parent's inotify queue: whatever it read there the parent would miss.
std::atomic<bool> gForked{false};
const int gForkHook = pthread_atfork(nullptr, nullptr, [] { gForked.store(true); });

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool NameLess(const std::string& a, const std::string& b)
{
    int c = CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
}

void Append(std::string* path, std::string_view comp)
{
    if (!path->empty() && path->back() != '/') *path += '/';
    *path += comp;
}

// The entries of a folder but "." and "..", sorted without regard to case, then by bytes.
bool List(const std::string& dir, std::vector<std::string>* names)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        names->push_back(e->d_name);
    }
    closedir(d);
    std::sort(names->begin(), names->end(), NameLess);
    return true;
}

// In a sorted listing: the name as spelled, else the first that differs only in case, else none.
const std::string* Search(const std::vector<std::string>& names, std::string_view comp, bool* exact)
{
    auto it = std::lower_bound(names.begin(), names.end(), comp,
                               [](const std::string& a, std::string_view b) { return CompareNoCase(a, b) < 0; });
    if (it == names.end() || CompareNoCase(*it, comp) != 0) return nullptr;
    for (auto e = it; e != names.end() && CompareNoCase(*e, comp) == 0; ++e)
        if (*e == comp) {
            *exact = true;
            return &*e;
        }
    *exact = false;
    return &*it;
}

bool Exists(const std::string& dir, std::string_view comp)
{
    std::string path = dir;
    Append(&path, comp);
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Local file systems, on which inotify reports every change; network and user-space ones may not.
bool ReportsEveryChange(const std::string& dir)
{
    struct statfs sf;
    if (statfs(dir.c_str(), &sf) != 0) return false;
    switch (static_cast<uint32_t>(sf.f_type)) {
    case 0xEF53u:      // ext2, ext3, ext4
    case 0x01021994u:  // tmpfs
    case 0x858458F6u:  // ramfs
    case 0x58465342u:  // xfs
    case 0x9123683Eu:  // btrfs
    case 0xF2F52010u:  // f2fs
    case 0x794C7630u:  // overlayfs
    case 0x2FC12FC1u:  // zfs
    case 0x3153464Au:  // jfs
    case 0x52654973u:  // reiserfs
    case 0xCA451A4Eu:  // bcachefs
    case 0x2011BAB0u:  // exfat
    case 0x4D44u:      // vfat
    case 0x7366746Eu:  // ntfs3
    case 0x482Bu:      // hfsplus
        return true;
    default:
        return false;
    }
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A change within the same tick of the clock keeps a folder's modification time: what was read while
// the time was that recent may miss such a change. Whole seconds mean a coarse file system.
bool OldEnough(const timespec& modified, const timespec& now)
{
    const int64_t grain = modified.tv_nsec == 0 ? 2000000000 : 100000000;
    int64_t age = (int64_t(now.tv_sec) - modified.tv_sec) * 1000000000 + (now.tv_nsec - modified.tv_nsec);
    return age >= grain;
}

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        unsigned char x = (unsigned char)AsciiLower(a[i]), y = (unsigned char)AsciiLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

FolderCache::FolderCache() = default;

FolderCache::~FolderCache()
{
    root.reset();
    if (inotify >= 0) close(inotify);
}

void FolderCache::Clear()
{
    generation++;
    root.reset();
    watched.clear();
    folderCount = 0;
    if (inotify >= 0) close(inotify);
    inotify = -1;
    inotifyTried = false;
}

void FolderCache::Sync()
{
    (void)gForkHook;
    // The parent's watches and queue stay the parent's; closing the shared descriptor here does not
    // end them there.
    if (gForked.exchange(false) || folderCount >= MAX_FOLDERS) Clear();
    if (inotify < 0) return;
    int pending = 0;
    if (ioctl(inotify, FIONREAD, &pending) != 0 || pending <= 0) return;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        ssize_t n = read(inotify, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const inotify_event* e = reinterpret_cast<const inotify_event*>(buf + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                Clear();
                return;
            }
            Event(e->wd, e->mask, e->len ? std::string_view(e->name) : std::string_view());
        }
    }
}

void FolderCache::Event(int watch, uint32_t mask, std::string_view name)
{
    // Handling one folder may drop others of the same watch (a link back up the tree): each time the
    // next one is looked up afresh.
    std::vector<const Folder*> done;
    for (;;) {
        Folder* f = nullptr;
        for (auto [it, last] = watched.equal_range(watch); it != last && !f; ++it)
            if (std::find(done.begin(), done.end(), it->second) == done.end()) f = it->second;
        if (!f) return;
        done.push_back(f);
        if (!(mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))) {
            NameChanged(*f, name, (mask & (IN_DELETE | IN_MOVED_FROM)) != 0);
        } else if (!f->parent) {
            Clear();
            return;
        } else {
            // The parent forgets the name, and with it this folder.
            Folder* parent = f->parent;
            NameChanged(*parent, std::string(f->name), true);
        }
    }
}

void FolderCache::Unwatch(Folder& f)
{
    for (auto& [name, entry] : f.found)
        if (entry.folder) Unwatch(*entry.folder);
    folderCount--;
    if (f.watch < 0) return;
    bool shared = false;
    for (auto [w, last] = watched.equal_range(f.watch); w != last;) {
        if (w->second == &f) {
            w = watched.erase(w);
        } else {
            shared = true;
            ++w;
        }
    }
    if (!shared && inotify >= 0) inotify_rm_watch(inotify, f.watch);
}

void FolderCache::Remove(Folder& f, std::string_view name)
{
    auto it = f.found.find(name);
    if (it == f.found.end()) return;
    generation++;
    if (it->second.folder) Unwatch(*it->second.folder);
    f.found.erase(it);
}

// Names coming and going in a busy folder (the temporary files of other programs) that no walk looked
// for change nothing learnt: the walks taken up again stay valid.
void FolderCache::NameChanged(Folder& f, std::string_view name, bool removed)
{
    if (f.listed) {
        generation++;
        f.listed = false;
        f.names.clear();
    }
    if (removed) Remove(f, name);
}

void FolderCache::Forget(Folder& f)
{
    generation++;
    f.listed = false;
    f.names.clear();
    for (auto& [name, entry] : f.found)
        if (entry.folder) Unwatch(*entry.folder);
    f.found.clear();
}

void FolderCache::Changed(const std::string& path)
{
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) {
            Clear();
            return;
        }
        std::string base = cwd;
        Append(&base, full);
        full = base;
    }
    // Down the tree by the path's own spelling to the folder that holds its last component.
    Folder* f = root.get();
    size_t i = 0;
    while (f) {
        while (i < full.size() && full[i] == '/') i++;
        size_t start = i;
        while (i < full.size() && full[i] != '/') i++;
        std::string_view comp(full.data() + start, i - start);
        size_t next = i;
        while (next < full.size() && full[next] == '/') next++;
        if (next >= full.size()) {
            if (!comp.empty()) NameChanged(*f, comp, true);
            return;
        }
        auto it = f->found.find(comp);
        f = it != f->found.end() ? it->second.folder.get() : nullptr;
    }
}

void FolderCache::UseWatches(bool on)
{
    Clear();
    watches = on;
}

void FolderCache::Watch(Folder& f, const std::string& path)
{
    if (!watches) return;
    if (!inotifyTried) {
        inotifyTried = true;
        inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    if (inotify < 0 || !ReportsEveryChange(path)) return;
    int watch = inotify_add_watch(inotify, path.c_str(), WATCH_MASK);
    if (watch < 0) return;
    f.watch = watch;
    watched.emplace(watch, &f);
}

// Folders without a watch: knowledge holds while the modification time stays and was old enough.
bool FolderCache::Validate(Folder& f, const std::string& path)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (!f.trusted || !SameTime(st.st_mtim, f.modified)) {
        Forget(f);
        f.modified = st.st_mtim;
        f.trusted = OldEnough(st.st_mtim, now);
    }
    return true;
}

FolderCache::Folder* FolderCache::EnterRoot()
{
    if (!root) {
        root = std::make_unique<Folder>();
        folderCount++;
        Watch(*root, "/");
    }
    if (root->watch < 0 && !Validate(*root, "/")) return nullptr;
    return root.get();
}

FolderCache::Folder* FolderCache::Enter(Folder* parent, const std::string& name, Entry* entry, const std::string& path)
{
    if (!entry->folder) {
        auto f = std::make_unique<Folder>();
        f->parent = parent;
        f->name = name;
        folderCount++;
        Watch(*f, path);
        entry->folder = std::move(f);
    }
    Folder* f = entry->folder.get();
    // Not a folder (or gone): nothing is kept for it.
    if (f->watch < 0 && !Validate(*f, path)) {
        generation++;
        Unwatch(*f);
        entry->folder.reset();
        return nullptr;
    }
    return f;
}

FolderCache::Answer FolderCache::Walk::Step(std::string_view comp, std::string* path)
{
    Folder* f = !started ? cache->EnterRoot() : entry ? cache->Enter(at, *entryName, entry, *path) : nullptr;
    started = true;
    entry = nullptr;
    if (f && f->watch < 0) allWatched = false;
    if (!f) {
        Append(path, comp);
        return MISSING;
    }
    auto it = f->found.find(comp);
    if (it != f->found.end()) {
        at = f;
        entryName = &it->first;
        entry = &it->second;
        Append(path, comp);
        return EXACT;
    }
    const std::string* spelling = nullptr;
    bool exact = false;
    if (f->listed) {
        spelling = Search(f->names, comp, &exact);
    } else if (Exists(*path, comp)) {
        // Most names are spelt as on disk: one direct look before the whole listing.
        spelling = nullptr;
        exact = true;
    } else {
        std::vector<std::string> names;
        if (List(*path, &names)) {
            f->names.swap(names);
            f->listed = true;
            spelling = Search(f->names, comp, &exact);
        }
    }
    if (!exact && !spelling) {
        Append(path, comp);
        return MISSING;
    }
    auto added = f->found.try_emplace(std::string(exact ? comp : std::string_view(*spelling))).first;
    at = f;
    entryName = &added->first;
    entry = &added->second;
    Append(path, added->first);
    return exact ? EXACT : OTHER_CASE;
}

FolderCache::Answer FolderCache::Look(std::string_view comp, std::string* path)
{
    if (Exists(*path, comp)) {
        Append(path, comp);
        return EXACT;
    }
    std::vector<std::string> names;
    bool exact = false;
    const std::string* spelling = List(*path, &names) ? Search(names, comp, &exact) : nullptr;
    Append(path, spelling ? std::string_view(*spelling) : comp);
    return !spelling ? MISSING : exact ? EXACT : OTHER_CASE;
}

}  // namespace platform
