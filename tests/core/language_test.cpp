// Language texts: indexing, short and corrupt files, the text tables and where the file is found.
#include "core/language.h"

#include "platform/file.h"
#include "tools/language_compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the loaded language texts, which are state shared by the whole process: loading fills
// them, GetText and the text tables read them, and freeing empties them. The first fixture feeds
// bytes straight to the loader, either hand-written or built from a list of texts. The second
// compiles small sources into real files and checks which directory wins. Both fixtures free the
// texts after a test, because the next one may expect to start with nothing loaded.
std::vector<uint8_t> Bytes(std::initializer_list<int> b)
{
    std::vector<uint8_t> v;
    for (int x : b) v.push_back(uint8_t(x));
    return v;
}

// Texts "T0" .. "T<n-1>".
std::vector<std::string> NumberedTexts(int n)
{
    std::vector<std::string> t;
    for (int i = 0; i < n; i++) t.push_back("T" + std::to_string(i));
    return t;
}

// Callers pass temporaries that die at the end of their statement and still read texts afterwards,
// so the tests rely on the loader keeping its own copy of the bytes.
void Load(const std::vector<uint8_t>& b) { LoadLanguageBytes(b.data(), b.size()); }

class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override { FreeLanguage(); }
};

}  // namespace

TEST_F(LanguageTest, TextsByNumber)
{
    EXPECT_STREQ(GetText(0), "");  // nothing loaded
    Load(BuildLanguageBytes({"Spieler", "", "Verein"}));
    EXPECT_EQ(TextCount(), 3);
    EXPECT_STREQ(GetText(0), "Spieler");
    EXPECT_STREQ(GetText(1), "");
    EXPECT_STREQ(GetText(2), "Verein");
    EXPECT_STREQ(GetText(3), "");
    EXPECT_STREQ(GetText(-1), "");
    EXPECT_STREQ(GetText(1 << 30), "");
}

TEST_F(LanguageTest, ShortAndCorruptFilesStayInsideTheBuffer)
{
    // The bytes are a 32-bit count, low byte first, then texts ended by NUL. {5, 0, 0, 0, 'a', 0,
    // 'b', 0} claims five texts but holds two, so the count becomes 2.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> texts;
    } cases[] = {
        {"empty file", {}, {}},
        {"count cut short", Bytes({3, 0}), {}},
        {"negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}), {}},
        {"count larger than texts", Bytes({5, 0, 0, 0, 'a', 0, 'b', 0}), {"a", "b"}},
        {"huge count", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'x', 0}), {"x"}},
        {"last text without NUL", Bytes({2, 0, 0, 0, 'a', 0, 'b', 'c'}), {"a", "bc"}},
        {"more texts than the count", Bytes({1, 0, 0, 0, 'a', 0, 'b', 0}), {"a"}},
        {"count 0", Bytes({0, 0, 0, 0, 'a', 0}), {}},
    };
    for (const Case& c : cases) {
        Load(c.bytes);
        ASSERT_EQ(TextCount(), int(c.texts.size())) << c.what;
        for (size_t i = 0; i < c.texts.size(); i++) EXPECT_EQ(GetText(int(i)), c.texts[i]) << c.what;
        EXPECT_STREQ(GetText(int(c.texts.size())), "") << c.what;
        // Index 4 lies below the claimed counts of the "larger" and "huge" cases but beyond their
        // real texts, so a bound taken from the file's own count would show here.
        EXPECT_STREQ(GetText(4), c.texts.size() > 4 ? c.texts[4].c_str() : "") << c.what;
    }
}

TEST_F(LanguageTest, FindTextIndexAndCopyTexts)
{
    Load(BuildLanguageBytes(NumberedTexts(10)));
    // The lookup goes by address, not by characters. Its answer for an unknown pointer is 0, which
    // is also the number of the first text, so callers cannot tell the two apart.
    EXPECT_EQ(FindTextIndex(GetText(7)), 7);
    std::string copy = GetText(7);
    EXPECT_EQ(FindTextIndex(copy.c_str()), 0);  // same characters, other address
    EXPECT_EQ(FindTextIndex(nullptr), 0);

    const char* sentinel = "untouched";
    const char* dest[4] = {sentinel, sentinel, sentinel, sentinel};
    // The source pointer is turned into a text number and the copy counts on from there: T3, T4,
    // T5. The last argument decides whether a null is stored behind them, so with 1 the array
    // needs room for one entry more.
    CopyTexts(dest, GetText(3), 3, 0);
    EXPECT_STREQ(dest[0], "T3");
    EXPECT_STREQ(dest[2], "T5");
    EXPECT_EQ(dest[3], sentinel);
    CopyTexts(dest, GetText(8), 3, 1);  // runs past the last text: ""
    EXPECT_STREQ(dest[0], "T8");
    EXPECT_STREQ(dest[1], "T9");
    EXPECT_STREQ(dest[2], "");
    EXPECT_EQ(dest[3], nullptr);

    FreeLanguage();
    EXPECT_EQ(FindTextIndex(copy.c_str()), 0);
}

