// The common base of sprites and animations: one image descriptor and the blitter for every layout.
#include "gfx/image.h"

#include "gfx/alpha_table.h"
#include "gfx/row_forms.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/safeguards.h"

Image::~Image() = default;

void Image::SetDescriptor(int width, int height, uint32_t colourKey, int bitsPerPixel, uint8_t flags,
                          int16_t offsetX, int16_t offsetY)
{
    ImageDescriptor d;
    d.flags = flags;
    d.bitsPerPixel = uint8_t(bitsPerPixel);
    d.pitch = int16_t(width * (bitsPerPixel / 8));
    d.height = int16_t(height);
    d.offsetX = offsetX;
    d.offsetY = offsetY;
    d.fullWidth = uint16_t(d.pitch);
    d.fullHeight = uint16_t(height);
    d.dataSize = 0;
    d.colourKey = colourKey;
    descriptor = d;
}

namespace {

inline uint16_t Load16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t Load32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One entry of a walked layout, as the hit test reads them: a transparent run (run >= 0) or one pixel.
struct Entry {
    int run;
    uint16_t value;  // a pixel, a palette index or a 5-5-5 colour
    uint8_t code;    // alpha code of a pixel
};

// Entry readers: each returns false at the end of the data, also when a run lacks its count.
struct KeyRuns8 {
    uint8_t key;
    bool Next(const uint8_t*& p, const uint8_t* end, Entry& e) const
    {
        if (end - p < 1) return false;
        uint8_t v = *p++;
        if (v != key) {
            e = {-1, v, 60};
            return true;
        }
        if (end - p < 1) return false;
        e = {*p++, 0, 0};
        return true;
    }
};

struct KeyRuns16 {
    uint16_t key;
    bool Next(const uint8_t*& p, const uint8_t* end, Entry& e) const
    {
        if (end - p < 2) return false;
        uint16_t v = Load16(p);
        p += 2;
        if (v != key) {
            e = {-1, v, 60};
            return true;
        }
        if (end - p < 2) return false;
        e = {Load16(p), 0, 0};
        p += 2;
        return true;
    }
};

struct Alpha8 {
    bool Next(const uint8_t*& p, const uint8_t* end, Entry& e) const
    {
        if (end - p < 2) return false;
        uint8_t code = p[0], high = p[1];
        p += 2;
        e = code == 0 ? Entry{high, 0, 0} : Entry{-1, high, code};
        return true;
    }
};

struct Alpha16 {
    bool Next(const uint8_t*& p, const uint8_t* end, Entry& e) const
    {
        if (end - p < 4) return false;
        uint32_t v = Load32(p);
        p += 4;
        e = (v & 0xFFFF) == 0 ? Entry{int(v >> 16), 0, 0} : Entry{-1, uint16_t(v >> 16), uint8_t(v >> 8)};
        return true;
    }
};

inline int Count(const Entry& e)
{
    return e.run >= 0 ? e.run : 1;
}

// s is 5-5-5; the destination is in the canvas's format and keeps green's lowest bit clear in 5-6-5.
inline uint16_t Blend(uint16_t s, uint16_t p, int code, int is565)
{
    if (code == 60) return is565 ? Pixel555To565(s) : s;
    // Codes above 60 are not written by any tool; they blend as fully opaque rather than index past the table.
    return BlendPixel(p, (s >> 10) & 31, (s >> 5) & 31, s & 31, std::min(code >> 2, 15), is565);
}

struct Box {
    int x, y;           // first drawn destination pixel
    int skipX, skipY;   // image pixels and rows cut away at the left and top
    int w, h;           // visible size
    int rowWidth;       // pixels per image row
};

// The walked layouts, drawn a stretch at a time: the pixel entries between two transparent runs are
// drawn, or passed, in one go. A layout tells how many of the next n entries are pixels, draws them,
// and reads the run that follows (the bytes it takes; 0 where the data end inside it).
struct KeyRunLayout16 {
    static constexpr int ENTRY = 2;
    uint16_t key;
    const RowForms* forms;
    // A run in front, as after every stretch, is seen without asking the row forms.
    int Pixels(const uint8_t* p, int n) const
    {
        if (n < 1 || Load16(p) == key) return 0;
        return forms->spanBeforeKey(p, n, key);
    }
    int Draw(uint16_t* d, const uint8_t* p, int n) const
    {
        int k = Pixels(p, n);
        if (k) memcpy(d, p, size_t(k) * 2);
        return k;
    }
    int Run(const uint8_t* p, const uint8_t* end, int* length) const
    {
        if (end - p < 4) return 0;
        *length = Load16(p + 2);
        return 4;
    }
};

struct KeyRunLayout8 {
    static constexpr int ENTRY = 1;
    uint8_t key;
    const uint16_t* table;
    int Pixels(const uint8_t* p, int n) const
    {
        const void* at = memchr(p, key, size_t(n));
        return at ? int(static_cast<const uint8_t*>(at) - p) : n;
    }
    int Draw(uint16_t* d, const uint8_t* p, int n) const
    {
        int k = Pixels(p, n);
        for (int i = 0; i < k; i++) d[i] = table[p[i]];
        return k;
    }
    int Run(const uint8_t* p, const uint8_t* end, int* length) const
    {
        if (end - p < 2) return 0;
        *length = p[1];
        return 2;
    }
};

// The pixel format is a template argument, so that the blend has no test of it per pixel.
template <int is565>
struct AlphaLayout16 {
    static constexpr int ENTRY = 4;
    const RowForms* forms;
    int Pixels(const uint8_t* p, int n) const
    {
        int i = 0;
        while (i < n && Load16(p + size_t(i) * 4) != 0) i++;
        return i;
    }
    // A stretch of opaque pixels, as most of a sprite's are, goes to the row forms.
    int Draw(uint16_t* d, const uint8_t* p, int n) const
    {
        int i = 0;
        while (i < n) {
            uint32_t v = Load32(p + size_t(i) * 4);
            if ((v & 0xFFFF) == 0) break;
            const int code = int(v >> 8) & 0xFF;
            if (code == 60 && forms->opaqueAlpha) {
                i += forms->opaqueAlpha(d + i, p + size_t(i) * 4, n - i, is565);
                continue;
            }
            d[i] = Blend(uint16_t(v >> 16), d[i], code, is565);
            i++;
        }
        return i;
    }
    int Run(const uint8_t* p, const uint8_t* end, int* length) const
    {
        if (end - p < 4) return 0;
        *length = int(Load32(p) >> 16);
        return 4;
    }
};

template <int is565>
struct AlphaLayout8 {
    static constexpr int ENTRY = 2;
    const uint16_t* table;
    int Pixels(const uint8_t* p, int n) const
    {
        int i = 0;
        while (i < n && p[size_t(i) * 2] != 0) i++;
        return i;
    }
    int Draw(uint16_t* d, const uint8_t* p, int n) const
    {
        int i = 0;
        for (; i < n && p[0] != 0; i++, p += 2) d[i] = Blend(table[p[1]], d[i], p[0], is565);
        return i;
    }
    int Run(const uint8_t* p, const uint8_t* end, int* length) const
    {
        if (end - p < 2) return 0;
        *length = p[1];
        return 2;
    }
};

template <class Layout>
class Walker {
public:
    Walker(const uint8_t* data, size_t dataBytes, const Layout& layout)
        : p(data), end(data + dataBytes), layout(layout)
    {
    }

