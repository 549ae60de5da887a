// Seeds for the window-file reader: files of each head form written by our own writer.
#include "fuzz/seeds/seed_registry.h"

#include "tools/window_file_writer.h"

// Writes four window files that share the same three named entries and differ in version,
// placements and head form. The file helper builds the entry table and attaches the placements,
// while the at helper makes a single placement by narrowing its int arguments to the stored
// widths.
TWK_FUZZ_SEEDS(window_file)
{
    auto file = [](uint32_t version, std::vector<WindowFilePlacement> placements) {
        WindowFile f;
        f.version = version;
        for (const char* name : {"p8.spr", "p4.spr", "missing.spr"}) {
            WindowFileEntry e;
            // Taken before the push, so the id equals the entry's position: 0, 1, 2.
            e.id = uint32_t(f.entries.size());
            e.name = name;
            f.entries.push_back(e);
        }
        f.placements = placements;
        return f;
    };
    auto at = [](int x, int y, int sprite) {
        WindowFilePlacement p;
        p.x = int16_t(x);
        p.y = int16_t(y);
        p.sprite = uint8_t(sprite);
        return p;
    };
    const uint8_t pieces[8] = {0, 0, 0, 1, 1, 1, 2, 2};
    WriteSeed(folder, "ring_v1", WindowFileBytes(file(1, RingPlacements(-40, 10, 12, 9, 8, 8, pieces)), WINDOW_HEAD_VERSIONED));
    WriteSeed(folder, "ring_v0", WindowFileBytes(file(0, RingPlacements(0, 0, 5, 4, 8, 8, pieces)), WINDOW_HEAD_VERSIONED));
    // The second piece sits 8 to the right of the first and the third 8 below it.
    WriteSeed(folder, "l_shape_bare", WindowFileBytes(file(0, {at(100, 100, 0), at(108, 100, 1), at(100, 108, 0)}), WINDOW_HEAD_COUNT));
    WriteSeed(folder, "no_placements", WindowFileBytes(file(1, {}), WINDOW_HEAD_VERSIONED));
}
