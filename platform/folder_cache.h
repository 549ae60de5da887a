// What the path mapping has learnt about folders on disk, kept only while the folders are known unchanged.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Names in the order of the listings: bytes compared with ASCII letters in lower case, then the shorter first.
int CompareNoCase(std::string_view a, std::string_view b);

// A tree of the folders that absolute names went through: for each, the names found in it as spelled
// and its whole listing once one was needed. A folder is watched through inotify, so that a change by
// any process drops what was learnt before the next walk; where no watch can be had (no inotify,
// watches used up, a file system that does not report every change), what was learnt holds while the
// folder's modification time stays the same and was old enough, when it was read, that a later change
// could not have kept it.
// Not thread-safe: the file layer holds its lock around every call.
class FolderCache {
    struct Folder;
    struct Entry;

public:
    enum Answer { EXACT, OTHER_CASE, MISSING };

    FolderCache();
    ~FolderCache();
    FolderCache(const FolderCache&) = delete;
    FolderCache& operator=(const FolderCache&) = delete;

    // Takes in the changes reported since the last call; once before each walk.
    void Sync();

    // One absolute name, a component at a time from the root. A walk may be copied and taken up again
    // later while Generation stays the same and AllWatched holds.
    class Walk {
    public:
        explicit Walk(FolderCache& cache) : cache(&cache) {}
        // Looks for comp in the folder that path (the components so far, on disk) names and appends
        // it to path as found: as spelled, in another case (the least in byte order of those that
        // differ only in case), or, when it is not there, as spelled.
        Answer Step(std::string_view comp, std::string* path);
        // Every folder the walk went through is watched, so that no change can pass unseen.
        bool AllWatched() const { return allWatched; }

    private:
        FolderCache* cache;
        bool started = false;
        bool allWatched = true;
        // The last component found: the folder it is in, its name there and its entry.
        Folder* at = nullptr;
        const std::string* entryName = nullptr;
        Entry* entry = nullptr;
    };

    // The same answer from the disk alone, learning nothing: for folders named relative to the
    // current one. Appends comp as Walk::Step does.
    static Answer Look(std::string_view comp, std::string* path);

    // The program created, removed or renamed what is at path (on disk; relative to the current folder
    // unless it starts with '/').
    void Changed(const std::string& path);
    // Forgets everything.
    void Clear();
    // Whether folders may be watched (else every one is checked by its modification time); forgets everything.
    void UseWatches(bool on);

    // Counts every change of what was learnt but additions: a walk of the same names gives the same
    // path while it stays.
    uint64_t Generation() const { return generation; }
    // The number of folders held, for tests.
    size_t FolderCount() const { return folderCount; }

private:
    Folder* Enter(Folder* parent, const std::string& name, Entry* entry, const std::string& path);
    Folder* EnterRoot();
    bool Validate(Folder& f, const std::string& path);
    void Watch(Folder& f, const std::string& path);
    void Forget(Folder& f);
    void Unwatch(Folder& f);
    void Remove(Folder& f, std::string_view name);
    void NameChanged(Folder& f, std::string_view name, bool removed);
    void Event(int watch, uint32_t mask, std::string_view name);

    std::unique_ptr<Folder> root;
    std::multimap<int, Folder*> watched;  // watch descriptor to folder (one inode may be reached twice)
    size_t folderCount = 0;
    uint64_t generation = 0;
    int inotify = -1;
    bool inotifyTried = false;
    bool watches = true;
};

}  // namespace platform
