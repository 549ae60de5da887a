// Window backgrounds: window-file pieces cut to their shape by a flood fill from the border, frames of
// edge pieces and corners, and the dithered gradient fill.
#include "menu/window_background.h"

#include "gfx/canvas.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/window.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/safeguards.h"

namespace {

// Builds the picture behind a window and cuts it to shape. BuildBackground sends a window with a
// window file to BuildFileBackground, which measures the placements and makes its own sprite,
// while other windows need a background from MakeBackground before their frame is drawn. Both
// paths start with FillBackground, flat or through FillGradient, and then draw the pieces on top
// through the canvas, which is attached to the background sprite's pixels. The canvas and the
// sprite therefore have to be replaced together, which MakeBackground and FreeBackground do. For
// window files a grid with one cell per piece is then flooded from its border by FloodOutside, and
// the cells reached are painted in the colour key.
const int kDither[4][4] = {
    {0, -2, 1, -1},
    {-2, 2, -3, 3},
    {2, 0, 1, -1},
    {-4, 4, -3, 3},
};

// Channel 0 is the low byte, so of 0x00BBGGRR it gives red, 1 green and 2 blue.
int Channel(uint32_t colour, int channel) { return int((colour >> (8 * channel)) & 0xFF); }

enum GridCell : uint8_t { CELL_EMPTY = 0, CELL_OUTSIDE = 1, CELL_PIECE = 2 };

}  // namespace

void FillGradient(MenuSystem* menu, Sprite* sprite, const uint32_t given[4])
{
    if (!sprite || !sprite->GetData() || !sprite->descriptor.IsWide()) return;
    const int w = sprite->GetWidth(), h = sprite->GetHeight();
    const int stride = sprite->descriptor.pitch / 2;
    // The pitch is in bytes and the stride in pixels. The size is worked out in 64 bits so that a
    // large sprite cannot wrap the product and pass the test.
    if (w < 1 || h < 1 || stride < w || uint64_t(stride) * uint64_t(h) * 2 > sprite->GetDataSize()) return;
    uint32_t c[4] = {given[0], given[1], given[2], given[3]};
    if (c[1] == WINDOW_COLOUR_UNSET) c[1] = c[0];
    // With the first two corners both unset there is no diagonal to derive from, and the values
    // stay as given.
    if (c[1] != WINDOW_COLOUR_UNSET && (c[2] == WINDOW_COLOUR_UNSET || c[3] == WINDOW_COLOUR_UNSET)) {
        for (int corner = 2; corner <= 3; corner++) {
            if (c[corner] != WINDOW_COLOUR_UNSET) continue;
            const int along = corner == 2 ? w : h;
            uint32_t derived = 0;
            for (int ch = 0; ch < 3; ch++) {
                // A corner's share of the way from top-left to bottom-right is its own side over w
                // + h. With red 0 to 200 in a 300 x 100 sprite, top-right gets 200 * 300 / 400 =
                // 150 and bottom-left 200 * 100 / 400 = 50. The difference may be negative, so the
                // sum is done in signed int.
                int v = Channel(c[0], ch) + (Channel(c[1], ch) - Channel(c[0], ch)) * along / (w + h);
                derived |= uint32_t(v & 0xFF) << (8 * ch);
            }
            c[corner] = derived;
        }
    }
    const int is565 = menu && menu->GetCanvas() ? menu->GetCanvas()->is565 : 0;
    uint16_t* pixels = reinterpret_cast<uint16_t*>(sprite->GetData());
    for (int y = 0; y < h; y++) {
        double left[3], span[3];
        for (int ch = 0; ch < 3; ch++) {
            // Each row first finds its two end colours, going down the left side from corner 0 to
            // 3 and down the right side from corner 2 to 1. The pixels of the row are then
            // interpolated between them.
            left[ch] = Channel(c[0], ch) + double(Channel(c[3], ch) - Channel(c[0], ch)) * y / h;
            double right = Channel(c[2], ch) + double(Channel(c[1], ch) - Channel(c[2], ch)) * y / h;
            span[ch] = right - left[ch];
        }
        uint16_t* row = pixels + size_t(y) * size_t(stride);
        const int* dither = kDither[y & 3];
        for (int x = 0; x < w; x++) {
            int v[3];
            for (int ch = 0; ch < 3; ch++) {
                int t = int(left[ch] + span[ch] * x / w) + dither[x & 3];
                // The dither shifts a channel by up to 4 either way, so 254 + 4 = 258 has to be
                // held at 255. Without the clamp the cast to uint8_t would wrap it to 2.
                v[ch] = std::clamp(t, 0, 255);
            }
            row[x] = uint16_t(MakePixel(is565, uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])));
        }
    }
}

