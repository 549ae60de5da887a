// Fuzz target: PSFWave files (header, block table and ADPCM data) streamed through the sound player.
#include "fuzz/sound_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzSoundFile(data, size, PSF_MAGIC); }
