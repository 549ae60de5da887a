// The language-file compiler: source format, escapes, encoding and its errors.
#include "tools/language_compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LanguageCompilerTest, GoldenBytes)
{
    // Texts come out of order as 2, 0, 3, 5, with mixed line endings and loose spaces, so the
    // output has to follow the numbers and not the source.
    std::string source =
        "# comment line\r\n"
        "\n"
        "  2 =  M\xC3\xBCller \xE2\x82\xAC\r\n"
        "0=Zeile\\nzwei\\t\\\\\n"
        "3 = \\s lead\n"
        "5 =\n";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(CompileLanguageSource(source, &bytes, &error)) << error;
    // The little-endian count 6 is the highest number plus one. Gaps 1 and 4 and the bare 5 become
    // empty texts. C3 BC turns into FC and E2 82 AC into 80; \s plus the plain space after it give
    // text 3 two leading spaces.
    std::vector<uint8_t> expected = {6, 0, 0, 0};
    for (const char* t : {"Zeile\nzwei\t\\", "", "M\xFCller \x80", "  lead", "", ""}) {
        expected.insert(expected.end(), t, t + strlen(t));
        expected.push_back(0);
    }
    EXPECT_EQ(bytes, expected);
}

TEST(LanguageCompilerTest, Errors)
{
    // Messages are compared whole, line number included; a duplicate is reported at its second
    // use.
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"1 = a\n1 = b\n", "line 2: text number 1 given twice"},
        {"x = a\n", "line 1: expected a text number"},
        {"1 a\n", "line 1: expected '='"},
        {"1 = \\q\n", "line 1: unknown escape"},
        {"1 = \xE4\xB8\xAD\n", "line 1: character without a Windows-1252 code"},
        {"1 = \xFF\n", "line 1: bad UTF-8"},
        {"123456 = a\n", "line 1: text number too large"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(CompileLanguageSource(c.source, &bytes, &error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}
