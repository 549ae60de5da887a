// The registry settings file: sections, names, values, and where the file is found.
#include "platform/settings.h"

#include "platform/file.h"
#include "tests/platform/env_scope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Hive and key are passed separately, but the file's section header holds them joined by a
// backslash.
constexpr const char* HIVE = "HKEY_LOCAL_MACHINE";
constexpr const char* KEY = "SOFTWARE\\VENDOR\\Menu\\Data";

// One settings text and the answer expected for its Path entry. The value counts only when found
// is 1.
struct SettingsCase {
    const char* text;
    int found;
    const char* value;
};


}  // namespace

TEST(SettingsTest, FindsTheValueOfItsKey)
{
    // The hits show that section and name ignore case, that blanks around a value are dropped
    // unless quotes keep them, and that the first of two equal names wins. An empty value still
    // counts as found. In the misses, a header without its closing bracket opens no section.
    const SettingsCase cases[] = {
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\nPath=/srv/game\n", 1, "/srv/game"},
        {"[hkey_local_machine\\software\\vendor\\menu\\data]\r\n  PATH =  /srv/g a  \r\n", 1, "/srv/g a"},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\nPath=\" /quoted \"\n", 1, " /quoted "},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\nPath=\n", 1, ""},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\nPath=/first\nPath=/second\n", 1, "/first"},
        // UTF-8 in the file, Windows-1252 to the program.
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\nPath=/m\xC3\xBCller\n", 1, "/m\xFCller"},
        // A value outside its section, in another key, commented out, or under another name.
        {"Path=/nowhere\n", 0, ""},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu]\nPath=/x\n", 0, ""},
        {"[HKEY_CURRENT_USER\\SOFTWARE\\VENDOR\\Menu\\Data]\nPath=/x\n", 0, ""},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\n;Path=/x\n#Path=/y\nPaths=/z\n", 0, ""},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\n[next]\nPath=/x\n", 0, ""},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data\nPath=/x\n", 0, ""},
        {"", 0, ""},
    };
    for (const SettingsCase& c : cases) {
        // The marker tells a miss, which must leave the output alone, from an empty value that was
        // found and clears it.
        std::string out = "untouched";
        EXPECT_EQ(platform::FindRegistryString(c.text, HIVE, KEY, "Path", &out), c.found) << c.text;
        EXPECT_EQ(out, c.found ? c.value : "untouched") << c.text;
    }
}

// Checks the order of the places: TWEDIT_REGISTRY first, then twedit/registry.ini under
// XDG_CONFIG_HOME, then the same below .config in HOME.
TEST(SettingsTest, FileFromTheVariableOrTheConfigFolder)
{
    std::string dir = platform::MakeTempDir("settings");
    ASSERT_FALSE(dir.empty());
    std::string text = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\nPath=/from/file\n";
    std::string named = dir + "/named.ini";
    ASSERT_TRUE(platform::WriteWholeFile(named.c_str(), text.data(), text.size()));
    // The folder has to exist before registry.ini can be written into it.
    ASSERT_EQ(platform::MakeDirectory((dir + "/twedit").c_str()), platform::MakeDirResult::Created);
    std::string inConfig = dir + "/twedit/registry.ini";
    std::string other = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\nPath=/from/config\n";
    ASSERT_TRUE(platform::WriteWholeFile(inConfig.c_str(), other.data(), other.size()));

    std::string out;
    {
        EnvScope reg("TWEDIT_REGISTRY", named.c_str());
        EnvScope xdg("XDG_CONFIG_HOME", dir.c_str());
        // Both files exist at this point and hold different values, so the path and the value read
        // each show that the variable wins over the config folder.
        EXPECT_EQ(platform::RegistryFilePath(), named);
        ASSERT_EQ(platform::ReadRegistryString(HIVE, KEY, "Path", &out), 1);
        EXPECT_EQ(out, "/from/file");
    }
    {
        EnvScope reg("TWEDIT_REGISTRY", nullptr);
        EnvScope xdg("XDG_CONFIG_HOME", dir.c_str());
        EXPECT_EQ(platform::RegistryFilePath(), inConfig);
        ASSERT_EQ(platform::ReadRegistryString(HIVE, KEY, "Path", &out), 1);
        EXPECT_EQ(out, "/from/config");
    }
    {
        EnvScope reg("TWEDIT_REGISTRY", nullptr);
        EnvScope xdg("XDG_CONFIG_HOME", nullptr);
        EnvScope home("HOME", "/home/someone");
        // Only the path is compared; nothing is read from this home folder.
        EXPECT_EQ(platform::RegistryFilePath(), "/home/someone/.config/twedit/registry.ini");
    }
    {
        EnvScope reg("TWEDIT_REGISTRY", (dir + "/missing.ini").c_str());
        out = "untouched";
        // A named file that does not exist counts as a value not found: the result is 0 and the
        // output keeps its marker.
        EXPECT_EQ(platform::ReadRegistryString(HIVE, KEY, "Path", &out), 0);
        EXPECT_EQ(out, "untouched");
    }
    // Takes both settings files and the twedit folder along with the temporary one.
    platform::RemoveTree(dir.c_str());
}
