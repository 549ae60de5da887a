// Engine textures: loading, masks, overlays and the level chain.
#include "engine3d/texture3d.h"

#include "core/byte_reader.h"
#include "core/load_class.h"
#include "core/strings.h"
#include "engine3d/cpu_info.h"

#include <cstdio>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Loads textures from BMP or .tex files into 32-bit texels, with an optional alpha mask and up to
// two overlays. The constructor chooses between a chain of levels, a single .tex level and a BMP,
// and hands the outcome back as an error code. Set 0 of levels holds the texture itself; sets 1
// and 2 hold the mask or the overlays just long enough to be merged into it. Both formats are read
// in two steps: the header is checked against the file's size, and only then is a buffer allocated
// and the content decoded.
constexpr int NAME_BUFFER = TEXTURE_NAME_SIZE + 16;

// Null and the empty string both count as no name.
int HasName(const char* name) { return name && name[0]; }

// "name" for level < 0, else "name.level"; 0 when it does not fit.
int LevelName(char* out, const char* name, int level)
{
    // snprintf returns the length the full name would have had, so a name that is too long is
    // refused below and never opened in a shortened form.
    int n = level < 0 ? snprintf(out, NAME_BUFFER, "%s", name) : snprintf(out, NAME_BUFFER, "%s.%d", name, level);
    return n > 0 && n < NAME_BUFFER;
}

}  // namespace

void TexSource::Clear()
{
    bitsPerPixel = 0;
    // -1 marks an empty source: the loaders test lastLevel to learn whether a second overlay was
    // read.
    lastLevel = -1;
    palette.clear();
    for (int k = 0; k < TEXTURE_LEVELS; k++) {
        width[k] = height[k] = 0;
        data[k].clear();
        data[k].shrink_to_fit();
    }
}

Texture3D::Texture3D() = default;

Texture3D::Texture3D(LoadClass* files, int* error, const char* requested, const char* secondName,
                     const char* thirdName, int number, int colourKey, int alpha, int overlay, int tryTex,
                     int reserved, int memoryTexture, RenderSettings* settings)
    : alpha(alpha), colourKey(colourKey), reserved(reserved), number(number), settings(settings),
      memoryTexture(memoryTexture), files(files)
{
    // The loaders take the main file's name from this member, so it must be set before they run.
    CopyString(name, requested ? requested : "");
    const int bias = settings ? settings->textureLevelBias : 0;
    const int chain = settings ? settings->mipmapping : 0;
    int result;
    // A chain comes from .tex files alone. Only the single-level load below falls back to BMP when
    // it fails.
    if (tryTex && chain) {
        result = LoadTexChain(bias, secondName, thirdName, alpha, overlay);
    } else if (tryTex) {
        result = LoadTexLevel(bias, secondName, thirdName, alpha, overlay);
        if (result != 0) {
            // The failed attempt may have left texels, a size or the key flag behind, which would
            // otherwise mix with the BMP.
            ForgetLoad();
            result = LoadBmpLevels(bias, secondName, thirdName, alpha, overlay);
        }
    } else {
        // -1 asks for the plain file name; a level of 0 or more would ask for "name.0" and so on.
        result = LoadBmpLevels(-1, secondName, thirdName, alpha, overlay);
    }
    FreeTexSources();
    // The mask and overlay sets are only needed during the load, and a loader that stopped early
    // may have left some filled.
    for (int set = 1; set < TEXTURE_SETS; set++)
        for (int k = 0; k < TEXTURE_LEVELS; k++) FreeLevel(set, k);
    if (error) *error = result;
}

Texture3D::~Texture3D() { FreeLevels(); }

void Texture3D::FreeLevels()
{
    for (int set = 0; set < TEXTURE_SETS; set++)
        for (int k = 0; k < TEXTURE_LEVELS; k++) FreeLevel(set, k);
}

// Resetting the level after the delete lets the loaders, the constructor and the destructor free
// the same slot repeatedly.
void Texture3D::FreeLevel(int set, int level)
{
    TextureLevel& l = levels[set][level];
    delete[] l.pixels;
    l = TextureLevel();
}