int Window::MakeBackground(int width, int height)
{
    // The old background goes first, so every return of 0 leaves the window without one and the
    // canvas detached.
    FreeBackground();
    if (width < 1 || height < 1) return 0;
    Sprite* sprite = new Sprite(width, height, 0, 16, 0);
    if (!sprite->GetData()) {
        delete sprite;
        return 0;
    }
    // The key is stored as a pixel of the canvas's format, the form in which BuildFileBackground
    // paints it later.
    sprite->SetColorKey(uint32_t(canvas->ColorFromRGB(WINDOW_COLOUR_KEY)));
    background = sprite;
    // The canvas draws straight into the sprite's pixels. The sprite still owns them, so it must
    // not be deleted while the canvas is attached.
    canvas->Attach(reinterpret_cast<uint16_t*>(sprite->GetData()), width, height, sprite->descriptor.pitch);
    return 1;
}

void Window::FreeBackground()
{
    // Detaching comes before the delete, or the canvas would keep a pointer into freed pixels.
    // Calling this with no background does no harm.
    canvas->Attach(nullptr, 0, 0, 0);
    delete background;
    background = nullptr;
}

void Window::FillBackground()
{
    if (!background) return;
    // Exactly one set colour gives a flat fill; any other number goes through the gradient, which
    // works out the unset corners.
    if (setColours == 1) {
        Rect all{0, 0, canvas->width, canvas->height};
        canvas->FillRect(&all, colours[0], 1);
    } else {
        FillGradient(menu, background, colours);
    }
}