    // Consumes entries until pos reaches target; false where the data end first. overshoot: how far the
    // last run reached beyond target.
    bool Skip(int64_t& pos, int64_t target, int64_t* overshoot)
    {
        *overshoot = 0;
        while (pos < target) {
            int64_t avail = Avail();
            if (avail == 0) return false;
            int want = int(std::min(target - pos, avail));
            int n = layout.Pixels(p, want);
            p += size_t(n) * Layout::ENTRY;
            pos += n;
            if (pos >= target) break;
            if (n == want) return false;  // the data end inside the stretch
            int run;
            if (!Run(&run)) return false;
            pos += run;
            if (pos > target) *overshoot = pos - target;
        }
        return true;
    }

    // Draws the next visible pixels from d on; false where the data end first.
    bool Draw(uint16_t* d, int64_t& pos, int64_t visible)
    {
        while (visible > 0) {
            int64_t avail = Avail();
            if (avail == 0) return false;
            int want = int(std::min(visible, avail));
            int n = layout.Draw(d, p, want);
            d += n;
            p += size_t(n) * Layout::ENTRY;
            visible -= n;
            pos += n;
            if (visible == 0) break;
            if (n == want) return false;
            int run;
            if (!Run(&run)) return false;
            int64_t shown = std::min<int64_t>(run, visible);
            d += shown;
            visible -= shown;
            pos += run;
        }
        return true;
    }

private:
    int64_t Avail() const { return std::min<int64_t>((end - p) / Layout::ENTRY, INT32_MAX); }
    bool Run(int* length)
    {
        int used = layout.Run(p, end, length);
        p += used;
        return used != 0;
    }

