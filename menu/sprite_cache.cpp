// The shared sprite cache: a sorted array searched by halves.
#include "menu/sprite_cache.h"

#include "core/strings.h"
#include "gfx/sprite.h"
#include "menu/menu_all.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

namespace {

// As strcmp: bytes compared unsigned.
bool KeyLess(const SpriteCacheEntry& entry, const char* key)
{
    return strcmp(entry.key, key) < 0;
}

}  // namespace

// Only the part after the last slash or backslash counts, with ASCII letters raised: "art/ok.spr"
// and "OK.SPR" both give "OK.SPR" and so share one entry. Null gives an empty key.
std::string MakeCacheKey(const char* name)
{
    if (!name) return std::string();
    const char* base = name;
    for (const char* p = name; *p; p++)
        if (*p == '\\' || *p == '/') base = p + 1;
    std::string key(base, strnlen(base, CACHE_KEY_SIZE - 1));
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return key;
}

SpriteCache::~SpriteCache()
{
    for (SpriteCacheEntry& e : entries) delete e.sprite;
}

// Returns the entry's index, or -1 on a miss; only then is *insert set, to the place that keeps
// the array sorted.
int SpriteCache::FindIndex(const char* key, int* insert) const
{
    // An empty cache inserts at 0 (the halving search would look at entries 0 and -1).
    auto at = std::lower_bound(entries.begin(), entries.end(), key, KeyLess);
    int index = int(at - entries.begin());
    if (at != entries.end() && strcmp(at->key, key) == 0) return index;
    if (insert) *insert = index;
    return -1;
}

int SpriteCache::Get(const char* name, int required, SpriteInfo* out, Canvas* canvas, LoadClass* files)
{
    std::string key = MakeCacheKey(name);
    // Cleared first, so a failed load leaves an empty handle, which Release ignores.
    if (out) *out = SpriteInfo{};
    int insert = 0;
    int index = FindIndex(key.c_str(), &insert);
    if (index >= 0) {
        SpriteCacheEntry& e = entries[size_t(index)];
        e.references++;
        if (out) {
            CopyString(out->name, e.key);
            out->sprite = e.sprite;
        }
        return 1;
    }
    int error = 0;
    // The file is loaded by the full name but found again by its key, so the first folder loaded
    // serves later requests for the same file name.
    Sprite* sprite = name && *name ? new Sprite(canvas, files, name, &error, nullptr, 0) : nullptr;
    if (!sprite || error) {
        delete sprite;
        if (required) MenuDebug("Unable to load sprite '%s' !", name ? name : "");
        return 0;
    }
    // The insert position is an index, not an iterator, so it survives this reallocation.
    if (entries.size() == entries.capacity()) entries.reserve(entries.capacity() + SPRITE_CACHE_GROWTH);
    SpriteCacheEntry entry{};
    CopyString(entry.key, key.c_str());
    entry.sprite = sprite;
    entry.references = 1;
    entries.insert(entries.begin() + insert, entry);
    if (out) {
        CopyString(out->name, entry.key);
        out->sprite = sprite;
    }
    return 1;
}

// Only lowers the count: the sprite stays loaded until Purge, and a Get before then finds it
// without loading.
void SpriteCache::Release(SpriteInfo* info)
{
    if (!info || !info->name[0]) return;
    int index = FindIndex(info->name, nullptr);
    if (index >= 0 && entries[size_t(index)].references > 0) entries[size_t(index)].references--;
    // A handle released twice would take a reference that another user holds.
    *info = SpriteInfo{};
}

void SpriteCache::Purge()
{
    auto unused = [](const SpriteCacheEntry& e) { return e.references <= 0; };
    // Deleting comes before remove_if, which leaves unspecified values in the tail it cuts off.
    for (SpriteCacheEntry& e : entries)
        if (unused(e)) {
            delete e.sprite;
            e.sprite = nullptr;
        }
    // remove_if keeps the order of what stays.
    entries.erase(std::remove_if(entries.begin(), entries.end(), unused), entries.end());
}

// Takes no reference, and expects a key as MakeCacheKey builds it. The pointer holds only until
// entries are inserted or purged.
const SpriteCacheEntry* SpriteCache::Find(const char* key) const
{
    if (!key) return nullptr;
    int index = FindIndex(key, nullptr);
    return index < 0 ? nullptr : &entries[size_t(index)];
}
