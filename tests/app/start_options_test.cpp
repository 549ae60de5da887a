// The option scanner over the command-line text, and the text made of the arguments.
#include "app/start_options.h"
#include "platform/process.h"

#include <gtest/gtest.h>

TEST(StartOptionsTest, ScanTable)
{
    struct Case {
        const char* text;
        int fullScreen, softMouse;
    } cases[] = {
        {"", 1, 0},
        {"GDI", 0, 0},
        {"gdi", 0, 0},
        {"SoftMouse", 1, 1},
        {"softmouse gDi", 0, 1},
        {"GDIX", 1, 0},
        {"XGDI", 1, 0},
        {"\"GDI\"", 1, 0},
        {"\"GDI SOFTMOUSE\"", 1, 0},
        {"GD\"I\"", 1, 0},
        {"   GDI", 0, 0},
        {"   ", 1, 0},
        {"  \t GDI", 1, 0},        // a control character ends the scan
        {"\x80 GDI", 1, 0},         // so does a byte of 0x80 or above
        {"SOFTMOUSE \xE9t\xE9 GDI", 1, 1},
        {"GDI\xE9 SOFTMOUSE", 0, 0},  // the word before the byte still counts
        {"other GDI", 0, 0},
        {"\"a b\" GDI", 0, 0},      // a quoted stretch holds its blank
        {"\"open GDI", 1, 0},       // an open quote runs to the end
        {"GDIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA SOFTMOUSE", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StartOptions options;
        ScanOptions(c.text, &options);
        EXPECT_EQ(options.fullScreen, c.fullScreen);
        EXPECT_EQ(options.softMouse, c.softMouse);
    }
    StartOptions none;
    ScanOptions(nullptr, &none);
    EXPECT_EQ(none.fullScreen, 1);
}

// The arguments become the command-line text: blanks between them, one holding a blank (or empty) in
// double quotes, UTF-8 turned into Windows-1252.
TEST(StartOptionsTest, ArgumentsJoinedAsTheCommandLine)
{
    const char* args[] = {"gdi", "a b", "", "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(platform::JoinArguments(4, args), "gdi \"a b\" \"\" \xE9t\xE9");
    EXPECT_EQ(platform::JoinArguments(0, args), "");

    const char* quoted[] = {"GDI SOFTMOUSE"};
    StartOptions options;
    ScanOptions(platform::JoinArguments(1, quoted).c_str(), &options);
    EXPECT_EQ(options.fullScreen, 1);
    EXPECT_EQ(options.softMouse, 0);
}