    const uint8_t* p;
    const uint8_t* end;
    Layout layout;
};

// Skipped rows are consumed, each drawn row consumes its entries to its end so that the next row starts
// at its first entry; the walk stops where the data end.
template <class Layout>
void DrawWalked(const Canvas& c, const Box& b, const uint8_t* data, size_t dataBytes, const Layout& layout)
{
    Walker<Layout> walk(data, dataBytes, layout);
    int64_t over;
    for (int row = 0; row < b.skipY; row++) {
        int64_t pos = 0;
        if (!walk.Skip(pos, b.rowWidth, &over)) return;
    }
    uint16_t* line = c.pixels + size_t(b.y) * c.pitch + size_t(b.x);
    for (int row = 0; row < b.h; row++, line += c.pitch) {
        int64_t pos = 0;
        if (!walk.Skip(pos, b.skipX, &over)) return;
        // A run reaching past the left edge leaves its remainder transparent.
        int64_t rest = std::min<int64_t>(over, b.w);
        if (!walk.Draw(line + rest, pos, b.w - rest)) return;
        if (!walk.Skip(pos, b.rowWidth, &over)) return;
    }
}

// Plain and colour-key rows: only rows whose visible part lies wholly inside the data are drawn.
int PlainRows(const Box& b, size_t dataBytes, int rowSize, int bytesPerPixel)
{
    int64_t need = int64_t(b.skipX + b.w) * bytesPerPixel;
    if (int64_t(dataBytes) < need) return 0;
    int64_t rowsThere = (int64_t(dataBytes) - need) / rowSize + 1 - b.skipY;
    return int(std::clamp<int64_t>(rowsThere, 0, b.h));
}

}  // namespace

void Image::Blit(Canvas* canvas, const uint8_t* data, size_t dataBytes, const uint16_t* colourTable, int x, int y,
                 int rowBytes, int rows) const
{
    if (!canvas || !canvas->pixels || !data) return;
    const ImageDescriptor& d = descriptor;
    const bool wide = d.IsWide();
    if (!wide && !colourTable) return;
    const int rowSize = rowBytes != -1 ? rowBytes : d.pitch;
    if (rowSize < 1) return;
    int64_t w = wide ? rowSize / 2 : rowSize;
    int64_t h = rows != -1 ? rows : d.height;
    int64_t left = x, top = y;
    if (d.flags & IMAGE_OFFSET) {
        left += d.offsetX;
        top += d.offsetY;
    }
    const Rect& cl = canvas->clip;
    int64_t clipL = std::max(0, cl.left), clipT = std::max(0, cl.top);
    int64_t clipR = std::min(canvas->width, cl.right), clipB = std::min(canvas->height, cl.bottom);
    Box b{};
    b.rowWidth = int(w);
    int64_t skipX = 0, skipY = 0;
    if (left < clipL) {
        skipX = clipL - left;
        w -= skipX;
        left = clipL;
    }
    if (left + w > clipR) w = clipR - left;
    if (top < clipT) {
        skipY = clipT - top;
        h -= skipY;
        top = clipT;
    }
    if (top + h > clipB) h = clipB - top;
    if (w < 1 || h < 1) return;
    b.x = int(left), b.y = int(top), b.skipX = int(skipX), b.skipY = int(skipY), b.w = int(w), b.h = int(h);

    const Canvas& c = *canvas;
    switch (d.Layout()) {
    case ImageLayout::Alpha:
        if (wide && c.is565)
            DrawWalked(c, b, data, dataBytes, AlphaLayout16<1>{&SelectRowForms(c.hasMMX)});
        else if (wide)
            DrawWalked(c, b, data, dataBytes, AlphaLayout16<0>{&SelectRowForms(c.hasMMX)});
        else if (c.is565)
            DrawWalked(c, b, data, dataBytes, AlphaLayout8<1>{colourTable});
        else
            DrawWalked(c, b, data, dataBytes, AlphaLayout8<0>{colourTable});
        return;
    case ImageLayout::KeyRuns:
        if (wide)
            DrawWalked(c, b, data, dataBytes, KeyRunLayout16{uint16_t(d.colourKey), &SelectRowForms(c.hasMMX)});
        else
            DrawWalked(c, b, data, dataBytes, KeyRunLayout8{uint8_t(d.colourKey), colourTable});
        return;
    case ImageLayout::Plain:
    case ImageLayout::ColorKey:
        break;
    }
    const bool keyed = d.Layout() == ImageLayout::ColorKey;
    const int bpp = wide ? 2 : 1;
    const int drawn = PlainRows(b, dataBytes, rowSize, bpp);
    if (drawn < 1) return;
    const uint8_t* src = data + size_t(b.skipY) * rowSize + size_t(b.skipX) * bpp;
    uint16_t* dst = c.pixels + size_t(b.y) * c.pitch + size_t(b.x);
    if (wide) {
        const RowForms& forms = SelectRowForms(c.hasMMX);
        uint8_t* to = reinterpret_cast<uint8_t*>(dst);
        const ptrdiff_t toPitch = ptrdiff_t(c.pitch) * 2;
        int count = b.w, rowCount = drawn;
        // Rows that follow one another without a gap on both sides are one long row; plain, one block for
        // the C library's copy, whose string move beats any row loop on long copies.
        if (toPitch == rowSize && rowSize == count * 2 && int64_t(count) * rowCount <= INT32_MAX) {
            if (!keyed) {
                memcpy(to, src, size_t(rowSize) * size_t(rowCount));
                return;
            }
            count *= rowCount;
            rowCount = 1;
        }
        if (keyed)
            forms.copyKeyed(to, toPitch, src, rowSize, count, rowCount, uint16_t(d.colourKey));
        else
            forms.copy(to, toPitch, src, rowSize, count, rowCount);
        return;
    }
    const uint8_t key = uint8_t(d.colourKey);
    for (int row = 0; row < drawn; row++, src += rowSize, dst += c.pitch) {
        if (keyed) {
            for (int i = 0; i < b.w; i++)
                if (src[i] != key) dst[i] = colourTable[src[i]];
        } else {
            for (int i = 0; i < b.w; i++) dst[i] = colourTable[src[i]];
        }
    }
}

