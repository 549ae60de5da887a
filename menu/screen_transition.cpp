// The tile-by-tile screen transition: set-up, the moving front, the random pattern and the ten ways of
// uncovering one tile.
#include "menu/screen_transition.h"

#include "gfx/canvas.h"
#include "gfx/picture.h"
#include "menu/menu_system.h"
#include "platform/clock.h"
#include "platform/random.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/safeguards.h"

// Reveals an off-screen picture on a canvas tile by tile, as a front sweeps across the grid.
// Capture must come first, since it makes the picture and Start does nothing without one. Start
// sets the clock, and Step turns the time gone by into a front position, works out from it how far
// a tile should be uncovered, and has DrawTile copy the part between that and the tile's stored
// progress. The grid, the pattern and the progress are set up by the first Step and the per-tile
// data is freed by Stop.
const uint8_t DISSOLVE_TABLE[DISSOLVE_SIZE] = {1, 23, 6,  18, 11, 14, 8, 20, 3,  22, 4, 24, 10,
                                               16, 13, 17, 7, 25, 2, 19, 5, 21, 9, 15, 12};

namespace {

// The three named widths come out at 32 columns: 640 / 20, 800 / 25 and 1024 / 32. The match is
// exact, so a width of 1280 takes the last size and gets 80 columns.
int TileSizeFor(int width)
{
    switch (width) {
    case 640: return TRANSITION_TILE_640;
    case 800: return TRANSITION_TILE_800;
    case 1024: return TRANSITION_TILE_1024;
    default: return TRANSITION_TILE_OTHER;
    }
}

void CopyPixels(const uint16_t* source, uint16_t* destination, int count)
{
    if (count > 0) memcpy(destination, source, size_t(count) * sizeof(uint16_t));
}

}  // namespace

// The tile size is computed from the member width, so width has to stay declared before tile in
// the class. A null owner leaves the size at 0, which Capture refuses.
ScreenTransition::ScreenTransition(MenuSystem* owner)
    : active(nullptr), startTime(0), duration(TRANSITION_MS), firstStep(1), kind(0),
      width(owner ? owner->ScreenWidth() : 0), height(owner ? owner->ScreenHeight() : 0),
      tile(TileSizeFor(width)), menu(owner), offscreen(nullptr), columns(0), rows(0), span(0),
      fixedKind(-1), fixedCell(-1)
{
}

// While a transition runs, active points at this same picture, so it is deleted through offscreen
// alone.
ScreenTransition::~ScreenTransition() { delete offscreen; }

int ScreenTransition::Capture(Canvas* canvas)
{
    if (!canvas || width < 1 || height < 1) return 0;
    if (!offscreen) {
        offscreen = new Picture(width, height, 2);
        // After a failed allocation the pointer goes back to null, so that Start does nothing and
        // a later Capture tries again.
        if (!offscreen->pixels) {
            delete offscreen;
            offscreen = nullptr;
            return 0;
        }
    }
    canvas->Attach(reinterpret_cast<uint16_t*>(offscreen->pixels), width, height, width * 2);
    return 1;
}

void ScreenTransition::Start(Canvas* canvas, int ms)
{
    // Finish has to run before the new values are stored, because it uses the old duration and
    // ends by clearing active. A negative ms becomes 0, which makes the next Step reveal the whole
    // picture.
    if (!offscreen) return;
    Finish(canvas);
    active = offscreen;
    startTime = platform::TimeMs();
    duration = uint32_t(std::max(ms, 0));
    firstStep = 1;
}

void ScreenTransition::Finish(Canvas* canvas)
{
    if (!active) return;
    // A start as long ago as the duration: the step reveals everything and stops.
    startTime = platform::TimeMs() - duration;
    // If no step has run since Start, this one sets up the grid first, so finishing works at that
    // point too.
    Step(canvas);
}

void ScreenTransition::Stop()
{
    FreeTiles();
    active = nullptr;
}

void ScreenTransition::FreeTiles()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(progress);
    std::vector<int32_t>().swap(cells);
}

// A value out of range counts as -1. The choice is read by MakePattern in the first step, so a
// transition already under way keeps its pattern.
void ScreenTransition::FixPattern(int fixed, int cellKind)
{
    fixedKind = fixed >= 0 && fixed < TRANSITION_KINDS ? fixed : -1;
    fixedCell = cellKind >= 0 && cellKind < TRANSITION_CELLS ? cellKind : -1;
}

