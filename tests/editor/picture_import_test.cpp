// Picture import on the demo home: the sizes Convert makes, unreadable sources and unwritable folders,
// and the picture-exists requester's replace, new name, asked-again, cancel and refused names.
#include "editor/picture_exists_requester.h"
#include "core/strings.h"
#include "editor/picture_import.h"
#include "editor_test_support.h"
#include "gfx/canvas.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "tools/demo_art_faces.h"
#include "tools/picture_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using editortest::EditorHomeTest;

namespace {

using Bytes = std::vector<uint8_t>;

// A 24-bit BMP whose pixel (x, y) has red x * 4, green y * 4 and blue seed.
Bytes Gradient(int width, int height, int seed)
{
    Bytes pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            pixels.push_back(uint8_t(seed));
            pixels.push_back(uint8_t(y * 4));
            pixels.push_back(uint8_t(x * 4));
        }
    return MakeBmp(width, height, 24, pixels, {}, 0);
}

Bytes ReadAll(const std::string& path)
{
    std::vector<unsigned char> bytes;
    platform::ReadWholeFile(path.c_str(), &bytes);
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

class PictureImportTest : public EditorHomeTest {
protected:
    void SetUp() override
    {
        EditorHomeTest::SetUp();
        platform::RemoveTree(Path("import").c_str());
        ASSERT_TRUE(platform::MakeDirectory(Path("import").c_str()) == platform::MakeDirResult::Created);
        platform::RemoveTree(Path("pics/player").c_str());
        ASSERT_TRUE(platform::MakeDirectory(Path("pics/player").c_str()) == platform::MakeDirResult::Created);
    }
    // Writes a source picture into the home's "import" folder; its path.
    std::string Source(const char* name, const Bytes& bytes)
    {
        const std::string path = Path(std::string("import/") + name);
        EXPECT_EQ(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()), 1);
        return path;
    }
    int Convert(const std::string& source, char* destination, int size, int width, int height)
    {
        PictureImport import(menu->GetCanvas(), files.get(), menu.get());
        return import.Convert(source.c_str(), destination, size, width, height);
    }
    // A picture of the player folder, converted to 64 x 64 from a gradient of the seed.
    std::string Existing(const char* name, int seed)
    {
        char path[260];
        FormatString(path, sizeof path, "%s\\pics\\player\\%s.spr", HomePath, name);
        EXPECT_EQ(Convert(Source("seed.bmp", Gradient(64, 64, seed)), path, sizeof path, 64, 64), PICTURE_IMPORT_DONE);
        return path;
    }
    // Types a name into the requester's field as the user would end an edit.
    editortest::UserStep Type(const char* name)
    {
        std::string text = name;
        return user.On(PICEXISTS_NAME, [text](Window* w) {
            w->SetInputText(PICEXISTS_NAME, text.c_str());
            w->PostMessage(PICEXISTS_NAME, MM_EDIT, 0);
        });
    }
    // Records the requester's title and whether replace is offered.
    editortest::UserStep Look(std::vector<std::string>* titles, std::vector<int>* replace)
    {
        return user.On(PICEXISTS_NAME, [titles, replace](Window* w) {
            titles->push_back(w->GetText(PICEXISTS_TITLE));
            replace->push_back(w->IsGadgetVisible(PICEXISTS_REPLACE));
        });
    }
};

// The sprite's size follows the request, -1 keeps the picture's own; a 64 x 64 source is copied as it
// is, a scaled one samples its nearest pixels; the key is pure green. The file holds 5-5-5 pixels, so a
// 5-6-5 canvas gets them back without the lowest green bit.
TEST_F(PictureImportTest, ConvertMakesTheRequestedSize)
{
    const struct {
        int sourceWidth, sourceHeight, width, height, expectWidth, expectHeight;
    } cases[] = {
        {64, 64, 64, 64, 64, 64}, {64, 48, 64, 64, 64, 64}, {48, 40, 64, 64, 64, 64},
        {64, 64, 32, 32, 32, 32}, {48, 40, -1, -1, 48, 40}, {50, 30, -1, 64, 50, 64},
    };
    const uint16_t key = menu->GetCanvas()->is565 ? 0x07E0 : 0x03E0;
    const uint16_t mask = menu->GetCanvas()->is565 ? 0xFFDF : 0xFFFF;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " to " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string source = Source("pic.bmp", Gradient(c.sourceWidth, c.sourceHeight, 9));
        char path[260];
        FormatString(path, sizeof path, "%s\\pics\\player\\pic.spr", HomePath);
        platform::RemoveFile(path);
        ASSERT_EQ(Convert(source, path, sizeof path, c.width, c.height), PICTURE_IMPORT_DONE);
        int error = 0;
        Sprite sprite(menu->GetCanvas(), nullptr, path, &error, nullptr, 0);
        ASSERT_EQ(error, 0);
        ASSERT_EQ(sprite.GetWidth(), c.expectWidth);
        ASSERT_EQ(sprite.GetHeight(), c.expectHeight);
        EXPECT_EQ(sprite.GetColorKey() & mask, key & mask);
        EXPECT_TRUE(sprite.GetFlags() & IMAGE_COLOR_KEY);

        Picture expected(source.c_str(), menu->GetCanvas(), nullptr, &error);
        ASSERT_EQ(error, 0);
        ASSERT_NE(expected.ConvertTo16(menu->GetCanvas(), 0), nullptr);
        const uint16_t* got = reinterpret_cast<const uint16_t*>(sprite.GetData());
        const uint16_t* want = reinterpret_cast<const uint16_t*>(expected.pixels);
        for (int y = 0; y < c.expectHeight; y += 7)
            for (int x = 0; x < c.expectWidth; x += 5) {
                const int sx = x * c.sourceWidth / c.expectWidth, sy = y * c.sourceHeight / c.expectHeight;
                ASSERT_EQ(got[y * c.expectWidth + x] & mask, want[sy * c.sourceWidth + sx] & mask) << x << "," << y;
            }
    }
    EXPECT_EQ(Names("pics/player"), std::vector<std::string>{"pic.spr"});
}

