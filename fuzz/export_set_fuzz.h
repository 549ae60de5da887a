// The framing of the export-set fuzz input: which import runs, then the set's three export files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Byte 0 the run (0 leagues, 1 clubs, 2 players), then the sizes of Liga.exp and verein.exp (u32
// each), then Liga.exp, verein.exp and, to the end, spieler.exp.
enum ExportSetRun : uint8_t { EXPORT_SET_LEAGUES = 0, EXPORT_SET_CLUBS = 1, EXPORT_SET_PLAYERS = 2 };
constexpr size_t EXPORT_SET_FRAME = 9;

inline std::vector<uint8_t> FrameExportSet(uint8_t run, const std::vector<uint8_t>& leagues,
                                           const std::vector<uint8_t>& clubs, const std::vector<uint8_t>& players)
{
    std::vector<uint8_t> out{run};
    for (size_t size : {leagues.size(), clubs.size()})
        for (int i = 0; i < 4; i++) out.push_back(uint8_t(size >> (8 * i)));
    out.insert(out.end(), leagues.begin(), leagues.end());
    out.insert(out.end(), clubs.begin(), clubs.end());
    out.insert(out.end(), players.begin(), players.end());
    return out;
}