void Window::FramePieceSize(int piece, int* width, int* height) const
{
    // A frame whose sprites could not be loaded has no pieces and no borders.
    Sprite* sprite = frameSprites[piece];
    int w = 0, h = 0;
    if (sprite) sprite->GetFullSize(&w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

// The flag is cleared even when a build gives up early, so a window whose file cannot be built is
// not marked for another attempt.
void Window::BuildBackground()
{
    if (fileWindow) BuildFileBackground();
    else if (background) BuildFrameBackground();
    needsBuild = 0;
}

void Window::BuildFrameBackground()
{
    FillBackground();
    // The top-left corner stands for the whole frame: without it the window keeps just its fill.
    if (!frameSprites[FRAME_TOP_LEFT]) return;
    const int bw = canvas->width, bh = canvas->height;
    int cw = 0, ch = 0, ew = 0, eh = 0;
    // One corner and the top edge give the measures for all the pieces, so the four corners are
    // placed as if of one size, and the side edges as if they had the top edge's width and height.
    FramePieceSize(FRAME_TOP_LEFT, &cw, &ch);
    FramePieceSize(FRAME_TOP, &ew, &eh);
    auto draw = [&](int piece, int x, int y) {
        if (frameSprites[piece]) frameSprites[piece]->Draw(canvas, x, y);
    };
    // Edge pieces repeat between the corners; a piece of no size would never get there.
    if (ew > 0) {
        // The clip cuts the last tile where the right-hand corner begins. With bw 100, cw 16 and
        // ew 10, tiles start at 16, 26 and so on; the one at 76 would reach 86 but is cut at 84.
        canvas->SetClip(cw, 0, bw - cw, 9999);
        for (int x = cw; x < bw - ew; x += ew) {
            draw(FRAME_TOP, x, 0);
            draw(FRAME_BOTTOM, x, bh - eh);
        }
    }
    if (eh > 0) {
        canvas->SetClip(0, ch, 9999, bh - ch);
        for (int y = ch; y < bh - eh; y += eh) {
            draw(FRAME_LEFT, 0, y);
            draw(FRAME_RIGHT, bw - ew, y);
        }
    }
    // The corners lie outside the clips used for the edges, so the clip has to be lifted before
    // they are drawn.
    canvas->ResetClip();
    draw(FRAME_TOP_LEFT, 0, 0);
    draw(FRAME_TOP_RIGHT, bw - cw, 0);
    draw(FRAME_BOTTOM_LEFT, 0, bh - ch);
    draw(FRAME_BOTTOM_RIGHT, bw - cw, bh - ch);
}

void Window::BuildFileBackground()
{
    const std::vector<WindowFileEntry>& entries = windowFile.entries;
    const std::vector<WindowFilePlacement>& placements = windowFile.placements;
    if (entries.empty() || placements.empty()) {
        // With nothing to place, a background that already exists is wiped to its colour key.
        if (background) background->Clear(canvas, int(background->GetColorKey()));
        return;
    }
    // Every piece is taken to be of the first sprite's size.
    Sprite* first = entries[0].sprite.sprite;
    int pw = 0, ph = 0;
    if (first) first->GetFullSize(&pw, &ph);
    // Both sizes are divisors for the grid below, so zero has to be turned away here.
    if (pw < 1 || ph < 1) return;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const WindowFilePlacement& p : placements) {
        // The smallest x and y become the sprite's origin, so positions in the file may be
        // negative. Pieces 32 wide at x -32 and 0 span -32 to 32 and give a width of 64.
        minX = std::min(minX, int(p.x));
        minY = std::min(minY, int(p.y));
        maxX = std::max(maxX, p.x + pw);
        maxY = std::max(maxY, p.y + ph);
    }
    const int width = maxX - minX, height = maxY - minY;
    if (width < 1 || height < 1) return;
    if (width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE) {
        MenuDebug("Wrong or invalid windowfile '%s' !", name.c_str());
        return;
    }
    if (!MakeBackground(width, height)) return;
    FillBackground();

    const int columns = width / pw, rows = height / ph;
    std::vector<uint8_t> grid(size_t(columns) * size_t(rows), CELL_EMPTY);
    for (const WindowFilePlacement& p : placements) {
        const int cx = (p.x - minX) / pw, cy = (p.y - minY) / ph;
        // The cell is marked before the sprite is looked up, so a placement whose sprite is
        // missing still counts as solid and stops the flood.
        if (cx < columns && cy < rows) grid[size_t(cy) * columns + cx] = CELL_PIECE;
        if (p.sprite < entries.size() && entries[p.sprite].sprite.sprite)
            entries[p.sprite].sprite.sprite->Draw(canvas, p.x - minX, p.y - minY);
    }
    // The overlay is drawn before the outside cells are painted over, so it is cut to the same
    // shape as the pieces.
    if (overlay.sprite) overlay.sprite->Draw(canvas, 0, 0);

    windowRect = Rect{creationX, creationY, creationX + width, creationY + height};
    clientRect = windowRect;

    // What the border reaches through empty cells lies outside the shape; enclosed cells keep the fill.
    for (int x = 0; x < columns; x++) {
        FloodOutside(grid.data(), x, 0, columns, rows);
        FloodOutside(grid.data(), x, rows - 1, columns, rows);
    }
    for (int y = 0; y < rows; y++) {
        FloodOutside(grid.data(), 0, y, columns, rows);
        FloodOutside(grid.data(), columns - 1, y, columns, rows);
    }
    const uint32_t key = background->GetColorKey();
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++) {
            if (grid[size_t(y) * columns + x] != CELL_OUTSIDE) continue;
            Rect cell{x * pw, y * ph, (x + 1) * pw, (y + 1) * ph};
            // This replaces whatever was drawn in the cell, including the fill and parts of pieces
            // that are not aligned to the grid.
            canvas->FillRect(&cell, key, 0);
        }
}

// A breadth-first flood that steps sideways and up or down but not diagonally, so pieces touching
// at their corners still close a shape. In a 3 x 3 ring of pieces the middle cell is not reached
// from any border cell and stays empty. Starting on a piece or on a cell already flooded does
// nothing, which keeps the repeated calls along the border cheap.
void Window::FloodOutside(uint8_t* grid, int x, int y, int columns, int rows)
{
    if (!grid || x < 0 || y < 0 || x >= columns || y >= rows) return;
    const size_t start = size_t(y) * size_t(columns) + size_t(x);
    if (grid[start] != CELL_EMPTY) return;
    // Every cell waits at most once, so a queue of the grid's size never overflows.
    std::vector<size_t> queue;
    // A cell is marked when it is queued, not when it is taken out; otherwise several neighbours
    // could queue it again.
    grid[start] = CELL_OUTSIDE;
    queue.push_back(start);
    // The loop goes by index because push_back may move the vector's storage and would invalidate
    // an iterator.
    for (size_t next = 0; next < queue.size(); next++) {
        const int cx = int(queue[next] % size_t(columns)), cy = int(queue[next] / size_t(columns));
        const int neighbours[4][2] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (const auto& n : neighbours) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= columns || n[1] >= rows) continue;
            const size_t cell = size_t(n[1]) * size_t(columns) + size_t(n[0]);
            if (grid[cell] != CELL_EMPTY) continue;
            grid[cell] = CELL_OUTSIDE;
            queue.push_back(cell);
        }
    }
}
