// Sprite: the .spr reader and writer, pixel conversion, drawing, clearing and the eight orientations.
#include "gfx/sprite.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/fatal_error.h"
#include "core/load_class.h"
#include "gfx/canvas.h"
#include "gfx/fill_pixels.h"
#include "gfx/palette.h"
#include "gfx/palette_database.h"
#include "platform/file.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/safeguards.h"

namespace {

// Internal to this code: Load and the file constructor turn it into SPRITE_ERROR_SIZE before a
// caller sees it.
constexpr int NEED_DATABASE = -1;  // database indices without a database: its own fatal text
// These two flags share the depth byte: 0x83 means 8 bits with three palettes, 0x48 means 8 bits
// with a database index.
constexpr uint8_t SEVERAL_PALETTES = 0x80;
constexpr uint8_t DATABASE_INDEX = 0x40;
constexpr int DATABASE_INDEX_BYTES = 4;

struct SpriteHeader {
    uint32_t dataSize = 0;
    ImageDescriptor descriptor;
    int paletteCount = 1;
    bool databaseIndexed = false;
    // 64 bits wide, so that a data size near the 32-bit limit plus the palettes cannot wrap below
    // the limit check.
    uint64_t readSize = 0;  // data and palettes
};

// The 33 header bytes; 0 or an error code. The several-palettes bit is tested first: 0x80 + 64 and more
// palettes carry the database bit as part of their count.
int ParseHeader(const uint8_t* bytes, size_t size, PaletteDatabase* database, SpriteHeader* h)
{
    ByteReader r(bytes, size);
    h->dataSize = r.U32();
    r.U8();  // the format byte repeats descriptor byte 1 as written
    if (!h->descriptor.Read(r) || !r.Ok()) return SPRITE_ERROR_SIZE;
    ImageDescriptor& d = h->descriptor;
    // The count is what exceeds 0x80, so 0x80 itself would mean no palette and is refused.
    if (d.bitsPerPixel >= SEVERAL_PALETTES) {
        h->paletteCount = d.bitsPerPixel - SEVERAL_PALETTES;
        d.bitsPerPixel = 8;
        if (h->paletteCount < 1) return SPRITE_ERROR_SIZE;
    } else if (d.bitsPerPixel & DATABASE_INDEX) {
        h->databaseIndexed = true;
        // With the flag removed, 0x48 is an ordinary depth of 8 for the check below and for the
        // rest of the class.
        d.bitsPerPixel = uint8_t(d.bitsPerPixel & ~DATABASE_INDEX);
        if (!database) return NEED_DATABASE;
    }
    if (d.bitsPerPixel != 8 && d.bitsPerPixel != 15 && d.bitsPerPixel != 16) return SPRITE_ERROR_SIZE;
    // Set only after the checks above, so a header refused earlier reports a size of 0.
    h->readSize = h->dataSize;
    // The two flag branches exclude each other, so a database-indexed sprite has one palette and
    // adds 4 bytes here; the others add PALETTE_BYTES for each palette.
    if (d.bitsPerPixel == 8)
        h->readSize += uint64_t(h->paletteCount) * (h->databaseIndexed ? DATABASE_INDEX_BYTES : PALETTE_BYTES);
    if (h->readSize > SPRITE_MAX_READ) return SPRITE_ERROR_SIZE;
    return 0;
}

// Stops the program for a failed load without an error pointer.
[[noreturn]] void LoadFailed(int code, const char* name, uint64_t size)
{
    switch (code) {
    // The literal is split after \xF6 because the hex escape would otherwise take in the following
    // f's as further digits.
    case SPRITE_ERROR_OPEN: FatalError("Sprite::Sprite: File %s kann nicht ge\xF6" "ffnet werden !", name ? name : "");
    case SPRITE_ERROR_MEMORY: FatalError("Cant load sprite: Insufficient memory (length:%d)", int(size));
    case NEED_DATABASE: FatalError("Sprite::Sprite : Need database file to load this sprite");
    default: FatalError("Error reading sprite (found len:%d)", int(size));
    }
}

// Here and below, i counts entries, not bytes. Values are put together bytewise, low byte first,
// so alignment and the host's byte order do not matter.
uint16_t Get16(const uint8_t* p, size_t i) { return uint16_t(p[2 * i] | (p[2 * i + 1] << 8)); }
void Put16(uint8_t* p, size_t i, uint16_t v)
{
    p[2 * i] = uint8_t(v);
    p[2 * i + 1] = uint8_t(v >> 8);
}
uint32_t Get32(const uint8_t* p, size_t i)
{
    // Each byte is widened before its shift: a top byte of 0x80 or more, shifted as an int, would
    // reach the sign bit.
    return uint32_t(p[4 * i]) | uint32_t(p[4 * i + 1]) << 8 | uint32_t(p[4 * i + 2]) << 16 | uint32_t(p[4 * i + 3]) << 24;
}

// Red and green move down one bit and the mask drops green's lowest bit: 0xFFFF becomes 0x7FFF and
// 0x07E0 becomes 0x03E0. The dropped bit is lost.
uint16_t To555(uint32_t p) { return uint16_t(((p >> 1) & 0x7FE0) | (p & 0x1F)); }

// Whether every row of an entry-walked layout is there, each covering exactly the row's width, and
// alpha codes stay within the 16 levels: the blitter and the hit test then never leave the buffer.
bool EntriesFit(const ImageDescriptor& d, const uint8_t* data, size_t size, int width, int rows)
{
    const bool alpha = d.Layout() == ImageLayout::Alpha;
    const size_t entry = alpha ? (d.IsWide() ? 4 : 2) : (d.IsWide() ? 2 : 1);
    // Whole entries only; bytes left over at the end are ignored.
    const size_t count = size / entry;
    // Cut to the entry's width, since a wider key could never equal an entry.
    const uint32_t key = d.IsWide() ? (d.colourKey & 0xFFFF) : (d.colourKey & 0xFF);
    // Not reset per row: the format has no row table, so a row starts where the one before it
    // ended.
    size_t at = 0;
    for (int r = 0; r < rows; r++) {
        int x = 0;
        while (x < width) {
            if (at >= count) return false;
            // A run of -1 stands for a single pixel. A run of 0 is accepted and does not move x,
            // but it uses up an entry, so the walk still ends at count.
            int run = -1, code = 0;
            if (alpha && entry == 4) {
                uint32_t e = Get32(data, at++);
                // Low half zero marks a run with its length in the upper half: 0x00050000 skips
                // five pixels.
                if ((e & 0xFFFF) == 0) run = int(e >> 16);
                code = int((e >> 8) & 0xFF);
            } else if (alpha) {
                uint16_t e = Get16(data, at++);
                // The narrow form of the same rule: 0x0300 skips three pixels.
                if ((e & 0xFF) == 0) run = e >> 8;
                code = e & 0xFF;
            } else {
                uint32_t e = entry == 2 ? Get16(data, at++) : data[at++];
                if (e == key) {
                    // A key must be followed by its run count, so a key as the last entry is
                    // refused.
                    if (at >= count) return false;
                    run = int(entry == 2 ? Get16(data, at++) : data[at++]);
                }
            }
            if (code > 63) return false;
            if (run < 0) {
                x++;
            } else {
                // A run may reach the row's edge but not pass it: at x 7 of width 10, a run of 3
                // is accepted and 4 is refused.
                if (run > width - x) return false;
                x += run;
            }
        }
    }
    return true;
}

// 8-bit alpha data that hold exactly one entry per pixel (pixels and runs of one): only these can be
// read as a grid of cells and turned.
bool OneCellPerPixel(const ImageDescriptor& d, const uint8_t* data, size_t size)
{
    const size_t cells = size_t(d.pitch) * size_t(d.height);
    if (cells * 2 > size) return false;
    for (size_t i = 0; i < cells; i++) {
        uint16_t e = Get16(data, i);
        // A longer run stands for several pixels in one entry, which would shift the cells after
        // it. A run of one still fills exactly one cell.
        if ((e & 0xFF) == 0 && (e >> 8) != 1) return false;
    }
    return true;
}

}  // namespace

