// The composed face stored inside a player record: six layered parts, each a variant and an offset.
#pragma once

#include "core/byte_reader.h"
#include "core/byte_writer.h"

#include <cstddef>
#include <cstdint>

constexpr size_t FACE_DESCRIPTOR_SIZE = 62;
constexpr int FACE_PART_COUNT = 6;

struct FaceSlot {
    uint8_t variant;  // index into the part list of the face library
    int32_t dx;       // offset of the part in pixels
    int32_t dy;

    bool operator==(const FaceSlot&) const = default;
};

struct FaceDescriptor {
    uint32_t present;  // 1 when a face was composed
    // The face part set; without a composed face the first picture option.
    uint32_t set;
    // Without a composed face, the variant of part 3 holds the second picture option.
    FaceSlot parts[FACE_PART_COUNT];

    bool operator==(const FaceDescriptor&) const = default;
};

// Reads the 62 bytes at the reader's position.
void ReadFaceDescriptor(ByteReader& in, FaceDescriptor* out);
// Appends 62 bytes.
void WriteFaceDescriptor(ByteWriter& out, const FaceDescriptor& face);
