// The composed face stored inside a player record: six layered parts, each a variant and an offset.
#include "database/face_descriptor.h"

#include "core/safeguards.h"

void ReadFaceDescriptor(ByteReader& in, FaceDescriptor* out)
{
    out->present = in.U32();
    out->set = in.U32();
    for (FaceSlot& part : out->parts) {
        // Packed: the offsets of each part are unaligned.
        part.variant = in.U8();
        part.dx = in.I32();
        part.dy = in.I32();
    }
}

void WriteFaceDescriptor(ByteWriter& out, const FaceDescriptor& face)
{
    out.U32(face.present);
    out.U32(face.set);
    for (const FaceSlot& part : face.parts) {
        out.U8(part.variant);
        out.I32(part.dx);
        out.I32(part.dy);
    }
}
