// Seeds for the .ani fuzz target: files of each version and layout made by our writer.
#include "fuzz/seeds/seed_registry.h"
#include "tools/ani_writer.h"

#include "core/safeguards.h"

TWK_FUZZ_SEEDS(ani)
{
    AniFile f;
    f.descriptor.bitsPerPixel = 16;
    f.descriptor.flags = IMAGE_COLOR_KEY;
    f.descriptor.colourKey = 0x03E0;
    f.sequences = {MakeAniSequence("run", 10, {{0, 2, 2, 1}, {3, 3, 0, 0}}, 1.0, 0.5)};
    // Each frame is 3 by 2 pixels with the key 0x03E0 at pixels 1 and 4, counting from 0. The last
    // pixel holds the frame number, so the four frames differ.
    for (int i = 0; i < 4; i++) f.frames.push_back(MakeAniFrame16(3, 2, {0x7C00, 0x03E0, 0x001F, 0x1234, 0x03E0, uint16_t(i)}, i, 1));
    WriteSeed(folder, "v2_colour_key", WriteAniFile(f));
    // The same object is written again, so only the version changes between these seeds.
    f.version = 1;
    WriteSeed(folder, "v1", WriteAniFile(f));
    f.version = 0;
    WriteSeed(folder, "v0", WriteAniFile(f));

    // The copy carries version 0 by now, which is why the version is set back to 2.
    AniFile runs = f;
    runs.version = 2;
    runs.descriptor.flags = IMAGE_KEY_RUNS | IMAGE_COLOR_KEY;
    runs.frames = {MakeAniFrame16(3, 1, {0x7C00, 0x03E0, 2})};
    WriteSeed(folder, "key_runs", WriteAniFile(runs));

    AniFile pal;
    pal.descriptor.bitsPerPixel = 8;
    pal.sequences = {MakeAniSequence("p", 5, {{0, 1, 0, 0}})};
    pal.palette.assign(768, 0x40);
    AniFrame a;
    a.pitch = 4;
    a.height = 2;
    // Eight bytes are a pitch of 4 times a height of 2.
    a.data = {1, 2, 3, 4, 5, 6, 7, 8};
    pal.frames = {a, a};
    WriteSeed(folder, "palette", WriteAniFile(pal));
    pal.sequences.clear();
    WriteSeed(folder, "no_sequences", WriteAniFile(pal));
}
