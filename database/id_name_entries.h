// The entries behind a club or league head: an id (u32) and a 30-byte name each.
#pragma once

#include "core/byte_reader.h"
#include "core/byte_writer.h"

#include <cstdint>

template <typename Entry>
void ReadIdNameEntries(ByteReader& in, Entry* entries, uint32_t count, uint32_t Entry::*id)
{
    for (uint32_t i = 0; i < count; i++) {
        entries[i].*id = in.U32();
        in.String(entries[i].name, sizeof entries[i].name, sizeof entries[i].name);
    }
}

template <typename Entry>
void WriteIdNameEntries(ByteWriter& out, const Entry* entries, uint32_t count, uint32_t Entry::*id)
{
    for (uint32_t i = 0; i < count; i++) {
        out.U32(entries[i].*id);
        out.String(entries[i].name, sizeof entries[i].name);
    }
}