namespace {

// Hit test of a walked layout: the pixel entry that starts at (x, y) is drawn; a run covering x is not.
template <class Reader>
int WalkHit(const uint8_t* data, size_t dataBytes, int rowWidth, int x, int y, const Reader& read)
{
    const uint8_t* p = data;
    const uint8_t* end = data + dataBytes;
    Entry e;
    for (int row = 0; row < y; row++)
        for (int64_t pos = 0; pos < rowWidth; pos += Count(e))
            if (!read.Next(p, end, e)) return 0;
    for (int64_t pos = 0; pos <= x; pos += Count(e)) {
        if (!read.Next(p, end, e)) return 0;
        if (e.run < 0 && pos == x) return 1;
        if (e.run >= 0 && pos <= x && (x < pos + e.run || pos == x)) return 0;
    }
    return 0;
}

}  // namespace

int Image::IsOpaqueAt(const uint8_t* data, size_t dataBytes, int x, int y) const
{
    const ImageDescriptor& d = descriptor;
    if (d.flags & IMAGE_OFFSET) {
        x -= d.offsetX;
        y -= d.offsetY;
    }
    const int w = d.WidthInPixels();
    if (x < 0 || y < 0 || x >= w || y >= d.height) return 0;
    if (!(d.flags & IMAGE_COLOR_KEY)) return 1;
    if (!data) return 0;
    if (d.bitsPerPixel == 15 || d.bitsPerPixel == 16) {
        switch (d.Layout()) {
        case ImageLayout::Alpha:
            return WalkHit(data, dataBytes, w, x, y, Alpha16{});
        case ImageLayout::KeyRuns:
            return WalkHit(data, dataBytes, w, x, y, KeyRuns16{uint16_t(d.colourKey)});
        default: {
            size_t at = size_t(y) * d.pitch + size_t(x) * 2;
            return at + 2 <= dataBytes && Load16(data + at) != uint16_t(d.colourKey) ? 1 : 0;
        }
        }
    }
    if (d.bitsPerPixel == 8) {
        switch (d.Layout()) {
        case ImageLayout::Alpha:
            return WalkHit(data, dataBytes, w, x, y, Alpha8{});
        case ImageLayout::KeyRuns:
            return WalkHit(data, dataBytes, w, x, y, KeyRuns8{uint8_t(d.colourKey)});
        default: {
            size_t at = size_t(y) * d.pitch + size_t(x);
            return at < dataBytes && data[at] != uint8_t(d.colourKey) ? 1 : 0;
        }
        }
    }
    return 0;
}

void Image::GrabFromCanvas(Canvas* canvas, uint16_t* buffer, int x, int y) const
{
    const ImageDescriptor& d = descriptor;
    if ((d.flags & IMAGE_KEY_RUNS) || (d.bitsPerPixel != 15 && d.bitsPerPixel != 16)) return;
    if (!canvas || !canvas->pixels || !buffer || d.pitch < 2 || d.height < 1) return;
    uint8_t* out = reinterpret_cast<uint8_t*>(buffer);
    const int w = d.pitch / 2, h = d.height;
    const int64_t y0 = std::max(0, y), y1 = std::min<int64_t>(canvas->height, int64_t(y) + h);
    if (y0 > y || y1 < int64_t(y) + h) memset(out, uint8_t(d.colourKey), size_t(d.pitch) * h);
    if (y1 <= y0) return;
    const int64_t x0 = std::max(0, x), x1 = std::min<int64_t>(canvas->width, int64_t(x) + w);
    if (x1 <= x0) return;
    for (int64_t row = y0; row < y1; row++)
        Canvas::CopyRow(out + size_t(row - y) * d.pitch + size_t(x0 - x) * 2,
                        canvas->pixels + size_t(row) * canvas->pitch + size_t(x0), int((x1 - x0) * 2), 1);
}
