// One kit of a club: the designs and subdesigns of its five parts, as stored in the club record.
#pragma once

#include "core/byte_reader.h"
#include "core/byte_writer.h"

#include <cstddef>
#include <cstdint>

constexpr size_t KIT_DESCRIPTOR_SIZE = 40;
constexpr int KIT_PART_COUNT = 5;

// Parts in their stored order.
enum KitPart { KIT_SHIRT = 0, KIT_SHOE = 1, KIT_SHORTS = 2, KIT_SKIN = 3, KIT_SOCKS = 4 };

struct KitDescriptor {
    // Counted from 1; all ten -1 when the club has no such kit.
    int32_t designs[KIT_PART_COUNT];
    int32_t subdesigns[KIT_PART_COUNT];

    bool operator==(const KitDescriptor&) const = default;
};

// A kit with all ten words -1.
KitDescriptor NoKit();
void ReadKitDescriptor(ByteReader& in, KitDescriptor* out);
void WriteKitDescriptor(ByteWriter& out, const KitDescriptor& kit);
