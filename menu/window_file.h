// Window files (".set"): the table of piece sprites and the placements a window's shape is built from.
#pragma once

#include "menu/sprite_cache.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LoadClass;

// A head whose high half is this carries the version in its low half and is followed by the count;
// any other head is the count itself, of a version 0 file.
constexpr uint32_t WINDOW_FILE_MAGIC = 0x1234;
// Bytes of a table entry: an id and a NUL-terminated name of 64 (version 0) or 260 bytes.
constexpr size_t WINDOW_FILE_ENTRY_V0 = 4 + 64;
constexpr size_t WINDOW_FILE_ENTRY_V1 = 4 + 260;
constexpr size_t WINDOW_FILE_PLACEMENT_SIZE = 6;
constexpr uint32_t WINDOW_FILE_MAX_PLACEMENTS = 10000;
// No window file of this format comes near it (10000 placements and 256 reachable entries take about
// 128 KB); a larger file is refused before it is read.
constexpr int64_t WINDOW_FILE_MAX_BYTES = 4 << 20;

// One sprite of the table; its id is stored with it and means nothing to the toolkit.
struct WindowFileEntry {
    uint32_t id = 0;
    std::string name;
    // The piece's sprite: from the sprite cache (its name set) or loaded from disk and owned by the
    // window (its name empty).
    SpriteInfo sprite;
};

// One piece: a sprite of the table drawn at a position; only the differences of positions matter.
struct WindowFilePlacement {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t sprite = 0;  // index into the table
    uint8_t spare = 0;
};

struct WindowFile {
    uint32_t version = 0;
    std::vector<WindowFileEntry> entries;
    std::vector<WindowFilePlacement> placements;
};

enum WindowFileResult : int {
    WINDOW_FILE_OK = 1,
    WINDOW_FILE_MISSING = 0,  // cannot be opened
    WINDOW_FILE_INVALID = -1,  // a count or size the file cannot hold
};

// Decodes a whole window file held in memory. Every count is checked against the bytes that remain
// before anything is allocated; on failure out is left empty.
WindowFileResult DecodeWindowFile(const uint8_t* bytes, size_t size, WindowFile* out);
// Reads a window file through files (the disk without) and decodes it.
WindowFileResult ReadWindowFile(LoadClass* files, const char* name, WindowFile* out);
