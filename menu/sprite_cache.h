// The sprites that windows and gadgets share: one decoded sprite per file name, counted by its users
// and kept, sorted by name, until a purge finds it unused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Canvas;
class LoadClass;
class Sprite;

// Keys hold at most 63 characters.
constexpr int CACHE_KEY_SIZE = 64;
// The array grows by this many entries at a time.
constexpr int SPRITE_CACHE_GROWTH = 100;

// The cache key of a file name: what follows the last folder separator, cut to 63 characters, in
// upper case. "menu\button.spr" and "BUTTON.SPR" have one key.
std::string MakeCacheKey(const char* name);

// The handle a sprite user keeps: the key it was taken under (empty for a sprite not from the cache)
// and the sprite.
struct SpriteInfo {
    char name[CACHE_KEY_SIZE] = {};
    Sprite* sprite = nullptr;
};

struct SpriteCacheEntry {
    char key[CACHE_KEY_SIZE];
    Sprite* sprite;  // owned by the cache
    int32_t references;
};

class SpriteCache {
public:
    SpriteCache() = default;
    // Deletes every sprite, used or not.
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The cached sprite of the name with one reference more, else the sprite loaded by the full name
    // through files (the disk without) in canvas's pixel format. 0 and a null sprite when it cannot be
    // loaded; a required one also leaves "Unable to load sprite '%s' !" with the diagnostic texts.
    int Get(const char* name, int required, SpriteInfo* out, Canvas* canvas, LoadClass* files);
    // One reference less, and the handle is emptied; the sprite stays until a purge. A name that is not
    // cached changes nothing.
    void Release(SpriteInfo* info);
    // Deletes every sprite without references; the rest keep their order.
    void Purge();
    // The entry of a key, or null; valid until the cache next changes.
    const SpriteCacheEntry* Find(const char* key) const;

    int Count() const { return int(entries.size()); }
    const SpriteCacheEntry& At(int index) const { return entries[size_t(index)]; }

private:
    // The index of the key, or -1 with the index it would be inserted at in *insert.
    int FindIndex(const char* key, int* insert) const;

    std::vector<SpriteCacheEntry> entries;
};
