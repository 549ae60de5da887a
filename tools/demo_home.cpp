// Generates the demo home directory from the sources in tools/demo_home/.
#include "tools/demo_home.h"

#include "core/language.h"
#include "core/strings.h"
#include "gfx/image_descriptor.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "platform/file.h"
#include "tools/demo_art.h"
#include "tools/demo_art_faces.h"
#include "tools/demo_art_flags.h"
#include "tools/demo_art_gadgets.h"
#include "tools/demo_art_kits.h"
#include "tools/demo_kits.h"
#include "tools/demo_model.h"
#include "tools/demo_sounds.h"
#include "tools/font_writer.h"
#include "tools/home_file.h"
#include "tools/language_compiler.h"
#include "tools/picture_writer.h"
#include "tools/sprite_writer.h"
#include "tools/window_file_writer.h"


#include "core/safeguards.h"

#ifndef TWK_DEMO_HOME_SOURCES
#define TWK_DEMO_HOME_SOURCES "tools/demo_home"
#endif

// The data folders the editor makes at start, the media folders of the extension map, and "temp" for
// the fatal-error log. Media live in lower case: the file layer looks names up lower-cased.
const char* const DEMO_HOME_FOLDERS[] = {
    "pics", "sfx", "pics\\teams", "pics\\teams\\big", "pics\\teams\\small", "pics\\player", "editor",
    "szenario", "export", "temp", "pictures", "sprites", "fonts",
};
const int DEMO_HOME_FOLDER_COUNT = int(sizeof DEMO_HOME_FOLDERS / sizeof DEMO_HOME_FOLDERS[0]);

namespace {

int Fail(std::string* error, const std::string& what)
{
    if (error) *error = what;
    return 0;
}

// A 24-bit run-length TGA of the artwork; the program dithers it to 16 bits when it loads it.
int WritePicture(const DemoArt& art, const std::string& path)
{
    Picture picture(art.width, art.height, 3);
    if (!picture.pixels) return 0;
    for (size_t i = 0; i < art.rgb.size(); i++) {
        uint32_t c = art.rgb[i];
        picture.pixels[i * 3] = uint8_t(c);
        picture.pixels[i * 3 + 1] = uint8_t(c >> 8);
        picture.pixels[i * 3 + 2] = uint8_t(c >> 16);
    }
    return picture.SaveTGA(nullptr, 1, path.c_str());
}

// Magenta: the key of every keyed sprite; no opaque pixel of the artwork takes it.
constexpr uint16_t SPRITE_KEY = 0x7C1F;

// A 16-bit sprite of the artwork, with the colour key when any pixel is transparent.
int WriteSprite(const DemoArt& art, const std::string& path) { return SaveDemoSprite(art, path.c_str(), SPRITE_KEY); }

// The fonts by the names the program loads, rendered from the free DejaVu faces (weight 1 bold).
const struct {
    const char* name;
    int weight;
    int pixels;
} kFonts[] = {
    {"bankgothic_08", 1, 9},  {"bankgothic_12", 1, 12}, {"bankgothic_16", 1, 16},
    {"bankgothic_24", 1, 24}, {"serpentinelight_32", 0, 32}, {"f_8", 0, 10},
};

// The editor's dialogs, each the size its layout needs at the place the editor opens it; most lie
// centred on the screen.
const DemoWindowFile kWindowFiles[] = {
    {"dialog1.set", 400, 300}, {"dialog2.set", 390, 350}, {"dialog3.set", 390, 330},
    {"dialog4.set", 390, 300}, {"dialog5.set", 290, 300}, {"ed_progress.set", 390, 140},
    {"e1000req.set", 390, 250}, {"e1002req.set", 320, 150},
};

// A ring of bevel pieces; the enclosed inside keeps the window's fill.
int WriteDialogWindowFile(const DemoWindowFile& dialog, const std::string& path)
{
    WindowFile file;
    file.version = 1;
    for (int i = 0; i < 8; i++) {
        char name[32];
        FormatString(name, sizeof name, "%s_%02d.spr", DIALOG_PIECE_BASE, i);
        WindowFileEntry entry;
        entry.id = uint32_t(i);
        entry.name = name;
        file.entries.push_back(entry);
    }
    const uint8_t pieces[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    file.placements = RingPlacements(0, 0, dialog.width / DIALOG_PIECE_SIZE, dialog.height / DIALOG_PIECE_SIZE,
                                     DIALOG_PIECE_SIZE, DIALOG_PIECE_SIZE, pieces);
    return WriteWindowFile(file, WINDOW_HEAD_VERSIONED, path.c_str());
}

// A club crest: a shield of two colours on a transparent square.
DemoArt DrawClubCrest(int size, uint32_t colour, uint32_t trim)
{
    DemoArt art(size, size);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            const int half = size / 2, dx = x < half ? half - x : x - half + 1;
            const bool inside = y >= size / 8 && (y < size * 5 / 8 || dx * dx < (size - y) * size / 3);
            if (!inside) art.Clear(x, y);
            else art.Set(x, y, dx < size / 6 ? trim : colour);
        }
    return art;
}

}  // namespace

const char* const DEMO_CLUB_PICTURES[] = {"pics\\teams\\big\\lions_64x64.spr", "pics\\teams\\big\\eagles_64x64.spr",
                                          "pics\\teams\\small\\lions_32x32.spr", "pics\\teams\\small\\eagles_32x32.spr"};
const int DEMO_CLUB_PICTURE_COUNT = 4;
const char DEMO_IMPORT_PICTURE[] = "pictures\\samples\\crest.bmp";

const DemoWindowFile* const DEMO_WINDOW_FILES = kWindowFiles;
const int DEMO_WINDOW_FILE_COUNT = int(sizeof kWindowFiles / sizeof kWindowFiles[0]);

