// Seeds for the text-encoding fuzz target.
#include "fuzz/seeds/seed_registry.h"

TWK_FUZZ_SEEDS(text_encoding)
{
    WriteSeed(folder, "umlaut", {'M', 0xFC, 'l', 'l', 'e', 'r'});
    WriteSeed(folder, "euro", {0x80, 0x9F, 0xE4});
}