Sprite::Sprite(int width, int height, uint32_t colourKey, int bitsPerPixel, uint8_t flags)
{
    // The pointers must be null before anything else, since the size check below may leave data
    // unallocated.
    MakeEmpty();
    SetDescriptor(width, height, colourKey, bitsPerPixel, flags, 0, 0);
    descriptor.flags = flags;
    paletteCount = 1;
    // An odd width adds one pixel to the whole image, not to each row: 5 by 3 at 8 bits takes 16
    // bytes. The 64-bit product keeps large sizes from overflowing before the range check.
    const int64_t size = (int64_t(width) * height + (width & 1)) * (bitsPerPixel / 8);
    if (size >= 1 && size <= SPRITE_MAX_READ) {
        // The parentheses zero the pixels. If the size is out of range or the allocation fails,
        // data stays null, CheckData leaves dataFits false and Draw does nothing.
        data = new (std::nothrow) uint8_t[size_t(size)]();
        if (data) descriptor.dataSize = uint32_t(size);
    }
    CheckData();
}

// With files the sprite is read through that loader, otherwise name is read as a plain file; both
// ways end in Decode. Failure is reported through error, or stops the program when error is null.
Sprite::Sprite(Canvas* canvas, LoadClass* files, const char* name, int* error, PaletteDatabase* database,
               int temporaryPalettes)
{
    MakeEmpty();
    if (error) *error = 0;
    std::vector<uint8_t> bytes;
    // Stays in force when the name is null or empty or the file cannot be opened or read, so these
    // need no branches of their own.
    int code = SPRITE_ERROR_OPEN;
    uint64_t size = 0;
    if (name && name[0]) {
        if (files) {
            if (FileHandle* h = files->Open(name, 0)) {
                // Header first: a size that the file cannot hold is refused before anything is allocated.
                uint8_t head[SPRITE_FILE_HEADER];
                SpriteHeader header;
                const int64_t fileSize = files->GetSize(h);
                code = files->Read(head, SPRITE_FILE_HEADER, h) == SPRITE_FILE_HEADER
                           ? ParseHeader(head, sizeof head, database, &header)
                           : SPRITE_ERROR_SIZE;
                size = header.readSize;
                if (code == 0 && uint64_t(fileSize - SPRITE_FILE_HEADER) < size) code = SPRITE_ERROR_SIZE;
                if (code == 0) {
                    // Room for the header too, because Decode parses the complete file image from
                    // its first byte again.
                    uint8_t* buffer = new (std::nothrow) uint8_t[size_t(size) + SPRITE_FILE_HEADER];
                    if (!buffer) {
                        code = SPRITE_ERROR_MEMORY;
                    } else {
                        memcpy(buffer, head, SPRITE_FILE_HEADER);
                        if (uint64_t(files->Read(buffer + SPRITE_FILE_HEADER, int(size), h)) == size)
                            code = Decode(canvas, buffer, size_t(size) + SPRITE_FILE_HEADER, database, temporaryPalettes);
                        else
                            code = SPRITE_ERROR_SIZE;
                        // Decode has copied what it keeps, so the buffer can go whether it
                        // succeeded or not.
                        delete[] buffer;
                    }
                }
                files->Close(h);
            }
        } else if (platform::ReadWholeFile(name, &bytes, int64_t(SPRITE_FILE_HEADER) + SPRITE_MAX_READ)) {
            code = Decode(canvas, bytes.data(), bytes.size(), database, temporaryPalettes);
            SpriteHeader header;
            // Parsed again just for the size in LoadFailed's message; Decode's own header is local
            // to it.
            ParseHeader(bytes.data(), bytes.size(), database, &header);
            size = header.readSize;
        }
    }
    if (code == 0) return;
    // LoadFailed does not return, so the assignment below is reached only with a valid pointer.
    if (!error) LoadFailed(code, name, size);
    *error = code == NEED_DATABASE ? SPRITE_ERROR_SIZE : code;
}