TEST_F(LanguageTest, TextTables)
{
    struct Table {
        const char* name;
        const char** entries;
        int first, count;
        bool nullEnd;
    } tables[] = {
        {"LeagueLevel", LeagueLevelTexts, 229, 3, true},   {"ClubOption", ClubOptionTexts, 230, 2, true},
        {"LeagueOptionD", LeagueOptionDTexts, 233, 2, true}, {"LeagueOptionB", LeagueOptionBTexts, 236, 2, true},
        {"LeagueOptionA", LeagueOptionATexts, 239, 2, true}, {"ScenarioOption", ScenarioOptionTexts, 242, 2, true},
        {"DriveKind", DriveKindTexts, 245, 4, false},       {"Attribute", AttributeTexts, 249, 28, true},
        {"LeagueKind", LeagueKindTexts, 278, 4, true},      {"Nation", NationTexts, 84, 84, true},
        {"YesNo", YesNoTexts, 286, 2, true},                {"Position", PositionTexts, 169, 30, false},
        {"SquadPosition", SquadPositionTexts, 199, 30, false},
    };
    Load(BuildLanguageBytes(NumberedTexts(464)));
    for (const Table& t : tables) {
        // Both sides are char pointers, so this compares addresses: a table entry must point at
        // the loaded text itself, not at an equal copy.
        for (int i = 0; i < t.count; i++) EXPECT_EQ(t.entries[i], GetText(t.first + i)) << t.name << " " << i;
        if (t.nullEnd) {
            EXPECT_EQ(t.entries[t.count], nullptr) << t.name;
        }
    }
    // Nation codes start at 2, so code 12 is entry 10, which is text 84 + 10 = 94.
    EXPECT_STREQ(NationTexts[12 - 2], "T94");  // the default nation code 12

    // A file too short for the tables fills them with "" rather than with other texts.
    Load(BuildLanguageBytes(NumberedTexts(100)));
    // With 100 texts the nation table gets T84 to T99 in entries 0 to 15. Entry 16 would be text
    // 100, which does not exist, and the positions start at 169.
    EXPECT_STREQ(NationTexts[0], "T84");
    EXPECT_STREQ(NationTexts[16], "");
    EXPECT_STREQ(PositionTexts[0], "");
    EXPECT_EQ(NationTexts[84], nullptr);
}

namespace {

class LanguageFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = platform::MakeTempDir("twklang");
        ASSERT_FALSE(dir.empty());
        old = platform::GetCurrentDir();
        ASSERT_TRUE(platform::SetCurrentDir(dir.c_str()));
    }
    void TearDown() override
    {
        FreeLanguage();
        // This file lies outside the temporary directory, so RemoveTree would leave it behind.
        if (!besideProgram.empty()) platform::RemoveFile(besideProgram.c_str());
        platform::SetCurrentDir(old.c_str());
        platform::RemoveTree(dir.c_str());
    }
    // A failed ASSERT ends just this helper; the calling test goes on.
    void Write(const std::string& name, const std::string& source)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(CompileLanguageSource(source, &bytes, &error)) << error;
        ASSERT_TRUE(platform::WriteWholeFile(name.c_str(), bytes.data(), bytes.size()));
    }
    std::string dir, old, besideProgram;
};

}  // namespace

TEST_F(LanguageFileTest, ProgramDirectoryFirstThenCurrentDirectory)
{
    // A name of its own, so no other test's file beside the program interferes.
    std::string name = "lang_" + dir.substr(dir.size() - 6) + ".ldf";
    Write(name, "0 = home\n");
    LoadLanguageFile(name.c_str());
    EXPECT_STREQ(GetText(0), "home");

    // Set before the file is written, so that TearDown removes it even if the test stops early.
    besideProgram = platform::ExecutableDir() + "/" + name;
    Write(besideProgram, "0 = program\n");
    LoadLanguageFile(name.c_str());
    EXPECT_STREQ(GetText(0), "program");
}

TEST_F(LanguageFileTest, MissingFileIsFatal)
{
    ASSERT_EQ(platform::MakeDirectory("temp"), platform::MakeDirResult::Created);
    // The %s in the name must reach the message unchanged, which shows that the name is not used
    // as a format.
    EXPECT_EXIT(LoadLanguageFile("missing%s.ldf"), ::testing::ExitedWithCode(54), "Cannot open missing%s.ldf.");
}