const char* DemoHomeSourceDir() { return TWK_DEMO_HOME_SOURCES; }

int LoadDemoLanguage(std::string* error)
{
    std::string path = DemoHomePath(DemoHomeSourceDir(), "texts.txt");
    std::vector<unsigned char> source;
    if (!platform::ReadWholeFile(path.c_str(), &source)) return Fail(error, "cannot read " + path);
    std::vector<uint8_t> bytes;
    std::string why;
    if (!CompileLanguageSource(std::string(source.begin(), source.end()), &bytes, &why))
        return Fail(error, path + ": " + why);
    LoadLanguageBytes(bytes.data(), bytes.size());
    return 1;
}

int GenerateDemoHome(const char* folder, std::string* error)
{
    return GenerateDemoHomeFrom(folder, DemoHomeSourceDir(), error);
}

int GenerateDemoHomeFrom(const char* folder, const char* sourceDir, std::string* error)
{
    if (!folder || !*folder) return Fail(error, "no folder given");
    if (!MakeFolder(folder)) return Fail(error, std::string("cannot make ") + folder);
    for (int i = 0; i < DEMO_HOME_FOLDER_COUNT; i++) {
        std::string p = DemoHomePath(folder, DEMO_HOME_FOLDERS[i]);
        if (!MakeFolder(p)) return Fail(error, "cannot make " + p);
    }

    std::string why;
    std::string texts = DemoHomePath(sourceDir, "texts.txt");
    if (!CompileLanguageFile(texts.c_str(), DemoHomePath(folder, "twedit.ldf").c_str(), &why))
        return Fail(error, texts + ": " + why);

    const struct {
        const char* name;
        int info;
    } pictures[] = {{"pictures\\editor.tga", 0}, {"pictures\\editoraol2.tga", 1}};
    for (const auto& p : pictures) {
        std::string path = DemoHomePath(folder, p.name);
        if (!WritePicture(DrawBackground(p.info), path)) return Fail(error, "cannot write " + path);
    }

    // The toolkit's sprites, named as it composes them ("%s_%02d.spr").
    const struct {
        const char* base;
        int count;
        DemoArt (*draw)(int);
    } sets[] = {{"request_outl", 8, DrawFramePiece},
                {"txtbutton04", 9, DrawTextButtonPiece},
                {"rkmenu", 9, DrawPopupPiece},
                {DIALOG_PIECE_BASE, 8, DrawDialogPiece}};
    for (const auto& set : sets)
        for (int i = 0; i < set.count; i++) {
            char name[64];
            FormatString(name, sizeof name, "sprites\\%s_%02d.spr", set.base, i);
            std::string path = DemoHomePath(folder, name);
            if (!WriteSprite(set.draw(i), path)) return Fail(error, "cannot write " + path);
        }
    for (const DemoWindowFile& dialog : kWindowFiles) {
        std::string path = DemoHomePath(folder, (std::string("sprites\\") + dialog.name).c_str());
        if (!WriteDialogWindowFile(dialog, path)) return Fail(error, "cannot write " + path);
    }
    std::string mouse = DemoHomePath(folder, "sprites\\mouse.spr");
    if (!WriteSprite(DrawMouseCursor(), mouse)) return Fail(error, "cannot write " + mouse);
    // The sprites, flags and waving flags of the editor's screens.
    if (!WriteDemoScreenSprites(folder, error) || !WriteDemoFlags(folder, error) || !WriteDemoFaceParts(folder, error) ||
        !WriteDemoPictures(folder, error) || !WriteDemoKitSprites(folder, error))
        return 0;
    for (int i = 0; i < DEMO_CLUB_PICTURE_COUNT; i++) {
        std::string path = DemoHomePath(folder, DEMO_CLUB_PICTURES[i]);
        if (!WriteDemoSprite(DrawClubCrest(i < 2 ? 64 : 32, i % 2 ? 0x2050C0 : 0xC03020, 0xF0D060), path, error)) return 0;
    }
    // A picture file to import as a club picture.
    std::vector<uint8_t> crest(size_t(48) * 40 * 3);
    for (size_t i = 0; i < crest.size(); i++) crest[i] = uint8_t(i % 3 == 2 ? 0xC0 : (i / 144) * 6);
    const std::vector<uint8_t> bmp = MakeBmp(48, 40, 24, crest, {}, 0);
    if (!platform::WriteWholeFile(DemoHomePath(folder, DEMO_IMPORT_PICTURE).c_str(), bmp.data(), bmp.size()))
        return Fail(error, std::string("cannot write ") + DEMO_IMPORT_PICTURE);

    const struct {
        const char* name;
        std::vector<uint8_t> (*make)();
    } sounds[] = {{DEMO_CLUB_SOUND, MakeDemoClubSound}, {DEMO_PSF_SAMPLE, MakeDemoPsfSample}};
    for (const auto& sound : sounds) {
        std::string path = DemoHomePath(folder, sound.name);
        std::vector<uint8_t> bytes = sound.make();
        if (!platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size())) return Fail(error, "cannot write " + path);
    }

    if (!WriteDemoModels(folder, &why) || !WriteDemoShadowTextures(folder, &why) || !WriteDemoKits(folder, &why))
        return Fail(error, why);

    for (const auto& f : kFonts) {
        std::string path = DemoHomePath(folder, (std::string("fonts\\") + f.name + ".fnt").c_str());
        const char* outline = DefaultOutlineFont(f.weight);
        if (!WriteFontFile(outline, f.pixels, path.c_str()))
            return Fail(error, "cannot render " + std::string(outline) + " into " + path);
    }
    return 1;
}