Sprite::~Sprite() { FreeAll(); }

// Frees nothing: it is for a new object or for one whose buffers FreeAll has just released. The
// descriptor is left alone.
void Sprite::MakeEmpty()
{
    palette = nullptr;
    palettes = nullptr;
    colourTable = nullptr;
    data = nullptr;
    turned = nullptr;
    paletteCount = 0;
    // Lies outside 0 to 7, so the first SetOrientation with a value in that range is not taken for
    // a repeat.
    orientation = 0xFF;
    axesSwapped = 0;
    dataFits = false;
}

// Palettes with a database index belong to the database and are left alone; the others are the
// sprite's own. When palettes exists, palette is an alias of its first element, hence the else:
// freeing both would delete it twice.
void Sprite::FreeAll()
{
    if (palettes) {
        for (int i = 0; i < paletteCount; i++)
            if (palettes[i] && palettes[i]->databaseIndex == NOT_IN_DATABASE) delete palettes[i];
        delete[] palettes;
    } else if (palette && palette->databaseIndex == NOT_IN_DATABASE) {
        delete palette;
    }
    delete[] data;
    delete[] turned;
    // Must come last, since it clears the pointers and the count the loops above depend on.
    MakeEmpty();
}

int Sprite::Load(Canvas* canvas, const uint8_t* bytes, size_t size, PaletteDatabase* database, int temporaryPalettes)
{
    const int code = Decode(canvas, bytes, size, database, temporaryPalettes);
    return code == NEED_DATABASE ? SPRITE_ERROR_SIZE : code;
}