// Needs columns and rows to be set. Step calls it right after computing them.
void ScreenTransition::MakePattern()
{
    using platform::Random;
    cells.assign(size_t(columns) * size_t(rows), 0);
    kind = Random() % TRANSITION_KINDS;
    if (fixedKind >= 0) kind = fixedKind;
    if (fixedCell >= 0) {
        std::fill(cells.begin(), cells.end(), fixedCell);
        return;
    }
    // Half of the patterns give the whole grid one cell kind: the random number is drawn once,
    // before the fill.
    if (Random() % 2 == 0) {
        std::fill(cells.begin(), cells.end(), Random() % TRANSITION_CELLS);
        return;
    }
    // Only the two kinds measured from the centre can get a pattern arranged around the centre.
    if (kind >= 8 && Random() % 2 == 1) {
        const bool byDirection = Random() % 2 == 1;
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c < columns; c++) {
                const int dx = c - columns / 2, dy = r - rows / 2;
                const int ax = abs(dx), ay = abs(dy);
                int cell;
                // The tile is uncovered from the side facing the centre: below it from the top
                // (0), above it from the bottom (1), right of it from the left (2), left of it
                // from the right (3). Exact diagonals count as above or below.
                if (byDirection) {
                    if (dx == 0 && dy == 0) cell = 8;
                    else if (ax <= ay) cell = dy > 0 ? 0 : 1;
                    else cell = dx > 0 ? 2 : 3;
                } else {
                    // The same idea with corners: a tile to the lower right starts at its top-left
                    // corner (4). Tiles in the centre row or column have no such corner and
                    // dissolve.
                    if (dx == 0 || dy == 0) cell = 9;
                    else if (dy > 0) cell = dx > 0 ? 4 : 7;
                    else cell = dx < 0 ? 5 : 6;
                }
                cells[size_t(r) * size_t(columns) + size_t(c)] = cell;
            }
        }
        return;
    }
    const int fill = Random() % 3;
    for (int32_t& cell : cells) {
        if (fill == 0) cell = Random() & 3;
        else if (fill == 1) cell = 4 + (Random() & 3);
        else cell = Random() & 7;
    }
}

void ScreenTransition::Step(Canvas* canvas)
{
    if (!active) return;
    // Unsigned subtraction stays right when the millisecond clock wraps round.
    const uint32_t elapsed = platform::TimeMs() - startTime;
    double t = duration ? double(elapsed) / double(duration) : 1.0;
    if (t > 1.0) t = 1.0;
    if (firstStep) {
        columns = width / tile;
        rows = height / tile;
        progress.assign(size_t(columns) * size_t(rows), 0);
        MakePattern();
        // The front has to pass the farthest tile and then go on for tile more units, since a
        // tile's progress grows by one per unit. With 24 rows and a tile of 25 the span of kind 0
        // is 49: halfway the front is at 24, row 0 is complete and row 10 has a target of 15.
        if (kind <= 1) span = rows + tile;
        else if (kind <= 3) span = columns + tile;
        else if (kind <= 7) span = (width + height) / tile + tile;
        else span = rows / 2 + columns / 2 + tile;
    }
    const int front = int(span * t);

    const bool drawable = canvas && canvas->pixels && active->pixels && active->bytesPerPixel == 2 &&
                          active->width == width && canvas->width >= columns * tile && canvas->height >= rows * tile;
    // Copying the picture onto itself would reveal nothing.
    if (drawable && canvas->pixels != reinterpret_cast<uint16_t*>(active->pixels)) {
        const uint16_t* source = reinterpret_cast<const uint16_t*>(active->pixels);
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c < columns; c++) {
                int d;
                // d is the tile's distance from where the front starts: top, bottom, left, right,
                // then the corners top-left, top-right, bottom-left and bottom-right. Kinds 8 and
                // 9 measure from the centre; 8 spreads outwards, while 9 closes in because its d
                // is added.
                switch (kind) {
                case 0: d = r; break;
                case 1: d = rows - r; break;
                case 2: d = c; break;
                case 3: d = columns - c; break;
                case 4: d = r + c; break;
                case 5: d = (columns - c) + r; break;
                case 6: d = c + (rows - 1 - r); break;
                case 7: d = (columns - c) + (rows - 1 - r); break;
                default: d = abs(c - columns / 2) + abs(r - rows / 2); break;
                }
                int target;
                if (kind <= 7) target = front - d + 1;
                else if (kind == 8) target = front - d;
                else target = front - rows / 2 - columns / 2 + d;
                target = std::min(target, tile);
                const size_t at = size_t(r) * size_t(columns) + size_t(c);
                // Skips tiles the front has not reached and tiles with nothing new, so progress
                // never goes down.
                if (target < 1 || target <= progress[at]) continue;
                const size_t x = size_t(c) * size_t(tile), y = size_t(r) * size_t(tile);
                DrawTile(source + y * size_t(width) + x, width, canvas->pixels + y * canvas->pitch + x, canvas->pitch,
                         tile, progress[at], target, cells[at]);
                progress[at] = uint8_t(target);
            }
        }
    }
    if (menu) menu->AddDirty(0, 0, width, height);
    firstStep = 0;
    // Must come last, because it frees the progress and cells used above.
    if (t >= 1.0) Stop();
}

