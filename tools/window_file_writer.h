// Writes window files (".set"): a table of piece sprites and the placements of the pieces.
#pragma once

#include "menu/window_file.h"

#include <cstdint>
#include <vector>

enum WindowFileHead : int {
    WINDOW_HEAD_COUNT = 0,      // the head is the sprite count (version 0)
    WINDOW_HEAD_VERSIONED = 1,  // 0x1234 and the version, then the count
};

// The bytes of a window file holding file's version, entries (id and name; a name is cut to fit its
// field with its NUL) and placements.
std::vector<uint8_t> WindowFileBytes(const WindowFile& file, WindowFileHead head);
// 1/0.
int WriteWindowFile(const WindowFile& file, WindowFileHead head, const char* path);

// The placements of a ring of pieces columns x rows cells around an empty inside, each cell w x h, the
// first at (x, y); sprites holds the sprite index of each place in the order top-left, top, top-right,
// right, bottom-right, bottom, bottom-left, left.
std::vector<WindowFilePlacement> RingPlacements(int x, int y, int columns, int rows, int w, int h, const uint8_t sprites[8]);