int Sprite::Decode(Canvas* canvas, const uint8_t* bytes, size_t size, PaletteDatabase* database, int temporaryPalettes)
{
    // The old contents go before the new header is checked, so a failed load leaves an empty
    // sprite, not the former picture.
    FreeAll();
    descriptor = ImageDescriptor();
    SpriteHeader h;
    int code = ParseHeader(bytes, size, database, &h);
    if (code) return code;
    // A file shorter than its header claims is refused.
    if (size - SPRITE_FILE_HEADER < h.readSize) return SPRITE_ERROR_SIZE;
    // At least one byte, so that an image without data still has a non-null pointer; null means no
    // data throughout the class.
    uint8_t* buffer = new (std::nothrow) uint8_t[h.dataSize ? h.dataSize : 1];
    if (!buffer) return SPRITE_ERROR_MEMORY;
    const uint8_t* payload = bytes + SPRITE_FILE_HEADER;
    memcpy(buffer, payload, h.dataSize);
    descriptor = h.descriptor;
    descriptor.dataSize = h.dataSize;
    data = buffer;
    // Fits in a byte, as ParseHeader yields at most 127. FreeAll needs it to walk the array made
    // below.
    paletteCount = uint8_t(h.paletteCount);

    if (descriptor.bitsPerPixel == 8) {
        const bool alpha = descriptor.Layout() == ImageLayout::Alpha;
        // Alpha data expect 5-5-5 palettes: the blitter converts while it blends.
        const int mode = canvas && canvas->is565 && !alpha ? 1 : 0;
        // The palettes, or the database index, follow the pixel data directly.
        const uint8_t* tables = payload + h.dataSize;
        // With one palette the array stays null; FreeAll, Save and SetPalette take that to mean
        // that palette stands alone.
        if (h.paletteCount > 1) palettes = new Palette*[h.paletteCount]();
        for (int i = 0; i < h.paletteCount; i++) {
            Palette* p = nullptr;
            if (h.databaseIndexed) {
                // This palette stays the database's property, and FreeAll recognises it by its
                // index.
                p = database->Get(int(Get32(tables, size_t(i))));
                if (!p) {
                    FreeAll();
                    descriptor = ImageDescriptor();
                    return SPRITE_ERROR_SIZE;
                }
            } else {
                p = new Palette(mode, tables + size_t(i) * PALETTE_BYTES, temporaryPalettes);
            }
            if (palettes) palettes[i] = p;
            if (i == 0) palette = p;
        }
        // Drawing uses the first palette's colours, however many were loaded.
        colourTable = palette->pixels;
    } else if (descriptor.Layout() != ImageLayout::Alpha) {
        ConvertTo565(canvas);
    }
    CheckData();
    // Checked last, after any conversion, so a sprite that loads successfully has data that fit
    // its descriptor.
    if (!dataFits) {
        FreeAll();
        descriptor = ImageDescriptor();
        return SPRITE_ERROR_SIZE;
    }
    return 0;
}

