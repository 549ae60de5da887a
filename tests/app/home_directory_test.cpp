// The program directory and the home directory: the settings file's "Path", else the program directory,
// each with its trailing separator.
#include "app/home_directory.h"
#include "platform/file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Paths of fewer than three characters come back as they are: "ab", "C:" and "/". Longer ones get
// a backslash unless they already end in either kind of slash, so "/opt/game/" is kept.
TEST(HomeDirectoryTest, TrailingSeparatorRule)
{
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"", ""},           {"/", "/"},           {"ab", "ab"},
        {"abc", "abc\\"},   {"/opt/game", "/opt/game\\"}, {"/opt/game/", "/opt/game/"},
        {"C:\\Game\\", "C:\\Game\\"}, {"C:\\", "C:\\"}, {"C:", "C:"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithTrailingSeparator(c.path), c.expected) << c.path;
}

TEST(HomeDirectoryTest, ProgramDirectoryIsTheExecutablesFolder)
{
    // The separator added is a backslash on every platform.
    EXPECT_EQ(ProgramDirectory(), platform::ExecutableDir() + "\\");
}

// TWEDIT_REGISTRY names the settings file, so each test points it at a file of its own and puts
// the old value back afterwards.
class HomeFromSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = getenv("TWEDIT_REGISTRY");
        hadOld = old != nullptr;
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (old) oldValue = old;
        dir = platform::MakeTempDir("twkreg");
        ASSERT_FALSE(dir.empty());
        settings = dir + "/registry.ini";
        setenv("TWEDIT_REGISTRY", settings.c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was not set is removed again instead of being left as an empty string.
        if (hadOld) setenv("TWEDIT_REGISTRY", oldValue.c_str(), 1);
        else unsetenv("TWEDIT_REGISTRY");
        platform::RemoveTree(dir.c_str());
    }
    void Write(const std::string& text) { ASSERT_TRUE(platform::WriteWholeFile(settings.c_str(), text.data(), text.size())); }

    bool hadOld = false;
    std::string oldValue, dir, settings;
};

TEST_F(HomeFromSettingsTest, PathValueElseTheProgramDirectory)
{
    const std::string section = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\n";
    struct Case {
        const char* what;
        std::string text;  // empty: no settings file at all
        const char* expected;
    } cases[] = {
        {"no settings file", "", "/prog/dir/"},
        {"another key", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nPath=/x\n", "/prog/dir/"},
        {"key without Path", section + "Other=/x\n", "/prog/dir/"},
        {"Path", section + "Path=/games/twk\n", "/games/twk\\"},
        {"Path with its separator", section + "path=/games/twk/\n", "/games/twk/"},
        {"Path of two characters", section + "Path=ab\n", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the previous case must go, or the case without one would still find it. Each
        // call therefore has to read the settings afresh.
        platform::RemoveFile(settings.c_str());
        if (!c.text.empty()) Write(c.text);
        EXPECT_EQ(HomeDirectory("/prog/dir/"), c.expected);
        std::string read;
        // The expected return value is derived: 1 when the result differs from the fallback. A
        // case whose Path equals "/prog/dir/" would break this.
        EXPECT_EQ(ReadHomeFromRegistry(&read), std::string(c.expected) != "/prog/dir/" ? 1 : 0);
    }
}
