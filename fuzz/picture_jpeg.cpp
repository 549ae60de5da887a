// Fuzz target: the JPEG picture reader on arbitrary bytes, then conversion of what it accepts.
#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPictureDecoder(&Picture::DecodeJPEG, data, size);
}