// Sets dataFits, on which Draw and SetOrientation rely. Call it after any change to the data,
// their size, the descriptor or the colour key.
void Sprite::CheckData()
{
    const ImageDescriptor& d = descriptor;
    dataFits = false;
    if (!data || d.pitch < 0 || d.height < 0) return;
    const int width = d.WidthInPixels();
    // An image without area reads no pixels, so any amount of data is enough for it.
    if (width == 0 || d.height == 0) {
        dataFits = true;
        return;
    }
    // These layouts have a fixed size, so a product is enough: pitch 10 and height 4 need 40
    // bytes. The run and alpha layouts vary in length and have to be walked entry by entry.
    if (d.Layout() == ImageLayout::Plain || d.Layout() == ImageLayout::ColorKey)
        dataFits = uint64_t(d.pitch) * uint64_t(d.height) <= d.dataSize;
    else
        dataFits = EntriesFit(d, data, d.dataSize, width, d.height);
}

// Meant for data still in 5-5-5: nothing records that a conversion took place, so a second call
// would shift the colours again.
void Sprite::ConvertTo565(Canvas* canvas)
{
    if (!canvas || !canvas->is565 || !data || !descriptor.IsWide()) return;
    if (descriptor.Layout() == ImageLayout::Alpha) return;  // alpha entries stay 5-5-5
    const size_t count = descriptor.dataSize / 2;
    if (descriptor.Layout() == ImageLayout::KeyRuns) {
        const uint16_t key = uint16_t(descriptor.colourKey);
        for (size_t i = 0; i < count; i++) {
            const uint16_t v = Get16(data, i);
            Put16(data, i, Pixel555To565(v));
            // v still holds the value before conversion, so it is compared with the unconverted
            // key.
            if (v == key) i++;  // the run count after a key stays as it is
        }
    } else {
        // The buffer comes from new[], so it is aligned for 16-bit access.
        canvas->Convert555To565(reinterpret_cast<uint16_t*>(data), int(count));
    }
    // Only after the loop, which needs the old key to find the runs.
    descriptor.colourKey = Pixel555To565(uint16_t(descriptor.colourKey));
    CheckData();
}

// Undoes the 5-6-5 conversion on the way out, working on copies so that the sprite itself does not
// change. The file image is built in memory and written by one call at the end, so a fatal palette
// error writes nothing. Returns 1 when all bytes were written, else 0.
int Sprite::Save(Canvas* canvas, FILE* file, PaletteDatabase* database)
{
    if (!file || !data) return 0;
    ImageDescriptor d = descriptor;
    const bool is565 = canvas && canvas->is565;
    const bool alpha = d.Layout() == ImageLayout::Alpha;
    const bool eight = d.bitsPerPixel == 8;
    bool writeIndex = false;
    if (eight) {
        if (!palette) return 0;
        if (paletteCount > 1 && palettes) {
            // Three palettes give 0x83, which ParseHeader splits again. Several palettes take
            // precedence over a database and are written out in full.
            d.bitsPerPixel = uint8_t(SEVERAL_PALETTES | paletteCount);
            for (int i = 0; i < paletteCount; i++)
                if (!palettes[i] || !palettes[i]->colours) FatalError("Unable to save simple palette");
        } else if (database) {
            // Gives 0x48; a 4-byte index then replaces the colours in the file.
            d.bitsPerPixel = DATABASE_INDEX | 8;
            writeIndex = true;
        } else if (!palette->colours) {
            FatalError("Unable to save simple palette");
        }
    } else if (is565 && !alpha) {
        // Keys of alpha sprites were never converted, so they are written as they are.
        d.colourKey = To555(d.colourKey);
    }

    ByteWriter w;
    // The order ParseHeader expects: data size, depth byte, then the descriptor.
    w.U32(d.dataSize);
    w.U8(d.bitsPerPixel);
    d.Write(w);
    // Marks where the pixels start in the writer, so that the conversion below changes the written
    // copy and not data.
    const size_t at = w.Size();
    w.Write(data, d.dataSize);
    if (!eight && !alpha && is565) {
        uint8_t* out = w.Bytes().data() + at;
        const size_t count = d.dataSize / 2;
        const bool runs = d.Layout() == ImageLayout::KeyRuns;
        // Taken from the member, not from d: the pixels compared with it are still 5-6-5, while
        // the key in d is already 5-5-5.
        const uint16_t key = uint16_t(descriptor.colourKey);
        for (size_t i = 0; i < count; i++) {
            const uint16_t v = Get16(data, i);
            Put16(out, i, To555(v));
            if (runs && v == key) i++;  // the count is copied unchanged
        }
    }
    if (eight) {
        if (writeIndex) {
            // The database must already hold this palette; saving does not add it.
            const int index = database->Find(palette);
            if (index < 0) FatalError("Unable to locate palette in database");
            w.U32(uint32_t(index));
        } else if (paletteCount > 1 && palettes) {
            for (int i = 0; i < paletteCount; i++) w.Write(palettes[i]->colours, PALETTE_BYTES);
        } else {
            w.Write(palette->colours, PALETTE_BYTES);
        }
    }
    return fwrite(w.Bytes().data(), 1, w.Size(), file) == w.Size();
}