void Texture3D::FreeTexSources()
{
    sourceA.Clear();
    sourceB.Clear();
}

// Replaces the base level of a memory texture and returns 0 when there is nothing to copy to or
// from. buffer must hold width x height pixels of 4 bytes; they are taken as they are, with no row
// flip and no key conversion, and smaller levels keep their old content.
int Texture3D::CopyPixels(const uint32_t* buffer)
{
    TextureLevel& l = levels[0][0];
    if (!memoryTexture || !l.pixels || !buffer) return 0;
    memcpy(l.pixels, buffer, size_t(l.width) * size_t(l.height) * 4);
    return 1;
}

// Adds up 4 bytes per texel for the levels in use. A 256 x 256 texture with 9 levels down to 1 x 1
// has 87381 texels and measures 349524 bytes.
int Texture3D::MeasureSize()
{
    int64_t bytes = 0;
    int count = mipmapped ? levelCount : 1;
    for (int k = 0; k < count && k < TEXTURE_LEVELS; k++)
        bytes += int64_t(levels[0][k].width) * levels[0][k].height * 4;
    memorySize = int32_t(bytes);
    return memorySize;
}

// Turns pure green from 249 up into the key and makes any other colour opaque: (0, 250, 0) becomes
// TEXTURE_KEY, (0, 248, 0) becomes 0xFF00F800. Palettes, masks and overlays pass through here too,
// so hasKeyTexels says that a key colour was met, not that the base shows one.
uint32_t Texture3D::KeyGreen(uint32_t red, uint32_t green, uint32_t blue)
{
    if (red == 0 && blue == 0 && green >= 249) {
        hasKeyTexels = 1;
        return TEXTURE_KEY;
    }
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

// Takes the texture's size from its base level, so it has to follow the decoding of that level.
void Texture3D::Record()
{
    width = levels[0][0].width;
    height = levels[0][0].height;
}

void Texture3D::ForgetLoad()
{
    FreeLevels();
    hasKeyTexels = 0;
    mipmapped = 0;
    levelCount = 0;
    width = height = 0;
}

// Puts the lowest byte of each mask texel, its blue, into the base's alpha: base 0xFF102030 under
// mask 0xFF808080 becomes 0x80102030. Key texels are left alone so that they still compare equal
// to TEXTURE_KEY. code is what the caller wants returned when the two levels don't fit together.
int Texture3D::ApplyMask(int d, int code)
{
    TextureLevel& base = levels[0][d];
    const TextureLevel& mask = levels[1][d];
    // The mask is read texel for texel against the base: another size would read past it.
    if (!base.pixels || !mask.pixels || mask.width != base.width || mask.height != base.height) return code;
    size_t n = size_t(base.width) * size_t(base.height);
    for (size_t i = 0; i < n; i++)
        if (base.pixels[i] != TEXTURE_KEY) base.pixels[i] = (mask.pixels[i] & 0xFF) << 24 | (base.pixels[i] & 0x00FFFFFF);
    return 0;
}

// Copies overlay texels that are not the key over the base. The second overlay is optional and
// wins where both cover a texel. The sizes are all compared before the first write, so a refusal
// leaves the base unchanged.
int Texture3D::ApplyOverlays(int d, int code)
{
    TextureLevel& base = levels[0][d];
    const TextureLevel& first = levels[1][d];
    const TextureLevel& second = levels[2][d];
    if (!base.pixels || !first.pixels) return code;
    if (first.width != base.width || first.height != base.height) return code;
    if (second.pixels && (second.width != base.width || second.height != base.height)) return code;
    size_t n = size_t(base.width) * size_t(base.height);
    for (size_t i = 0; i < n; i++) {
        if (first.pixels[i] != TEXTURE_KEY) base.pixels[i] = first.pixels[i];
        if (second.pixels && second.pixels[i] != TEXTURE_KEY) base.pixels[i] = second.pixels[i];
    }
    return 0;
}

// BMP --------------------------------------------------------------------------------------------------

namespace {

// The 14-byte file header and a 40-byte info header, the part that holds every field read below.
constexpr size_t BMP_HEADER = 54;
constexpr uint32_t BMP_MAX_INFO = 124;         // the largest info header (version 5)
constexpr uint32_t BMP_MAX_PIXEL_OFFSET = 1 << 16;

// v & (v - 1) clears the lowest set bit, so only a power of two is left with nothing: 64 & 63 is
// 0, 96 & 95 is 64. The 64-bit parameter keeps a large unsigned side from turning negative.
int IsPowerOfTwo(int64_t v) { return v > 0 && (v & (v - 1)) == 0; }

// The smallest k with 2^k >= v; exact here, because sides are checked to be powers of two first:
// 64 gives 6.
int Log2(int v)
{
    int k = 0;
    while ((1 << k) < v) k++;
    return k;
}

// Where the parts of a BMP lie, as byte offsets from its start. It is complete only when
// ParseBmpHeader returned 0; end is one past the last padded row and so the number of bytes to
// read.
struct BmpLayout {
    int width, height, bits;
    size_t paletteAt;
    int paletteCount;
    size_t pixelsAt, stride, end;
};

// Builds a little-endian value byte by byte, so odd offsets such as 10 and the host's byte order
// don't matter.
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Checks the header against the file's size before anything is allocated: a picture that is no
// BMP of 8 or 24 bits, uncompressed, bottom-up, power-of-two sides, with its palette and rows inside
// the file is refused. Rows are padded to 4 bytes, as every BMP writer stores them.
int ParseBmpHeader(const uint8_t* h, size_t available, size_t fileSize, int maxW, int maxH, BmpLayout* out)
{
    // available counts the bytes at h, fileSize those of the whole file: ReadBmp passes only the
    // first 54 bytes at this point.
    if (available < BMP_HEADER || fileSize < BMP_HEADER || h[0] != 'B' || h[1] != 'M') return TEXTURE_ERROR_BMP;
    uint32_t pixelsAt = Get32(h + 10), infoSize = Get32(h + 14);
    // Signed, so that a negative height, which BMP uses for rows stored top-down, fails the test
    // for ht < 1.
    int32_t w = int32_t(Get32(h + 18)), ht = int32_t(Get32(h + 22));
    int bits = h[28] | h[29] << 8;
    uint32_t compression = Get32(h + 30), used = Get32(h + 46);
    if ((bits != 8 && bits != 24) || compression != 0) return TEXTURE_ERROR_BMP;
    if (infoSize < 40 || infoSize > BMP_MAX_INFO || w < 1 || ht < 1) return TEXTURE_ERROR_BMP;
    // This has its own code because it is no damage: ReadBmpFitting answers it by trying the next
    // smaller file.
    if (w > maxW || ht > maxH) return Texture3D::TEXTURE_TOO_LARGE;
    if (!IsPowerOfTwo(w) || !IsPowerOfTwo(ht)) return TEXTURE_ERROR_BMP;
    out->width = w;
    out->height = ht;
    out->bits = bits;
    out->paletteAt = 14 + infoSize;
    if (used > 256) return TEXTURE_ERROR_BMP;
    // In an 8-bit file a count of 0 means the full 256 entries.
    out->paletteCount = bits == 8 ? (used ? int(used) : 256) : 0;
    // The pixels must start after the palette. The upper limit also keeps the sums below small.
    if (pixelsAt > BMP_MAX_PIXEL_OFFSET || pixelsAt < out->paletteAt + 4 * size_t(out->paletteCount))
        return TEXTURE_ERROR_BMP;
    out->pixelsAt = pixelsAt;
    // Rounds up to a multiple of 4: a 24-bit row of 2 pixels takes 6 bytes and is stored in 8.
    out->stride = (size_t(w) * size_t(bits / 8) + 3) & ~size_t(3);
    out->end = out->pixelsAt + out->stride * size_t(ht);
    return out->end <= fileSize ? 0 : TEXTURE_ERROR_BMP;
}

}  // namespace

// Checks the header itself, so data may be any buffer of size bytes. The level is freed only after
// the check, which means a refused picture leaves the old one in place.
int Texture3D::DecodeBmp(const uint8_t* data, size_t size, int set, int level)
{
    BmpLayout b;
    int r = ParseBmpHeader(data, size, size, maxWidth, maxHeight, &b);
    if (r != 0) return r;
    FreeLevel(set, level);
    TextureLevel& l = levels[set][level];
    l.pixels = new uint32_t[size_t(b.width) * size_t(b.height)];
    l.width = b.width;
    l.height = b.height;
    l.log2Width = Log2(b.width);
    uint32_t palette[256];
    // A palette may have fewer than 256 entries, yet a pixel can hold any index; the rest reads as
    // opaque black.
    for (int i = 0; i < 256; i++) palette[i] = 0xFF000000u;
    for (int i = 0; i < b.paletteCount; i++) {
        const uint8_t* p = data + b.paletteAt + 4 * size_t(i);
        // Palette entries are stored as blue, green, red and an unused byte.
        palette[i] = KeyGreen(p[2], p[1], p[0]);
    }
    for (int r = 0; r < b.height; r++) {
        const uint8_t* src = data + b.pixelsAt + size_t(r) * b.stride;
        // The file starts with the bottom row, the texture with the top one: at height 4, file row
        // 0 goes to row 3.
        uint32_t* dst = l.pixels + size_t(b.height - 1 - r) * size_t(b.width);
        for (int x = 0; x < b.width; x++)
            dst[x] = b.bits == 8 ? palette[src[x]] : KeyGreen(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
    }
    return 0;
}

int Texture3D::ReadBmp(const char* file, int set, int level)
{
    FileHandle* handle = files ? files->Open(file, 0) : nullptr;
    if (!handle) return TEXTURE_ERROR_OPEN;
    int fileSize = files->GetSize(handle);
    uint8_t header[BMP_HEADER];
    int got = files->Read(header, int(BMP_HEADER), handle);
    BmpLayout b;
    // A failed read or size query counts as 0 bytes, which the header check refuses.
    int r = ParseBmpHeader(header, size_t(got > 0 ? got : 0), size_t(fileSize > 0 ? fileSize : 0), maxWidth,
                           maxHeight, &b);
    if (r == 0) {
        std::vector<uint8_t> bytes(b.end);
        // The header bytes were consumed above, and DecodeBmp expects the file from its start.
        files->Seek(0, handle, 0);
        r = files->Read(bytes.data(), int(b.end), handle) == int(b.end) ? DecodeBmp(bytes.data(), b.end, set, level)
                                                                        : TEXTURE_ERROR_BMP;
    }
    files->Close(handle);
    return r;
}

// Reads file, and file2 if given, at the first level number where both fit the size limits. The
// number goes back through level so that a mask or overlay starts at the number the base ended
// with: if "name.0" is too large and "name.1" fits, the mask is looked for as ".1" next. The
// search ends at the latest when a numbered file can't be opened. The texels land in level 0 of
// their set, whatever the number.
int Texture3D::ReadBmpFitting(const char* file, const char* file2, int set, int* level)
{
    char a[NAME_BUFFER], b[NAME_BUFFER];
    for (;;) {
        if (!LevelName(a, file, *level) || (file2 && !LevelName(b, file2, *level))) return TEXTURE_ERROR_OPEN;
        int r = ReadBmp(a, set, 0);
        int r2 = r == 0 && file2 ? ReadBmp(b, 2, 0) : 0;
        if (r == TEXTURE_TOO_LARGE || r2 == TEXTURE_TOO_LARGE) {
            // Both go, even if only one was too large, because the pair has to come from the same
            // number.
            FreeLevel(set, 0);
            FreeLevel(2, 0);
            // Only the numbered files have a smaller level to fall back on.
            if (*level < 0) return TEXTURE_ERROR_BMP;
            ++*level;
            continue;
        }
        return r != 0 ? r : r2;
    }
}

// Loads one level from BMP files and merges the mask or overlays into it. When both flags are set,
// second is used first as the mask and then again as the first overlay. Set 1 is freed after each
// use, on failure as well.
int Texture3D::LoadBmpLevels(int first, const char* second, const char* third, int withAlpha, int withOverlay)
{
    int level = first;
    int r = ReadBmpFitting(name, nullptr, 0, &level);
    if (r != 0) return r;
    Record();
    levelCount = 1;
    if (withAlpha) {
        if (!HasName(second)) return TEXTURE_ERROR_OPEN;
        r = ReadBmpFitting(second, nullptr, 1, &level);
        if (r == 0) r = ApplyMask(0, TEXTURE_ERROR_BMP);
        FreeLevel(1, 0);
        if (r != 0) return r;
    }
    if (withOverlay) {
        if (!HasName(second)) return TEXTURE_ERROR_OPEN;
        r = ReadBmpFitting(second, HasName(third) ? third : nullptr, 1, &level);
        if (r == 0) r = ApplyOverlays(0, TEXTURE_ERROR_BMP);
        FreeLevel(1, 0);
        FreeLevel(2, 0);
        if (r != 0) return r;
    }
    return 0;
}

// .tex -------------------------------------------------------------------------------------------------

namespace {

// Depth, palette and two sides: 780 bytes for an 8-bit file. A 24-bit header is 12 bytes, so the
// same read then takes in pixel bytes too, which the parser ignores.
constexpr size_t TEX_HEADER_MAX = 4 + 768 + 8;

// The level sizes and the bytes the file needs for them, from its header alone.
int ParseTexHeader(const uint8_t* data, size_t size, TexSource* out, size_t* levelsAt, size_t* total)
{
    ByteReader r(data, size);
    uint32_t bits = r.U32();
    if (!r.Ok() || (bits != 8 && bits != 24)) return TEXTURE_ERROR_TEX;
    if (bits == 8) r.Skip(768);
    uint32_t w = r.U32(), h = r.U32();
    // The limit on the sides also bounds the loop below, which fills arrays of TEXTURE_LEVELS
    // entries without a check of its own; the two constants have to be kept in step.
    if (!r.Ok() || !IsPowerOfTwo(w) || !IsPowerOfTwo(h) || w > uint32_t(TEX_MAX_SIDE) || h > uint32_t(TEX_MAX_SIDE))
        return TEXTURE_ERROR_TEX;
    out->bitsPerPixel = int32_t(bits);
    *levelsAt = r.Pos();
    size_t bytes = *levelsAt;
    // A side that reaches 1 stays there while the other goes on halving. An 8-bit 8 x 2 texture
    // has the levels 8 x 2, 4 x 1, 2 x 1 and 1 x 1, so lastLevel is 3 and 780 + 23 = 803 bytes are
    // needed.
    for (int k = 0;; k++) {
        out->width[k] = int32_t(w);
        out->height[k] = int32_t(h);
        bytes += size_t(w) * h * (bits / 8);
        out->lastLevel = k;
        if (w == 1 && h == 1) break;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    *total = bytes;
    return 0;
}

}  // namespace

int Texture3D::DecodeTex(const uint8_t* data, size_t size, TexSource* source)
{
    source->Clear();
    size_t levelsAt = 0, total = 0;
    // Everything is built in s and moved over at the end, so a refused file leaves source empty
    // and not half filled.
    TexSource s;
    if (ParseTexHeader(data, size, &s, &levelsAt, &total) != 0 || total > size) return TEXTURE_ERROR_TEX;
    if (s.bitsPerPixel == 8) s.palette.assign(data + 4, data + 4 + 768);
    size_t at = levelsAt;
    for (int k = 0; k <= s.lastLevel; k++) {
        size_t n = size_t(s.width[k]) * size_t(s.height[k]) * size_t(s.bitsPerPixel / 8);
        // These slices stay inside data because total, their sum with the header, was compared
        // with size.
        s.data[k].assign(data + at, data + at + n);
        at += n;
    }
    *source = std::move(s);
    return 0;
}

int Texture3D::ReadTex(const char* file, TexSource* source)
{
    // Comes before any return, so a file that can't be opened leaves an empty source instead of an
    // earlier one.
    source->Clear();
    char path[NAME_BUFFER];
    int n = snprintf(path, sizeof path, "%s.tex", file ? file : "");
    if (!HasName(file) || n <= 0 || n >= int(sizeof path)) return TEXTURE_ERROR_OPEN;
    FileHandle* handle = files ? files->Open(path, 0) : nullptr;
    if (!handle) return TEXTURE_ERROR_OPEN;
    int fileSize = files->GetSize(handle);
    uint8_t header[TEX_HEADER_MAX];
    int got = files->Read(header, int(sizeof header), handle);
    TexSource sizes;
    size_t levelsAt = 0, total = 0;
    int r = ParseTexHeader(header, size_t(got > 0 ? got : 0), &sizes, &levelsAt, &total);
    // Keeps a short file from causing a large allocation. It also makes total fit an int for the
    // read, since fileSize is one.
    if (r == 0 && (fileSize < 0 || total > size_t(fileSize))) r = TEXTURE_ERROR_TEX;
    if (r == 0) {
        std::vector<uint8_t> bytes(total);
        files->Seek(0, handle, 0);
        r = files->Read(bytes.data(), int(total), handle) == int(total) ? DecodeTex(bytes.data(), total, source)
                                                                        : TEXTURE_ERROR_TEX;
    }
    files->Close(handle);
    return r;
}

// Decodes level s of a source into level d of a set; set 2 reads sourceB, the others sourceA. An s
// outside the source's levels is refused here, and the callers rely on that. The old level is
// freed only after every check has passed.
int Texture3D::ConvertTexLevel(int set, int d, int s)
{
    const TexSource& src = set == 2 ? sourceB : sourceA;
    if (s < 0 || s > src.lastLevel || s >= TEXTURE_LEVELS) return TEXTURE_ERROR_TEX;
    int w = src.width[s], h = src.height[s];
    int bytes = src.bitsPerPixel / 8;
    if (int64_t(w) * h == 0 || (bytes != 1 && bytes != 3)) return TEXTURE_ERROR_TEX;
    if (src.data[s].size() != size_t(w) * size_t(h) * size_t(bytes)) return TEXTURE_ERROR_TEX;
    if (bytes == 1 && src.palette.size() != 768) return TEXTURE_ERROR_TEX;
    uint32_t palette[256];
    // The palette is stored red first, whereas 24-bit texels below are stored blue first.
    if (bytes == 1)
        for (int i = 0; i < 256; i++) palette[i] = KeyGreen(src.palette[3 * i], src.palette[3 * i + 1], src.palette[3 * i + 2]);
    FreeLevel(set, d);
    TextureLevel& l = levels[set][d];
    l.pixels = new uint32_t[size_t(w) * size_t(h)];
    l.width = w;
    l.height = h;
    l.log2Width = Log2(w);
    for (int r = 0; r < h; r++) {
        // Rows are packed without padding, unlike those of a BMP, and the bottom row comes first
        // here too.
        const uint8_t* row = src.data[s].data() + size_t(r) * size_t(w) * size_t(bytes);
        uint32_t* dst = l.pixels + size_t(h - 1 - r) * size_t(w);
        for (int x = 0; x < w; x++)
            dst[x] = bytes == 1 ? palette[row[x]] : KeyGreen(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return 0;
}

// Takes the first level from first on that fits the limits. If TooLarge turns down 1024 and 512, a
// 1024 x 1024 source ends at s = 2, its 256 x 256 level. s then carries over to the mask and the
// overlays so that their sizes can match the base.
int Texture3D::LoadTexLevel(int first, const char* second, const char* third, int withAlpha, int withOverlay)
{
    int r = ReadTex(name, &sourceA);
    if (r != 0) return r;
    // Sizes are checked before a level is converted.
    int s = first;
    while (s >= 0 && s <= sourceA.lastLevel && TooLarge(sourceA.width[s], sourceA.height[s])) s++;
    // s may have run past the last level if none fits; the conversion then reports
    // TEXTURE_ERROR_TEX.
    r = ConvertTexLevel(0, 0, s);
    // The mask and the overlays are read into the same sources.
    FreeTexSources();
    if (r != 0) return r;
    Record();
    levelCount = 1;
    if (withAlpha) {
        r = ReadTex(second, &sourceA);
        while (r == 0 && s >= 0 && s <= sourceA.lastLevel && TooLarge(sourceA.width[s], sourceA.height[s])) s++;
        if (r == 0) r = ConvertTexLevel(1, 0, s);
        if (r == 0) r = ApplyMask(0, TEXTURE_ERROR_TEX);
        FreeLevel(1, 0);
        FreeTexSources();
        if (r != 0) return r;
    }
    if (withOverlay) {
        r = ReadTex(second, &sourceA);
        // The second overlay may be left out, but once named it has to load, or the whole load
        // fails.
        if (r == 0 && HasName(third)) r = ReadTex(third, &sourceB);
        // sourceB may have fewer levels than sourceA, so its size is looked up only where level k
        // exists.
        auto tooLarge = [&](int k) {
            return TooLarge(sourceA.width[k], sourceA.height[k]) ||
                   (sourceB.lastLevel >= k && TooLarge(sourceB.width[k], sourceB.height[k]));
        };
        while (r == 0 && s >= 0 && s <= sourceA.lastLevel && tooLarge(s)) s++;
        if (r == 0) r = ConvertTexLevel(1, 0, s);
        // sourceB was cleared before, so a lastLevel of -1 means that no second overlay was read.
        if (r == 0 && sourceB.lastLevel >= 0) r = ConvertTexLevel(2, 0, s);
        if (r == 0) r = ApplyOverlays(0, TEXTURE_ERROR_TEX);
        FreeLevel(1, 0);
        FreeLevel(2, 0);
        FreeTexSources();
        if (r != 0) return r;
    }
    return 0;
}

// Keeps every level from first on that fits the limits and packs them from level 0 up. The mask
// and the overlays are then applied level by level, from the same source levels as the base.
int Texture3D::LoadTexChain(int first, const char* second, const char* third, int withAlpha, int withOverlay)
{
    int r = ReadTex(name, &sourceA);
    if (r != 0) return r;
    // Maps a kept level to its source level: with first = 1 and no level too large, kept level 0
    // comes from source level 1.
    int sourceLevel[TEXTURE_LEVELS];
    int kept = 0;
    for (int s = 0; s <= 10 && s <= sourceA.lastLevel; s++) {
        if (s < first || TooLarge(sourceA.width[s], sourceA.height[s])) continue;
        r = ConvertTexLevel(0, kept, s);
        if (r != 0) break;
        sourceLevel[kept++] = s;
        // The chain ends at the first level with a side of 1, so an 8 x 2 source gives 8 x 2 and 4
        // x 1 and drops the two smaller levels.
        if (sourceA.width[s] == 1 || sourceA.height[s] == 1) break;
    }
    FreeTexSources();
    mipmapped = 1;
    levelCount = kept;
    Record();
    if (r != 0) return r;
    if (withAlpha) {
        r = ReadTex(second, &sourceA);
        for (int k = 0; k < kept && r == 0; k++) {
            r = ConvertTexLevel(1, k, sourceLevel[k]);
            if (r == 0) r = ApplyMask(k, TEXTURE_ERROR_TEX);
            // Freed inside the loop, so that only one mask level is held at a time.
            FreeLevel(1, k);
        }
        FreeTexSources();
        if (r != 0) return r;
    }
    if (withOverlay) {
        r = ReadTex(second, &sourceA);
        if (r == 0 && HasName(third)) r = ReadTex(third, &sourceB);
        for (int k = 0; k < kept && r == 0; k++) {
            r = ConvertTexLevel(1, k, sourceLevel[k]);
            if (r == 0 && sourceB.lastLevel >= 0) r = ConvertTexLevel(2, k, sourceLevel[k]);
            if (r == 0) r = ApplyOverlays(k, TEXTURE_ERROR_TEX);
            // Done even when the merge failed, as the loop ends right after it.
            FreeLevel(1, k);
            FreeLevel(2, k);
        }
        FreeTexSources();
        if (r != 0) return r;
    }
    return 0;
}
