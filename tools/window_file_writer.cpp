// The window-file writer.
#include "tools/window_file_writer.h"

#include "core/byte_writer.h"
#include "platform/file.h"

#include <algorithm>

#include "core/safeguards.h"

// Serializes a window file and computes ring-shaped placements to put in one. The bytes are a
// head, the entries with fixed-size name fields, the placement count and the placements.
// WriteWindowFile saves those bytes, and RingPlacements produces a list that suits
// WindowFile::placements.
std::vector<uint8_t> WindowFileBytes(const WindowFile& file, WindowFileHead head)
{
    ByteWriter w;
    if (head == WINDOW_HEAD_VERSIONED) {
        w.U32(WINDOW_FILE_MAGIC << 16 | (file.version & 0xFFFF));
        w.U32(uint32_t(file.entries.size()));
    } else {
        w.U32(uint32_t(file.entries.size()));
    }
    // The wider name field needs both the versioned head and a version above 0, because the plain
    // head stores no version.
    const bool wide = head == WINDOW_HEAD_VERSIONED && file.version > 0;
    // The entry size includes the 4-byte id, which is written separately.
    const size_t field = (wide ? WINDOW_FILE_ENTRY_V1 : WINDOW_FILE_ENTRY_V0) - 4;
    for (const WindowFileEntry& e : file.entries) {
        w.U32(e.id);
        std::vector<uint8_t> name(field, 0);
        // Copying at most field - 1 bytes into a zeroed buffer keeps a NUL after a cut name.
        std::copy_n(e.name.begin(), std::min(e.name.size(), field - 1), name.begin());
        w.Write(name.data(), name.size());
    }
    w.U32(uint32_t(file.placements.size()));
    for (const WindowFilePlacement& p : file.placements) {
        w.U16(uint16_t(p.x));
        w.U16(uint16_t(p.y));
        w.U8(p.sprite);
        w.U8(p.spare);
    }
    return w.Bytes();
}

int WriteWindowFile(const WindowFile& file, WindowFileHead head, const char* path)
{
    std::vector<uint8_t> bytes = WindowFileBytes(file, head);
    return platform::WriteWholeFile(path, bytes.data(), bytes.size());
}

std::vector<WindowFilePlacement> RingPlacements(int x, int y, int columns, int rows, int w, int h, const uint8_t sprites[8])
{
    std::vector<WindowFilePlacement> out;
    auto place = [&](int column, int row, int piece) {
        WindowFilePlacement p;
        // Positions must fit in 16 signed bits.
        p.x = int16_t(x + column * w);
        p.y = int16_t(y + row * h);
        p.sprite = sprites[piece];
        out.push_back(p);
    };
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < columns; column++) {
            const bool top = row == 0, bottom = row == rows - 1, left = column == 0, right = column == columns - 1;
            // Corners are tested before edges, and inner cells match nothing. A 3 x 3 ring yields
            // pieces 0, 1, 2, 7, 3, 6, 5, 4; a single column of three yields 0, 3, 4.
            if (top && left) place(column, row, 0);
            else if (top && right) place(column, row, 2);
            else if (bottom && right) place(column, row, 4);
            else if (bottom && left) place(column, row, 6);
            else if (top) place(column, row, 1);
            else if (right) place(column, row, 3);
            else if (bottom) place(column, row, 5);
            else if (left) place(column, row, 7);
        }
    return out;
}