void Sprite::Draw(Canvas* canvas, int x, int y)
{
    if (!canvas || !data || !dataFits) return;
    // 8-bit pixels are looked up in the colour table, so a sprite built by size needs SetPalette
    // before it can be drawn.
    if (descriptor.bitsPerPixel == 8 && !colourTable) return;
    // The turned picture has rows of height cells, so height is passed as the width and pitch as
    // the height. The descriptor keeps describing the unturned data.
    if (turned && axesSwapped)
        Blit(canvas, turned, descriptor.dataSize, colourTable, x, y, descriptor.height, descriptor.pitch);
    else
        Blit(canvas, turned ? turned : data, descriptor.dataSize, colourTable, x, y, -1, -1);
}

void Sprite::Clear(Canvas* canvas, int colour)
{
    if (!data) return;
    uint32_t value = uint32_t(colour);
    // -1 asks for the colour key. A sprite without any flags has none yet, so SetColorKey gives it
    // one first and sets the flag as well.
    if (colour == -1) {
        if (descriptor.flags == 0) SetColorKey(canvas && canvas->is565 ? 0x03E0 : 0x07E0);
        value = descriptor.colourKey;
    }
    FillPixels16(reinterpret_cast<uint16_t*>(data), uint16_t(value), descriptor.dataSize / 2);
    // In a key-run layout the new contents may no longer form valid rows, so dataFits has to be
    // worked out afresh.
    CheckData();
}

void Sprite::SetOrientation(int value)
{
    if (value == orientation) return;
    // Recorded even when one of the returns below leaves the picture unturned.
    orientation = uint8_t(value & 7);
    const ImageDescriptor& d = descriptor;
    const ImageLayout layout = d.Layout();
    // Key runs have rows of varying length, so there is no grid of cells to turn.
    if (d.bitsPerPixel != 8 || layout == ImageLayout::KeyRuns || !data || !dataFits) return;
    const bool alpha = layout == ImageLayout::Alpha;
    if (alpha && !OneCellPerPixel(d, data, d.dataSize)) return;
    if (!turned) {
        // Made once and reused: turning keeps the number of cells, and each orientation is built
        // from data, not from the previous result.
        turned = new (std::nothrow) uint8_t[d.dataSize ? d.dataSize : 1]();
        if (!turned) return;
    }
    const int w = d.pitch, h = d.height;
    const size_t cell = alpha ? 2 : 1;
    // These four exchange rows and columns; the others keep the picture's shape.
    const bool swap = orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
    const int dstColumns = swap ? h : w;
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++) {
            // The target cell for source row r and column c. With w 3 and h 2, orientation 2 is a
            // clockwise quarter turn: row 0, column 2 goes to row 2, column 1, which is cell 2 * 2
            // + 1 = 5, the last of six.
            int dr = r, dc = c;
            switch (orientation) {
            case 1: dc = w - 1 - c; break;
            case 2: dr = c; dc = h - 1 - r; break;
            case 3: dr = w - 1 - c; dc = h - 1 - r; break;
            case 4: dr = h - 1 - r; dc = w - 1 - c; break;
            case 5: dr = h - 1 - r; break;
            case 6: dr = w - 1 - c; dc = r; break;
            case 7: dr = c; dc = r; break;
            default: break;
            }
            memcpy(turned + (size_t(dr) * dstColumns + dc) * cell, data + (size_t(r) * w + c) * cell, cell);
        }
    // Set after the copy, so that Draw and the size getters exchange the sides only for a finished
    // turned picture.
    axesSwapped = swap ? 1 : 0;
}

