// The wipe that reveals a new screen over the old one tile by tile: the new frame is composed off
// screen, then each step copies what a moving front has uncovered since the step before.
#pragma once

#include <cstdint>
#include <vector>

class Canvas;
class MenuSystem;
class Picture;

constexpr int TRANSITION_MS = 500;
constexpr int TRANSITION_KINDS = 10;  // how the front moves across the tiles
constexpr int TRANSITION_CELLS = 10;  // how one tile is uncovered
// Tile sizes by screen width; other widths take the last.
constexpr int TRANSITION_TILE_640 = 20;
constexpr int TRANSITION_TILE_800 = 25;
constexpr int TRANSITION_TILE_1024 = 32;
constexpr int TRANSITION_TILE_OTHER = 16;
// The order in which the dissolve uncovers the pixels of a tile row.
constexpr int DISSOLVE_SIZE = 25;
extern const uint8_t DISSOLVE_TABLE[DISSOLVE_SIZE];

class ScreenTransition {
public:
    explicit ScreenTransition(MenuSystem* menu);
    virtual ~ScreenTransition();
    ScreenTransition(const ScreenTransition&) = delete;
    ScreenTransition& operator=(const ScreenTransition&) = delete;

    // Makes the screen-sized off-screen picture the first time and attaches canvas to it, so that the
    // next frame is composed there while the screen keeps the old one. 1, or 0 without memory.
    int Capture(Canvas* canvas);
    // Completes a running transition on canvas, then reveals the off-screen picture over ms.
    void Start(Canvas* canvas, int ms);
    // Copies into canvas (the screen) what the front uncovered since the last step and marks the whole
    // screen dirty; at the end the transition stops. Nothing when not running.
    void Step(Canvas* canvas);
    // A running transition completed on canvas at once.
    void Finish(Canvas* canvas);
    // Stops without drawing more.
    void Stop();
    int IsRunning() const { return active != nullptr; }

    // The kind and every tile's cell kind, chosen at random.
    void MakePattern();
    // From now on every start uses the kind and, for every tile, the cell kind instead of a random
    // pattern; -1 for either goes back to chance.
    void FixPattern(int kind, int cellKind);
    // Reveals the part of a T x T tile between the progress values from, to: source and destination
    // point at the tile's top-left pixel, pitches in pixels.
    static void DrawTile(const uint16_t* source, int sourcePitch, uint16_t* destination, int destinationPitch,
                         int tile, int from, int to, int cellKind);

    int TileSize() const { return tile; }
    int Kind() const { return kind; }
    const Picture* Offscreen() const { return offscreen; }

private:
    void FreeTiles();

    Picture* active;  // the picture being revealed; non-null while running
    uint32_t startTime;
    uint32_t duration;
    int32_t firstStep;
    int32_t kind;
    int32_t width, height;
    int32_t tile;
    MenuSystem* menu;
    Picture* offscreen;  // owned
    int32_t columns, rows;
    int32_t span;  // how far the front travels, in tiles
    std::vector<uint8_t> progress;  // per tile: 0 nothing revealed .. tile complete
    std::vector<int32_t> cells;     // per tile: its cell kind
    int32_t fixedKind, fixedCell;
};
