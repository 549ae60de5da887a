// One record of a window export file (".dlg"): 1108 little-endian bytes, zero where nothing is written.
//
// A file is a u32 record count (gadgets + 1), then per record a u32 1108 and the record: the window's
// first, then one per gadget in creation order.
//
//   offset  window record                              gadget record
//   0       u32 1108                                   u32 1108
//   4       u32 0                                      u32 0
//   8       u32 WindowKind                             u32 the kind's type (each kind's Export says which)
//   12..24  i32 creation x, y, width, height           i32 origin x, y (client), rectangle width, height
//   28      u32 0                                      u32 0
//   32      u32 12 window file, 2 picture, else 0      u32 13, or 3 where the kind names a sprite or file
//   36      char[260] window file or picture name      char[260] sprite, font or file name of the kind
//   296     u32 0                                      u32 13
//   300     772 bytes 0                                the kind's own part (beside each Export)
//   1072    u32[4] the four colours                    0
//   1088    i32 0                                      i32 gadget id
//   1092    16 bytes 0                                 16 bytes 0
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr int DLG_RECORD_SIZE = 1108;

// The codes at DLG_CODE: a window file, a picture, a sprite or file named at DLG_NAME, nothing named.
constexpr uint32_t DLG_CODE_WINDOW_FILE = 12;
constexpr uint32_t DLG_CODE_PICTURE = 2;
constexpr uint32_t DLG_CODE_NAMED = 3;
constexpr uint32_t DLG_CODE_NONE = 13;

// Offsets of the fields every record has; a gadget kind lays out its own part from DLG_OWN on.
enum DlgField : int {
    DLG_SIZE = 0,
    DLG_KIND = 8,     // a window's kind, or the code a gadget kind writes
    DLG_X = 12,
    DLG_Y = 16,
    DLG_WIDTH = 20,
    DLG_HEIGHT = 24,
    DLG_CODE = 32,
    DLG_NAME = 36,    // a window's file name, a gadget's sprite or font name
    DLG_NAME_SIZE = 260,
    DLG_CODE2 = 296,
    DLG_OWN = 300,
    DLG_OWN_SIZE = 772,
    DLG_COLOURS = 1072,
    DLG_ID = 1088,
};

struct DlgRecord {
    uint8_t bytes[DLG_RECORD_SIZE] = {};

    // A field that would not fit is not written.
    void PutU32(int offset, uint32_t value)
    {
        if (offset < 0 || offset > DLG_RECORD_SIZE - 4) return;
        for (int i = 0; i < 4; i++) bytes[offset + i] = uint8_t(value >> (8 * i));
    }
    uint32_t GetU32(int offset) const
    {
        if (offset < 0 || offset > DLG_RECORD_SIZE - 4) return 0;
        return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
               uint32_t(bytes[offset + 3]) << 24;
    }
    // The text cut to size - 1 bytes and terminated; the rest of the field stays zero.
    void PutText(int offset, int size, const char* text)
    {
        if (offset < 0 || size < 1 || offset > DLG_RECORD_SIZE - size) return;
        memset(bytes + offset, 0, size_t(size));
        if (text) memcpy(bytes + offset, text, strnlen(text, size_t(size - 1)));
    }
    const char* TextAt(int offset) const { return reinterpret_cast<const char*>(bytes + offset); }

    // The record after its length word, as a file holds it; 1/0.
    int Write(FILE* file) const
    {
        const uint8_t length[4] = {uint8_t(DLG_RECORD_SIZE), uint8_t(DLG_RECORD_SIZE >> 8), 0, 0};
        return file && fwrite(length, 1, 4, file) == 4 && fwrite(bytes, 1, DLG_RECORD_SIZE, file) == size_t(DLG_RECORD_SIZE);
    }
};
