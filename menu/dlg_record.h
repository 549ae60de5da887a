// One record of a window export file (".dlg"): 1108 little-endian bytes, zero where nothing is written.
#pragma once

#include <cstdint>
#include <cstring>

constexpr int DLG_RECORD_SIZE = 1108;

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
};