int Sprite::GetWidth() const
{
    if (turned && axesSwapped) return descriptor.height;
    return descriptor.WidthInPixels();
}

int Sprite::GetHeight() const
{
    if (turned && axesSwapped) return descriptor.WidthInPixels();
    return descriptor.height;
}

void Sprite::GetDimensions(int* width, int* height) const
{
    // Either pointer may be null when the caller wants just one value; the two getters below allow
    // the same.
    if (width) *width = GetWidth();
    if (height) *height = GetHeight();
}

void Sprite::GetFullSize(int* width, int* height) const
{
    const bool swap = turned && axesSwapped;
    if (width) *width = swap ? descriptor.fullHeight : descriptor.fullWidth;
    if (height) *height = swap ? descriptor.fullWidth : descriptor.fullHeight;
}

// Returns the offset as stored, whatever the orientation, and 0 for both when the descriptor's
// flag does not mark it as used.
void Sprite::GetOffset(int* x, int* y) const
{
    const bool used = descriptor.flags & IMAGE_OFFSET;
    if (x) *x = used ? descriptor.offsetX : 0;
    if (y) *y = used ? descriptor.offsetY : 0;
}

// Alpha entries carry their own transparency, so 0 is reported for them although the stored key is
// kept.
uint32_t Sprite::GetColorKey() const { return descriptor.Layout() == ImageLayout::Alpha ? 0 : descriptor.colourKey; }

// The key is stored without conversion, so it must already be in the format of the pixels.
void Sprite::SetColorKey(uint32_t key)
{
    descriptor.colourKey = key;
    descriptor.flags |= IMAGE_COLOR_KEY;
    CheckData();  // a new key changes what a key-run walk reads
}

// Copies the bytes but keeps pitch, height and layout, so the new data must match those; otherwise
// dataFits turns false and Draw does nothing. bytes must lie outside the sprite's own buffer,
// which is freed first.
void Sprite::SetData(const uint8_t* bytes, uint32_t size)
{
    delete[] data;
    delete[] turned;
    // A turned copy of the old data would be stale and perhaps smaller than the new data.
    turned = nullptr;
    // The next SetOrientation then builds a turned copy from the new data, even for the
    // orientation used before.
    orientation = 0xFF;
    axesSwapped = 0;
    data = new (std::nothrow) uint8_t[size ? size : 1];
    if (data && size) memcpy(data, bytes, size);
    // After a failed allocation both the pointer and the size say that there is nothing, and
    // CheckData clears dataFits.
    descriptor.dataSize = data ? size : 0;
    CheckData();
}

// The sprite takes over p and later deletes it, unless p has a database index. With null, an 8-bit
// sprite is left without colours and Draw skips it.
void Sprite::SetPalette(Palette* p)
{
    // A colour table is set whenever a palette is held, so it shows that there is something to
    // release first.
    if (colourTable) {
        if (palettes) {
            for (int i = 0; i < paletteCount; i++)
                if (palettes[i] && palettes[i]->databaseIndex == NOT_IN_DATABASE) delete palettes[i];
            delete[] palettes;
            palettes = nullptr;
            // The array is gone, so Save must see a single palette from now on.
            paletteCount = 1;
        } else if (palette && palette->databaseIndex == NOT_IN_DATABASE) {
            delete palette;
        }
        palette = nullptr;
        colourTable = nullptr;
    }
    if (p) {
        palette = p;
        colourTable = p->pixels;
    }
}
