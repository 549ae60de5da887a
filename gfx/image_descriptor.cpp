// The 28-byte header of every stored image, its layout flags and its field-by-field codec.
#include "gfx/image_descriptor.h"

#include "core/safeguards.h"

// Moves the header between its byte form and the struct one field at a time, in the same order
// both ways, so a change to one method needs the same change in the other, and the widths must
// still add up to 28.
int ImageDescriptor::Read(ByteReader& r)
{
    // Checked before the first field, so short data leave the descriptor as it was.
    if (!r.Has(IMAGE_DESCRIPTOR_SIZE)) {
        r.Skip(IMAGE_DESCRIPTOR_SIZE);
        return 0;
    }
    flags = r.U8();
    bitsPerPixel = r.U8();
    pitch = r.I16();
    height = r.I16();
    offsetX = r.I16();
    offsetY = r.I16();
    reserved10 = r.U16();
    reserved12 = r.U16();
    fullWidth = r.U16();
    fullHeight = r.U16();
    reserved18 = r.U16();
    dataSize = r.U32();
    colourKey = r.U32();
    return 1;
}

void ImageDescriptor::Write(ByteWriter& w) const
{
    w.U8(flags);
    w.U8(bitsPerPixel);
    w.I16(pitch);
    w.I16(height);
    w.I16(offsetX);
    w.I16(offsetY);
    w.U16(reserved10);
    w.U16(reserved12);
    w.U16(fullWidth);
    w.U16(fullHeight);
    w.U16(reserved18);
    w.U32(dataSize);
    w.U32(colourKey);
}
