// Generates the demo home directory from the sources in tools/demo_home/.
#include "tools/demo_home.h"

#include "platform/file.h"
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
    return 1;
}
