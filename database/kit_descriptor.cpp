// One kit of a club: the designs and subdesigns of its five parts, as stored in the club record.
#include "database/kit_descriptor.h"

#include "core/safeguards.h"

KitDescriptor NoKit()
{
    KitDescriptor kit;
    for (int i = 0; i < KIT_PART_COUNT; i++) kit.designs[i] = kit.subdesigns[i] = -1;
    return kit;
}

void ReadKitDescriptor(ByteReader& in, KitDescriptor* out)
{
    for (int32_t& w : out->designs) w = in.I32();
    for (int32_t& w : out->subdesigns) w = in.I32();
}

void WriteKitDescriptor(ByteWriter& out, const KitDescriptor& kit)
{
    for (int32_t w : kit.designs) out.I32(w);
    for (int32_t w : kit.subdesigns) out.I32(w);
}