// The demo home's sample portrait in each reader's format becomes a 64 x 64 player picture.
TEST_F(PictureImportTest, EverySampleFormatImports)
{
    for (const char* sample : DEMO_SAMPLE_PICTURES) {
        SCOPED_TRACE(sample);
        char path[260];
        FormatString(path, sizeof path, "%s\\pics\\player\\portrait.spr", HomePath);
        platform::RemoveFile(path);
        ASSERT_EQ(Convert(Path(sample), path, sizeof path, 64, 64), PICTURE_IMPORT_DONE);
        int error = 0;
        Sprite sprite(menu->GetCanvas(), nullptr, path, &error, nullptr, 0);
        ASSERT_EQ(error, 0);
        EXPECT_EQ(sprite.GetWidth(), 64);
        EXPECT_EQ(sprite.GetHeight(), 64);
    }
}

// An unreadable source answers 0; an unwritable destination answers the failure and leaves nothing.
TEST_F(PictureImportTest, FailuresWriteNothing)
{
    char path[260];
    FormatString(path, sizeof path, "%s\\pics\\player\\bad.spr", HomePath);
    for (const Bytes& bytes : {Bytes{}, Bytes{'B', 'M', 1, 2, 3}, Bytes(100, 0x41)}) {
        EXPECT_EQ(Convert(Source("bad.bmp", bytes), path, sizeof path, 64, 64), PICTURE_IMPORT_UNREADABLE);
    }
    EXPECT_EQ(Convert(Path("import/missing.bmp"), path, sizeof path, 64, 64), PICTURE_IMPORT_UNREADABLE);
    EXPECT_TRUE(Names("pics/player").empty());

    const std::string source = Source("good.bmp", Gradient(64, 64, 1));
    FormatString(path, sizeof path, "%s\\pics\\nowhere\\good.spr", HomePath);
    EXPECT_EQ(Convert(source, path, sizeof path, 64, 64), PICTURE_IMPORT_WRITE_FAILED);
    EXPECT_FALSE(platform::FileExists(Path("pics/nowhere").c_str()));
    // A folder in the file's place is never replaced.
    ASSERT_TRUE(platform::MakeDirectory(Path("pics/player/taken.spr").c_str()) == platform::MakeDirResult::Created);
    FormatString(path, sizeof path, "%s\\pics\\player\\taken.spr", HomePath);
    user.Then(user.Click(PICEXISTS_REPLACE));
    EXPECT_EQ(Convert(source, path, sizeof path, 64, 64), PICTURE_IMPORT_WRITE_FAILED);
    EXPECT_TRUE(platform::IsDirectory(path));
    EXPECT_EQ(Names("pics/player"), std::vector<std::string>{"taken.spr"});
}

// Replace writes the new picture over the old; the requester names the file and offers replace.
TEST_F(PictureImportTest, ReplaceOverwrites)
{
    const std::string old = Existing("keeper", 1);
    const Bytes before = ReadAll(old);
    std::vector<std::string> titles;
    std::vector<int> replace;
    user.Then(Look(&titles, &replace));
    user.Then(user.Click(PICEXISTS_REPLACE));
    char path[260];
    CopyString(path, old.c_str());
    EXPECT_EQ(Convert(Source("new.bmp", Gradient(64, 64, 200)), path, sizeof path, 64, 64), PICTURE_IMPORT_DONE);
    EXPECT_TRUE(user.Finished());
    EXPECT_EQ(std::string(path), old);
    EXPECT_EQ(titles, std::vector<std::string>{std::string("keeper ") + GetText(433)});
    EXPECT_EQ(replace, std::vector<int>{1});
    EXPECT_NE(ReadAll(old), before);
    EXPECT_EQ(Names("pics/player"), std::vector<std::string>{"keeper.spr"});
}

