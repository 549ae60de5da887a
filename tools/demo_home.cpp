// Generates the demo home directory from the sources in tools/demo_home/.
#include "tools/demo_home.h"

#include "gfx/picture.h"
#include "platform/file.h"
#include "tools/demo_art.h"
#include "tools/language_compiler.h"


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

std::string Join(const char* folder, const char* name)
{
    std::string p = folder;
    if (!p.empty() && p.back() != '/' && p.back() != '\\') p += '/';
    return p + name;
}

int MakeFolder(const std::string& path)
{
    platform::MakeDirResult r = platform::MakeDirectory(path.c_str());
    return r == platform::MakeDirResult::Created || r == platform::MakeDirResult::AlreadyDirectory;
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

}  // namespace

const char* DemoHomeSourceDir() { return TWK_DEMO_HOME_SOURCES; }

int GenerateDemoHome(const char* folder, std::string* error)
{
    return GenerateDemoHomeFrom(folder, DemoHomeSourceDir(), error);
}

int GenerateDemoHomeFrom(const char* folder, const char* sourceDir, std::string* error)
{
    if (!folder || !*folder) return Fail(error, "no folder given");
    if (!MakeFolder(folder)) return Fail(error, std::string("cannot make ") + folder);
    for (int i = 0; i < DEMO_HOME_FOLDER_COUNT; i++) {
        std::string p = Join(folder, DEMO_HOME_FOLDERS[i]);
        if (!MakeFolder(p)) return Fail(error, "cannot make " + p);
    }

    std::string why;
    std::string texts = Join(sourceDir, "texts.txt");
    if (!CompileLanguageFile(texts.c_str(), Join(folder, "twedit.ldf").c_str(), &why))
        return Fail(error, texts + ": " + why);

    const struct {
        const char* name;
        int info;
    } pictures[] = {{"pictures\\editor.tga", 0}, {"pictures\\editoraol2.tga", 1}};
    for (const auto& p : pictures) {
        std::string path = Join(folder, p.name);
        if (!WritePicture(DrawBackground(p.info), path)) return Fail(error, "cannot write " + path);
    }
    return 1;
}
