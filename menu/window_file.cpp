// The window-file reader, and a window's loading of its file and piece sprites.
#include "menu/window_file.h"

#include "core/byte_reader.h"
#include "core/load_class.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/file.h"

#include <utility>

#include "core/safeguards.h"

// Reads a window file into memory, decodes it and finds the sprites its table names.
// Window::LoadWindowFile calls ReadWindowFile, which fetches the bytes and hands them to
// DecodeWindowFile, and then fills in each entry's sprite from the menu's sprites or from disk.
// Where a sprite came from decides how FreeWindowFile gives it up, and the entry's sprite name is
// what records it.
WindowFileResult DecodeWindowFile(const uint8_t* bytes, size_t size, WindowFile* out)
{
    *out = WindowFile();
    ByteReader r(bytes, size);
    uint32_t head = r.U32();
    uint32_t version = 0, count = head;
    // A head of 0x12340001 means version 1 with the count in the next word; a head of 12 means
    // twelve entries of version 0.
    if (head >> 16 == WINDOW_FILE_MAGIC) {
        version = head & 0xFFFF;
        count = r.U32();
    }
    if (!r.Ok()) return WINDOW_FILE_INVALID;
    const size_t entrySize = version ? WINDOW_FILE_ENTRY_V1 : WINDOW_FILE_ENTRY_V0;
    // Dividing the remaining bytes avoids the overflow that multiplying a huge count could cause.
    // With 680 bytes left, version 0 entries of 68 bytes allow a count of at most 10.
    if (count > r.Remaining() / entrySize) return WINDOW_FILE_INVALID;

    // Decoding fills a local value that is moved to the caller at the very end, so a failure
    // halfway leaves nothing partial behind.
    WindowFile file;
    file.version = version;
    file.entries.resize(count);
    char name[WINDOW_FILE_ENTRY_V1];
    for (WindowFileEntry& e : file.entries) {
        e.id = r.U32();
        r.String(name, sizeof name, entrySize - 4);
        e.name = name;
    }
    uint32_t placements = r.U32();
    if (!r.Ok() || placements > WINDOW_FILE_MAX_PLACEMENTS ||
        placements > r.Remaining() / WINDOW_FILE_PLACEMENT_SIZE)
        return WINDOW_FILE_INVALID;
    file.placements.resize(placements);
    for (WindowFilePlacement& p : file.placements) {
        p.x = r.I16();
        p.y = r.I16();
        p.sprite = r.U8();
        p.spare = r.U8();
    }
    if (!r.Ok()) return WINDOW_FILE_INVALID;
    *out = std::move(file);
    return WINDOW_FILE_OK;
}

WindowFileResult ReadWindowFile(LoadClass* files, const char* name, WindowFile* out)
{
    *out = WindowFile();
    if (!name || !*name) return WINDOW_FILE_MISSING;
    std::vector<uint8_t> bytes;
    if (files) {
        FileHandle* h = files->Open(name, 0);
        if (!h) return WINDOW_FILE_MISSING;
        int64_t size = files->GetSize(h);
        // The limit is tested before the buffer is sized, and it also keeps the size within the
        // int that Read takes.
        bool ok = size >= 0 && size <= WINDOW_FILE_MAX_BYTES;
        if (ok) {
            bytes.resize(size_t(size));
            ok = files->Read(bytes.data(), int(size), h) == int(size);
        }
        files->Close(h);
        if (!ok) return WINDOW_FILE_INVALID;
    } else {
        if (!platform::ReadWholeFile(name, &bytes)) return WINDOW_FILE_MISSING;
        if (int64_t(bytes.size()) > WINDOW_FILE_MAX_BYTES) return WINDOW_FILE_INVALID;
    }
    return DecodeWindowFile(bytes.data(), bytes.size(), out);
}

void Window::LoadWindowFile(const char* fileName)
{
    if (!fileName || !*fileName) return;
    WindowFile read;
    WindowFileResult result = ReadWindowFile(menu->GetFiles(), fileName, &read);
    // A file that cannot be opened leaves the present one in place, while an invalid one still
    // clears it below.
    if (result == WINDOW_FILE_MISSING) return;
    FreeWindowFile();
    if (result == WINDOW_FILE_INVALID) {
        MenuDebug("Wrong or invalid windowfile '%s' !", fileName);
        return;
    }
    windowFile = std::move(read);
    for (WindowFileEntry& e : windowFile.entries) {
        if (menu->GetSprite(e.name.c_str(), 0, &e.sprite)) continue;
        // Not in the file layer: the name as written, from the disk, owned by the window.
        int error = 0;
        Sprite* sprite = e.name.empty() ? nullptr : new Sprite(menu->GetCanvas(), nullptr, e.name.c_str(), &error, nullptr, 0);
        if (sprite && !error) {
            // The blank SpriteInfo keeps the name empty, which tells FreeWindowFile to delete the
            // sprite instead of releasing it to the cache.
            e.sprite = SpriteInfo{};
            e.sprite.sprite = sprite;
            continue;
        }
        delete sprite;
        // The entry stays in the table without a sprite, because placements refer to entries by
        // index and removing one would shift the rest.
        MenuDebug("Unable to load back-sprite '%s' !", e.name.c_str());
    }
}

void Window::FreeWindowFile()
{
    for (WindowFileEntry& e : windowFile.entries) {
        if (e.sprite.name[0]) menu->ReleaseSprite(&e.sprite);
        else delete e.sprite.sprite;
        e.sprite = SpriteInfo{};
    }
    windowFile = WindowFile();
}