// A new name writes a new file beside the old one, which stays byte for byte; cancel writes nothing
// and answers as done, with the path of the file already there.
TEST_F(PictureImportTest, NewNameAndCancel)
{
    const std::string old = Existing("keeper", 1);
    const Bytes before = ReadAll(old);
    user.Then(Type("fresh"));
    user.Then(user.Click(PICEXISTS_OK));
    char path[260];
    CopyString(path, old.c_str());
    const std::string source = Source("new.bmp", Gradient(64, 64, 200));
    EXPECT_EQ(Convert(source, path, sizeof path, 64, 64), PICTURE_IMPORT_DONE);
    EXPECT_EQ(std::string(path), std::string(HomePath) + "\\pics\\player\\fresh.spr");
    EXPECT_EQ(ReadAll(old), before);
    EXPECT_EQ(Names("pics/player"), (std::vector<std::string>{"fresh.spr", "keeper.spr"}));

    user.Reset();
    user.Then(user.Click(PICEXISTS_CANCEL));
    CopyString(path, old.c_str());
    EXPECT_EQ(Convert(source, path, sizeof path, 64, 64), PICTURE_IMPORT_DONE);
    EXPECT_TRUE(user.Finished());
    EXPECT_EQ(std::string(path), old);
    EXPECT_EQ(ReadAll(old), before);
    EXPECT_EQ(Names("pics/player"), (std::vector<std::string>{"fresh.spr", "keeper.spr"}));
}

// A typed name that exists too asks again for that file; typing another name hides replace, and the
// proposed name brings it back; replace then writes the second file only.
TEST_F(PictureImportTest, ExistingNameAsksAgain)
{
    const std::string first = Existing("first", 1);
    const std::string second = Existing("second", 2);
    const Bytes firstBytes = ReadAll(first), secondBytes = ReadAll(second);
    std::vector<std::string> titles;
    std::vector<int> replace;
    user.Then(Look(&titles, &replace));
    user.Then(Type("second"));
    user.Then(Look(&titles, &replace));
    user.Then(user.Click(PICEXISTS_OK));
    // The next requester, once it is up.
    user.Then([](MenuSystem& m) {
        Window* top = editortest::UserDriver::Top(m);
        return top && top->FindGadget(PICEXISTS_TITLE) && std::string(top->GetText(PICEXISTS_TITLE)).rfind("second", 0) == 0;
    });
    user.Then(Look(&titles, &replace));
    user.Then(Type("other"));
    user.Then(Look(&titles, &replace));
    user.Then(Type("second"));
    user.Then(Look(&titles, &replace));
    user.Then(user.Click(PICEXISTS_REPLACE));
    char path[260];
    CopyString(path, first.c_str());
    EXPECT_EQ(Convert(Source("new.bmp", Gradient(64, 64, 200)), path, sizeof path, 64, 64), PICTURE_IMPORT_DONE);
    EXPECT_TRUE(user.Finished());
    const std::string exists = std::string(" ") + GetText(433);
    EXPECT_EQ(titles, (std::vector<std::string>{"first" + exists, "first" + exists, "second" + exists, "second" + exists,
                                                "second" + exists}));
    EXPECT_EQ(replace, (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_EQ(std::string(path), second);
    EXPECT_EQ(ReadAll(first), firstBytes);
    EXPECT_NE(ReadAll(second), secondBytes);
    EXPECT_EQ(Names("pics/player"), (std::vector<std::string>{"first.spr", "second.spr"}));
}

// Names that are no plain file name of the folder leave OK without effect: the requester stays until
// cancel, and nothing is written anywhere.
TEST_F(PictureImportTest, RefusedNamesWriteNothing)
{
    const std::string old = Existing("keeper", 1);
    const Bytes before = ReadAll(old);
    int stillOpen = 0;
    for (const char* name : {"..\\..\\x", "a/b", "", "tab\there", "..", "c:x"}) {
        user.Then(Type(name));
        user.Then(user.Click(PICEXISTS_OK));
        user.Then(user.On(PICEXISTS_NAME, [&stillOpen](Window*) { stillOpen++; }));
    }
    user.Then(user.Click(PICEXISTS_CANCEL));
    char path[260];
    CopyString(path, old.c_str());
    EXPECT_EQ(Convert(Source("new.bmp", Gradient(64, 64, 200)), path, sizeof path, 64, 64), PICTURE_IMPORT_DONE);
    EXPECT_TRUE(user.Finished());
    EXPECT_EQ(stillOpen, 6);
    EXPECT_EQ(std::string(path), old);
    EXPECT_EQ(ReadAll(old), before);
    EXPECT_EQ(Names("pics/player"), std::vector<std::string>{"keeper.spr"});
    EXPECT_EQ(Names("pics"), (std::vector<std::string>{"player", "teams"}));
    EXPECT_EQ(Names("import"), (std::vector<std::string>{"new.bmp", "seed.bmp"}));
}

TEST(PictureNames, PlainNamesOnly)
{
    const struct {
        const char* name;
        int plain;
    } cases[] = {
        {"keeper", 1}, {"J. Smith", 1}, {"Müller", 1}, {"a.b", 1}, {"x", 1}, {"Jr.", 1},
        {"", 0}, {".", 0}, {"..", 0}, {"..\\..\\x", 0}, {"a/b", 0}, {"c:x", 0}, {"tab\there", 0}, {"del\x7f", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
    }
    EXPECT_EQ(IsPlainFileName(nullptr), 0);
}