void ScreenTransition::DrawTile(const uint16_t* source, int sourcePitch, uint16_t* destination, int destinationPitch,
                                int tile, int from, int to, int cellKind)
{
    const int T = tile;
    auto src = [&](int row, int column) { return source + size_t(row) * size_t(sourcePitch) + size_t(column); };
    auto dst = [&](int row, int column) { return destination + size_t(row) * size_t(destinationPitch) + size_t(column); };
    from = std::max(from, 0);
    to = std::min(to, T);
    // Strips and diagonals copy the difference between from and to, so an empty range ends here.
    // The block and the dissolve do not take this exit.
    if (cellKind <= 7 && to <= from) return;
    switch (cellKind) {
    case 0:
    case 1:
        for (int p = from; p < to; p++) {
            const int row = cellKind == 0 ? p : T - 1 - p;
            CopyPixels(src(row, 0), dst(row, 0), T);
        }
        break;
    case 2:
    case 3: {
        // With T = 20, from 5 and to 8, kind 2 copies columns 5 to 7 and kind 3 copies columns 12
        // to 14.
        const int left = cellKind == 2 ? from : T - to;
        for (int row = 0; row < T; row++) CopyPixels(src(row, left), dst(row, left), to - from);
        break;
    }
    case 4:
    case 5:
    case 6:
    case 7: {
        // A diagonal band: in row i the columns 2 lo - i up to 2 hi - i.
        const bool fromBottomRight = cellKind == 5 || cellKind == 7;
        // Starting at the far corner mirrors the range: T = 20, from 0, to 5 gives lo 15 and hi
        // 20. One step's upper edge is the next step's lower edge, so successive bands meet
        // without a gap.
        const int lo = fromBottomRight ? T - to : from;
        const int hi = fromBottomRight ? T - from : to;
        for (int i = 0; i < T; i++) {
            const int row = cellKind >= 6 ? T - 1 - i : i;
            const int a = std::max(0, 2 * lo - i), b = std::min(T, 2 * hi - i);
            if (b > a) CopyPixels(src(row, a), dst(row, a), b - a);
        }
        break;
    }
    case 8: {
        // A centred block; an even side grows by one, kept inside the tile.
        int side = to % 2 == 0 ? to + 1 : to;
        // For T = 20 and to = 20 the side would be 21 and run one row past the tile.
        side = std::min(side, T);
        const int start = (T - side) / 2;
        // The block is copied again from its start, so from plays no part. At to = T, start is 0
        // and the tile is complete.
        for (int row = start; row < start + side; row++) CopyPixels(src(row, start), dst(row, start), std::min(to, T - start));
        break;
    }
    default: {
        // Dissolve: the table read from a place that moves with the row, wrapping at the tile size.
        // Its values span 1..25; for other tile sizes they are scaled to 1..T and the reading wraps at
        // the table's end too, so that every tile is complete at T and nothing is read past the table.
        const int wrap = std::min(T, DISSOLVE_SIZE);
        for (int row = 0; row < T; row++) {
            int index = (5 * row) % wrap;
            for (int column = 0; column < T; column++) {
                // Scaled and rounded up: for T = 20 the value 1 stays 1 and 25 becomes 20, so
                // nothing falls to 0 or beyond T.
                const int value = (DISSOLVE_TABLE[index] * T + DISSOLVE_SIZE - 1) / DISSOLVE_SIZE;
                // Pixels whose value equals from were copied by the step before; copying them
                // again changes nothing.
                if (value >= from && value <= to) *dst(row, column) = *src(row, column);
                if (++index == wrap) index = 0;
            }
        }
        break;
    }
    }
}
