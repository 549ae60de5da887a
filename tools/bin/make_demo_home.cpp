// make_demo_home FOLDER [SETTINGS]: writes the demo home into FOLDER; with SETTINGS also writes a
// settings file there whose registry value "Path" names the home.
// make_demo_home --configured: prints the configured home and answers 0, or answers 1 when none is set.
// make_demo_home --tables FOLDER: writes a small player and club table into FOLDER, a data set.
#include "platform/file.h"
#include "platform/settings.h"
#include "platform/text_encoding.h"
#include "tools/demo_home.h"
#include "tools/demo_tables.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/safeguards.h"

namespace {

constexpr const char* HOME_HIVE = "HKEY_LOCAL_MACHINE";
constexpr const char* HOME_KEY = "SOFTWARE\\VENDOR\\Menu\\Data";

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "--configured") == 0) {
        std::string path;
        if (!platform::ReadRegistryString(HOME_HIVE, HOME_KEY, "Path", &path) || path.empty()) return 1;
        printf("%s\n", platform::Cp1252ToUtf8(path).c_str());
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "--tables") == 0) {
        std::string error;
        if (WriteDemoTables(platform::Utf8ToCp1252(argv[2]).c_str(), &error)) return 0;
        fprintf(stderr, "make_demo_home: %s\n", error.c_str());
        return 1;
    }
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: make_demo_home FOLDER [SETTINGS]\n       make_demo_home --configured\n       make_demo_home --tables FOLDER\n");
        return 2;
    }
    // Arguments are UTF-8; the file layer takes program names in Windows-1252.
    std::string folder = platform::Utf8ToCp1252(argv[1]);
    std::string error;
    if (!GenerateDemoHome(folder.c_str(), &error)) {
        fprintf(stderr, "make_demo_home: %s\n", error.c_str());
        return 1;
    }
    if (argc == 3) {
        std::string full = argv[1];
        if (full[0] != '/') full = platform::Cp1252ToUtf8(platform::GetCurrentDir()) + "/" + full;
        std::string text = std::string("[") + HOME_HIVE + "\\" + HOME_KEY + "]\nPath=" + full + "\n";
        std::string settings = platform::Utf8ToCp1252(argv[2]);
        if (!platform::WriteWholeFile(settings.c_str(), text.data(), text.size())) {
            fprintf(stderr, "make_demo_home: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
