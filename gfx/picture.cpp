// Picture: the file constructor and reader choice, blank pictures, conversion to 16 bits, grab, drawing, scaling.
#include "gfx/picture.h"

#include "core/fatal_error.h"
#include "core/load_class.h"
#include "core/strings.h"
#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "platform/file.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/safeguards.h"

namespace {

// Holds a picture in one owned buffer, filled from a file or made blank, and brings it to the
// 16-bit form canvases use. Allocate sets buffer, sizes and depth together, and ConvertTo16 later
// replaces the buffer in place. Grabbing, scaling and attaching need two-byte pixels, while
// DrawRect also takes 8-bit ones through the palette. The pixel limit here is shared by all
// pictures and atomic, so one thread may change it while another allocates.
std::atomic<int64_t> gPixelLimit{MAX_PICTURE_PIXELS};

// Files beyond the largest picture's pixels and a colour map are not pictures of this program.
constexpr int64_t MAX_PICTURE_FILE = MAX_PICTURE_PIXELS * 4 + (int64_t(1) << 20);

// The offsets added to each channel of a 24/32-bit pixel at (x & 3, y & 3) before it is reduced.
constexpr int DITHER[4][4] = {
    {0, -2, 1, -1},
    {-2, 2, -3, 3},
    {2, 0, 1, -1},
    {-4, 4, -3, 3},
};

// Bytes allocated for size bytes of pixels: one or two spare bytes up to the next even number.
size_t WithSpare(size_t size) { return (size | 1) + 1; }

// Drops the low bits of each channel: blue 8, green 16, red 255 give 0xF881 in 5-6-5 and 0x7C41 in
// 5-5-5.
inline uint16_t Reduce(int b, int g, int r, int is565)
{
    if (is565) return uint16_t((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
    return uint16_t((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
}

// Clamped before the shift because the dither offset can leave 0..255: 255 + 4 = 259 would shift
// to 32 and spill into green's bits.
inline int DitherBlue(int v) { return v > 255 ? 31 : v <= 0 ? 0 : v >> 3; }
inline int DitherGreen(int v, int is565)
{
    if (v > 255) return is565 ? 0x07E0 : 0x03E0;
    if (v <= 0) return 0;
    return is565 ? (v & 0xFC) << 3 : (v & 0xF8) << 2;
}
inline int DitherRed(int v, int is565)
{
    if (v > 255) return is565 ? 0xF800 : 0x7C00;
    if (v <= 0) return 0;
    return is565 ? (v & 0xF8) << 8 : (v & 0xF8) << 7;
}

}  // namespace

Picture::Picture() = default;

Picture::Picture(const char* fileName, Canvas* canvas, LoadClass* files, int* error)
{
    if (error) *error = 0;
    if (!fileName) fileName = "";
    // The upper-cased copy chooses the reader; the file is opened under the name as given. A name that
    // does not fit the copy is refused: the cut name could be another file.
    SetName(fileName);
    int ok = 0;
    if (strlen(fileName) < sizeof name) {
        // The extension is looked for anywhere in the name and the first match wins, so
        // "A.TGA.PCX" goes to the TGA reader.
        if (strstr(name, ".TGA")) ok = ReadTGA(canvas, fileName, files);
        else if (strstr(name, ".JPG")) ok = ReadJPEG(canvas, fileName, files);
        else if (strstr(name, ".PCX")) ok = ReadPCX(canvas, fileName, files);
        else if (strstr(name, ".BMP")) ok = ReadBMP(canvas, fileName, files);
    }
    if (!ok) {
        // Drops whatever a failed reader left, so a caller who passed error gets an empty picture
        // and PICTURE_ERROR. Without error the failure goes to FatalError.
        Release();
        SetName(fileName);
        if (!error) FatalError("Picture::Picture : unable to open '%s'", name);
        *error = PICTURE_ERROR;
        return;
    }
    if (bytesPerPixel == 2 && canvas) {
        canvas->Convert555To565(reinterpret_cast<uint16_t*>(pixels), width * height);
    }
}

Picture::Picture(int w, int h, int sizeCode)
{
    int bytes = 0;
    // A size may be given in bytes or in bits per pixel; any other code leaves the picture empty,
    // with null pixels.
    switch (sizeCode) {
    case 1: case 8: bytes = 1; break;
    case 2: case 16: bytes = 2; break;
    case 3: case 24: bytes = 3; break;
    case 4: case 32: bytes = 4; break;
    default: return;
    }
    if (!Allocate(w, h, bytes, bytes * 8)) return;
    if (bytes == 1) {
        uint8_t black[768] = {};
        // Not temporary, so the black colour bytes are kept and GetPaletteData has something to
        // return.
        palette = new (std::nothrow) Palette(0, black, 0);
    }
}

Picture::~Picture() { Release(); }

void Picture::Release()
{
    // Pointers are nulled and sizes zeroed so that a second Release, such as the destructor's,
    // does no harm.
    delete[] pixels;
    pixels = nullptr;
    delete palette;
    palette = nullptr;
    width = height = size = 0;
    bitsPerPixel = bytesPerPixel = 0;
}

int64_t Picture::SetPixelLimit(int64_t limit)
{
    // A limit out of range means the maximum. The previous limit is returned so that a caller can
    // put it back.
    if (limit < 1 || limit > MAX_PICTURE_PIXELS) limit = MAX_PICTURE_PIXELS;
    return gPixelLimit.exchange(limit);
}

int64_t Picture::PixelLimit() { return gPixelLimit.load(); }

int Picture::Allocate(int w, int h, int bytes, int bits) { return Allocate(w, h, bytes, bits, true); }

int Picture::AllocateUncleared(int w, int h, int bytes, int bits) { return Allocate(w, h, bytes, bits, false); }

int Picture::Allocate(int w, int h, int bytes, int bits, bool cleared)
{
    if (w < 1 || h < 1 || w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE) return 0;
    // Multiplied in 64 bits, so two large sides cannot wrap round to a small product.
    if (int64_t(w) * h > PixelLimit() || bytes < 1 || bytes > 4) return 0;
    size_t total = size_t(w) * size_t(h) * size_t(bytes);
    uint8_t* buffer = cleared ? new (std::nothrow) uint8_t[WithSpare(total)]() : new (std::nothrow) uint8_t[WithSpare(total)];
    // The old buffer is freed only once the new one exists, so a failed call leaves the picture
    // unchanged. The palette is not touched either way.
    if (!buffer) return 0;
    // The spare bytes are cleared either way.
    memset(buffer + total, 0, WithSpare(total) - total);
    delete[] pixels;
    pixels = buffer;
    width = w;
    height = h;
    size = int32_t(total);
    bytesPerPixel = uint8_t(bytes);
    bitsPerPixel = uint8_t(bits);
    return 1;
}

void Picture::SetName(const char* fileName)
{
    CopyString(name, fileName ? fileName : "");
    for (char* c = name; *c; c++) {
        if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
    }
}

// Returns 1 when the whole file was read, 0 when it could not be opened, and -1 when it was too
// large or came up short; after -1 the contents of out are not to be used.
int Picture::LoadBytes(const char* fileName, LoadClass* files, std::vector<uint8_t>* out)
{
    out->clear();
    if (files) {
        FileHandle* handle = files->Open(fileName, 0);
        if (!handle) return 0;
        int length = files->GetSize(handle);
        // Checked before the resize, since a negative length would turn into a huge size_t.
        int ok = length >= 0 && length <= MAX_PICTURE_FILE;
        if (ok) {
            out->resize(size_t(length));
            ok = files->Read(out->data(), length, handle) == length;
        }
        files->Close(handle);
        return ok ? 1 : -1;
    }
    int64_t length = 0;
    FILE* f = platform::OpenRegularFile(fileName, &length);
    if (!f) return 0;
    int ok = length <= MAX_PICTURE_FILE;
    if (ok) {
        out->resize(size_t(length));
        ok = length == 0 || fread(out->data(), 1, size_t(length), f) == size_t(length);
    }
    fclose(f);
    return ok ? 1 : -1;
}

// Returns the picture's own buffer, not a copy, and pointers to the former pixels are dead after a
// conversion. On failure it returns null and keeps the old pixels.
uint8_t* Picture::ConvertTo16(Canvas* canvas, int dither)
{
    if (!pixels) return nullptr;
    if (bitsPerPixel == 15 || bitsPerPixel == 16) return pixels;
    int is565 = canvas && canvas->is565;
    size_t count = size_t(width) * size_t(height);
    if (bitsPerPixel == 8) {
        if (!palette || bytesPerPixel != 1) return nullptr;
    } else if (!((bitsPerPixel == 24 && bytesPerPixel == 3) || (bitsPerPixel == 32 && bytesPerPixel == 4))) {
        return nullptr;
    }
    uint8_t* buffer = new (std::nothrow) uint8_t[WithSpare(count * 2)]();
    if (!buffer) return nullptr;
    uint16_t* out = reinterpret_cast<uint16_t*>(buffer);
    if (bitsPerPixel == 8) {
        // The palette's ready-made pixels settle the format here and the canvas is not asked, so
        // they must already be in its mode.
        const uint16_t* table = palette->pixels;
        for (size_t i = 0; i < count; i++) out[i] = table[pixels[i]];
    } else {
        const int step = bytesPerPixel;
        const uint8_t* src = pixels;
        for (int y = 0; y < height; y++) {
            uint16_t* row = out + size_t(y) * size_t(width);
            if (!dither) {
                // src runs on from row to row, as the source rows have no padding.
                for (int x = 0; x < width; x++, src += step) row[x] = Reduce(src[0], src[1], src[2], is565);
                continue;
            }
            const int* d = DITHER[y & 3];
            for (int x = 0; x < width; x++, src += step) {
                int o = d[x & 3];
                row[x] = uint16_t(DitherBlue(src[0] + o) | DitherGreen(src[1] + o, is565) | DitherRed(src[2] + o, is565));
            }
        }
    }
    delete[] pixels;
    pixels = buffer;
    bitsPerPixel = 16;
    bytesPerPixel = 2;
    size = int32_t(count * 2);
    return pixels;
}

int Picture::GrabFromCanvas(Canvas* canvas, int x, int y)
{
    if (!canvas || !canvas->pixels || !pixels || (bitsPerPixel != 15 && bitsPerPixel != 16) || bytesPerPixel != 2) {
        return 0;
    }
    // Widened to 64 bits so that negating or adding extreme positions cannot overflow. With y = -2
    // and height 10, firstRow becomes 2 and 8 rows are left.
    int64_t rows = height, firstRow = 0, yy = y;
    if (yy < 0) {
        firstRow = -yy;
        rows = height + yy;
        yy = 0;
    }
    if (yy + rows >= canvas->height) rows = canvas->height - yy;
    if (rows <= 0) return 0;
    int64_t cols = width, firstCol = 0, xx = x;
    if (xx < 0) {
        firstCol = -xx;
        cols = width + xx;
        xx = 0;
    }
    if (xx + cols > canvas->width) cols = canvas->width - xx;
    // Whatever lies off the canvas, rows or columns, must not keep an older picture's pixels.
    if (rows < height || cols < width) memset(pixels, 0, size_t(size));
    // Wholly off to one side: the picture was just cleared, which counts as a grab.
    if (cols <= 0) return 1;
    uint16_t* dst = reinterpret_cast<uint16_t*>(pixels);
    for (int64_t r = 0; r < rows; r++) {
        // The canvas pitch counts pixels here, whereas Attach is given bytes.
        const uint16_t* src = canvas->pixels + size_t(yy + r) * canvas->pitch + size_t(xx);
        Canvas::CopyRow(dst + size_t(firstRow + r) * size_t(width) + size_t(firstCol), src, int(cols * 2), 1);
    }
    return 1;
}

void Picture::DrawRect(Canvas* canvas, int dx, int dy, int w, int h, int sx, int sy)
{
    if (!canvas || !canvas->pixels || !pixels) return;
    const bool indexed = bitsPerPixel == 8 && bytesPerPixel == 1;
    const bool direct = bitsPerPixel >= 9 && bitsPerPixel <= 16 && bytesPerPixel == 2;
    if (!(indexed && palette) && !direct) return;
    int64_t x = dx, y = dy, cw = w, ch = h, srcX = sx, srcY = sy;
    // A negative w asks for everything from (sx, sy) to the picture's far edges, and h is then
    // ignored.
    if (cw < 0) {
        cw = width - srcX;
        ch = height - srcY;
    }
    // Cut to the picture.
    if (srcX < 0) {
        x -= srcX;
        cw += srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        y -= srcY;
        ch += srcY;
        srcY = 0;
    }
    if (srcX + cw > width) cw = width - srcX;
    if (srcY + ch > height) ch = height - srcY;
    // Cut to the clip.
    const Rect& clip = canvas->clip;
    // Source and target move together: x = 4, cw = 20 and a clip starting at 10 give x = 10, cw =
    // 14 and srcX 6 further on.
    if (x < clip.left) {
        srcX += clip.left - x;
        cw -= clip.left - x;
        x = clip.left;
    }
    if (y < clip.top) {
        srcY += clip.top - y;
        ch -= clip.top - y;
        y = clip.top;
    }
    if (x + cw > clip.right) cw = clip.right - x;
    if (y + ch > clip.bottom) ch = clip.bottom - y;
    // Tested once at the end, because the cuts above may leave a negative size.
    if (cw <= 0 || ch <= 0) return;
    for (int64_t r = 0; r < ch; r++) {
        uint16_t* dst = canvas->pixels + size_t(y + r) * canvas->pitch + size_t(x);
        size_t at = size_t(srcY + r) * size_t(width) + size_t(srcX);
        if (indexed) {
            const uint8_t* src = pixels + at;
            const uint16_t* table = palette->pixels;
            for (int64_t c = 0; c < cw; c++) dst[c] = table[src[c]];
        } else {
            Canvas::CopyRow(dst, reinterpret_cast<const uint16_t*>(pixels) + at, int(cw * 2), 0);
        }
    }
}

// Takes the nearest source pixel at or before each position, without blending; the caller owns the
// result.
Picture* Picture::Scaled(int w, int h) const
{
    if (!pixels || bytesPerPixel != 2 || w < 1 || h < 1) return nullptr;
    Picture* out = new (std::nothrow) Picture(w, h, 2);
    if (!out) return nullptr;
    // The constructor reports a refused size or failed allocation only through null pixels.
    if (!out->pixels) {
        delete out;
        return nullptr;
    }
    const double stepX = double(width) / w, stepY = double(height) / h;
    const uint16_t* src = reinterpret_cast<const uint16_t*>(pixels);
    uint16_t* dst = reinterpret_cast<uint16_t*>(out->pixels);
    for (int r = 0; r < h; r++) {
        // Halving 100 rows gives a step of 2.0, so row 3 reads source row 6; the clamp below
        // guards against rounding past the last row.
        int sr = int(r * stepY);
        if (sr >= height) sr = height - 1;
        const uint16_t* srow = src + size_t(sr) * size_t(width);
        uint16_t* drow = dst + size_t(r) * size_t(w);
        for (int c = 0; c < w; c++) {
            int sc = int(c * stepX);
            if (sc >= width) sc = width - 1;
            drow[c] = srow[sc];
        }
    }
    return out;
}

void Picture::AttachCanvas(Canvas* canvas)
{
    if (!canvas) return;
    if (!pixels || bytesPerPixel != 2) {
        // Detached rather than left alone, so the canvas does not keep an earlier buffer.
        canvas->Attach(nullptr, 0, 0, 0);
        return;
    }
    // The canvas borrows the buffer and must be attached again after a conversion, new allocation
    // or Release.
    canvas->Attach(reinterpret_cast<uint16_t*>(pixels), width, height, width * 2);
}

// Also null for a temporary palette; the bytes belong to the palette.
const uint8_t* Picture::GetPaletteData() const { return palette ? palette->colours : nullptr; }
