// Fuzz target: the PCX picture reader on arbitrary bytes, then conversion of what it accepts.
#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPictureDecoder(&Picture::DecodePCX, data, size);
}
