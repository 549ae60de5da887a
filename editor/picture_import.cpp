// Picture files turned into the editor's picture sprites.
#include "editor/picture_import.h"

#include "editor/picture_exists_requester.h"
#include "gfx/canvas.h"
#include "gfx/image_descriptor.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "menu/requester.h"
#include "platform/file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/safeguards.h"

namespace {

// Pure green, the key of every picture sprite.
constexpr uint32_t KEY_565 = 0x07E0;
// The same full green with 5 green bits instead of 6, for canvases that are not 565.
constexpr uint32_t KEY_555 = 0x03E0;

}  // namespace

void ReportPictureNameRefused(const char* name)
{
    ShowMessage("\"%s\"\nis no name for a picture file: it needs one character at least\nand none of \\ / : or a control character.",
                name ? name : "");
}

void ReportPictureNotWritten(const char* name)
{
    ShowMessage("The picture %s could not be written.\nNothing was changed.", name ? name : "");
}

// Writes to a replacement file with the ending ".tmp" and puts it in place only after the whole
// sprite is saved. Answers 0 if opening, saving or the final commit fails.
int SavePictureFile(Canvas* canvas, Sprite* sprite, const char* path)
{
    if (!sprite || !path || !path[0]) return 0;
    // The old picture stays whole until the new one is.
    platform::ReplacementFile file;
    if (!file.Open(path, ".tmp") || !sprite->Save(canvas, file.File(), nullptr)) return 0;
    return file.Commit();
}

PictureImport::PictureImport(Canvas* canvas, LoadClass* files, MenuSystem* menu)
    : files(files), canvas(canvas), menu(menu), picture(nullptr), sprite(nullptr)
{
}

// The common way out of Convert once the picture is loaded. It frees both members and the scaled
// copy, which only Convert knows, and passes the answer through. Setting the members to null lets
// the object be used for another Convert.
int PictureImport::Finish(int answer, Picture* scaled)
{
    delete sprite;
    delete scaled;
    delete picture;
    sprite = nullptr;
    picture = nullptr;
    return answer;
}

// Loads, converts to 16 bits, scales if needed and copies the pixels into a sprite before looking
// at the destination, because the requester shows the finished sprite. A width or height of -1
// keeps that side of the source.
int PictureImport::Convert(const char* source, char* destination, int destinationSize, int width, int height)
{
    if (!source || !destination || destinationSize < 1) return PICTURE_IMPORT_UNREADABLE;
    int error = 0;
    picture = new Picture(source, canvas, files, &error);
    if (error || !picture->pixels || !picture->ConvertTo16(canvas, 0)) return Finish(PICTURE_IMPORT_UNREADABLE, nullptr);

    if (width == -1) width = picture->width;
    if (height == -1) height = picture->height;
    Picture* scaled = nullptr;
    // Points at the scaled copy or the original, so the steps below need not know which.
    const Picture* shown = picture;
    if (picture->width != width || picture->height != height) {
        scaled = picture->Scaled(width, height);
        if (!scaled) return Finish(PICTURE_IMPORT_UNREADABLE, nullptr);
        shown = scaled;
    }

    const uint32_t key = canvas && canvas->is565 ? KEY_565 : KEY_555;
    sprite = new Sprite(shown->width, shown->height, key, 16, IMAGE_COLOR_KEY);
    // Two bytes per pixel: 64 by 64 gives rows of 128 bytes and 8192 in all. The sprite must hold
    // at least that much before the copy.
    const size_t rowBytes = size_t(shown->width) * 2;
    if (!sprite->GetData() || sprite->GetDataSize() < rowBytes * size_t(shown->height))
        return Finish(PICTURE_IMPORT_UNREADABLE, scaled);
    memcpy(sprite->GetData(), shown->pixels, rowBytes * size_t(shown->height));

    if (platform::FileExists(destination)) {
        // Without anyone to ask, the file there stays and is used.
        int asked = PICEXISTS_CANCELLED;
        if (menu) {
            PictureExistsRequester requester(menu);
            // May change destination to a new name, which is then the path saved to below.
            asked = requester.Run(destination, destinationSize, sprite);
        }
        if (asked == PICEXISTS_CANCELLED)
            return Finish(platform::IsRegularFile(destination) ? PICTURE_IMPORT_DONE : PICTURE_IMPORT_WRITE_FAILED,
                          scaled);
    }
    const int written = SavePictureFile(canvas, sprite, destination);
    return Finish(written ? PICTURE_IMPORT_DONE : PICTURE_IMPORT_WRITE_FAILED, scaled);
}
