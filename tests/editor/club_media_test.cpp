// The club's pictures and sound on a demo home, driven as a user would: the sound copied into "sfx"
// with its size limit, a file of "sfx" taken as it is, the progress bar, a copy that stops, playing and
// stopping on a fake device; the picture chooser's entries, its remembered row and the import.
#include "club_editor_support.h"
#include "editor/file_requester.h"
#include "editor/progress_window.h"
#include "gfx/sprite.h"
#include "menu/text_button.h"
#include "platform/fake_audio_device.h"
#include "sound/sound.h"
#include "tools/picture_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using clubtest::ClubEditorTest;
using clubtest::ClubSpec;

namespace {

class ClubMediaTest : public ClubEditorTest {
protected:
    void SetUp() override
    {
        ClubEditorTest::SetUp();
        platform::RemoveTree(Path("sources").c_str());
        MakeFolders({"sources"});
        LastDirectory = Path("sources");
    }
    void TearDown() override
    {
        platform::RemoveTree(Path("sources").c_str());
        LastDirectory.clear();
        ClubEditorTest::TearDown();
    }
    // A file of the size in "sources", sparse.
    static std::string Source(const std::string& name, uint64_t size)
    {
        const std::string path = Path("sources/" + name);
        platform::WriteWholeFile(path.c_str(), "", 0);
        std::filesystem::resize_file(path, size);
        return path;
    }
    // Picks the file of the requester's folder by typing its name.
    void ChooseFile(const std::string& name)
    {
        user.Then(user.On(FILEREQ_NAME, [name](Window* w) { w->SetInputText(FILEREQ_NAME, name.c_str()); }));
        user.Then(user.Click(FILEREQ_OK));
    }
    static std::vector<std::string> Rows(Window* w)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < LIST_ROWS; r++)
            if (w->IsGadgetVisible(LIST_ROW_FIRST + r)) {
                const char* t = w->GetTextButtonText(LIST_ROW_FIRST + r);
                rows.push_back(std::string(t ? t : "") + (w->IsTextButtonSelected(LIST_ROW_FIRST + r) ? "*" : ""));
            }
        return rows;
    }
};

}  // namespace

// Exactly 50 MB is copied; one byte more is refused with text 58 and the default sound.
TEST_F(ClubMediaTest, SoundOfFiftyMegabytesIsCopiedOneMoreIsRefused)
{
    Source("limit.wav", uint64_t(MAX_SOUND_SIZE));
    Source("over.wav", uint64_t(MAX_SOUND_SIZE) + 1);
    ClubEditor editor(menu.get());
    std::string copied, refused, said;
    int64_t size = -1;
    user.Then(user.Click(CLUB_SOUND));
    ChooseFile("limit.wav");
    user.Then(user.On(CLUB_LEAVE, [&](Window*) {
        copied = editor.soundName;
        size = platform::FileSize(Path("sfx/limit.wav").c_str());
    }));
    user.Then(user.Click(CLUB_SOUND));
    ChooseFile("over.wav");
    user.Then(Reply(&said, 0));
    user.Then(user.On(CLUB_LEAVE, [&](Window*) { refused = editor.soundName; }));
    user.Then(user.Click(CLUB_LEAVE));
    editor.Run();
    Finish();
    EXPECT_EQ(copied, "limit.wav");
    EXPECT_EQ(size, MAX_SOUND_SIZE);
    EXPECT_EQ(said, GetText(58));
    EXPECT_EQ(refused, "frei.wav");
    EXPECT_FALSE(platform::FileExists(Path("sfx/over.wav").c_str()));
    EXPECT_EQ(Names("sfx"), (std::vector<std::string>{"frei.wav", "jubel.wav", "limit.wav"}));
    platform::RemoveFile(Path("sfx/limit.wav").c_str());
}

// A sound chosen in "sfx", here reached through a link to it, is taken without a copy and stays
// byte-identical; a short one copies with the bar ending at 100.
TEST_F(ClubMediaTest, SoundInSfxIsTakenAsItIsAndAShortOneEndsAtHundred)
{
    const std::vector<uint8_t> before = FileBytes(Path("sfx/frei.wav"));
    ASSERT_GT(before.size(), 100u);
    const std::string link = Path("sources/alias");
    ASSERT_EQ(platform::MakeSymbolicLink(Path("sfx").c_str(), link.c_str()), 1);
    platform::WriteWholeFile(Path("sources/short.wav").c_str(), "RIFF0123456789012345678901234567890123456789", 44);
    ClubEditor editor(menu.get());
    std::string taken;
    int bar = -1;
    user.Then(user.On(CLUB_SOUND, [&](Window*) { LastDirectory = link; }));
    user.Then(user.Click(CLUB_SOUND));
    ChooseFile("frei.wav");
    user.Then(user.On(CLUB_LEAVE, [&](Window*) {
        taken = editor.soundName;
        LastDirectory = Path("sources");
    }));
    user.Then(user.Click(CLUB_SOUND));
    ChooseFile("short.wav");
    user.Then([&](MenuSystem& m) {
        Window* top = editortest::UserDriver::Top(m);
        if (!top || !top->FindGadget(PROGRESS_BAR)) return false;
        bar = top->GetSliderPos(PROGRESS_BAR, 0);
        return bar == 100;
    });
    user.Then(user.Click(CLUB_LEAVE));
    user.Then(Reply(nullptr, 1));
    editor.Run();
    Finish();
    EXPECT_EQ(taken, "frei.wav");
    EXPECT_EQ(FileBytes(Path("sfx/frei.wav")), before);
    EXPECT_EQ(bar, 100);
    EXPECT_EQ(FileBytes(Path("sfx/short.wav")).size(), 44u);
    EXPECT_EQ(editor.soundName, std::string("short.wav"));
    platform::RemoveFile(Path("sfx/short.wav").c_str());
}

// A copy whose source stops short leaves no file in "sfx" and the sound the club had, and says so.
TEST_F(ClubMediaTest, ACopyThatStopsLeavesNoFileAndTheOldName)
{
    const std::string source = Source("cut.wav", 409600);
    ClubEditor editor(menu.get());
    std::string said;
    user.Then(user.Click(CLUB_SOUND));
    ChooseFile("cut.wav");
    user.Then([&](MenuSystem& m) {
        Window* top = editortest::UserDriver::Top(m);
        if (!top || !top->FindGadget(PROGRESS_BAR)) return false;
        std::filesystem::resize_file(source, 4096);
        return true;
    });
    user.Then(Reply(&said, 0));
    user.Then(user.Click(CLUB_LEAVE));
    editor.Run();
    Finish();
    EXPECT_NE(said.find("cut.wav"), std::string::npos) << said;
    EXPECT_EQ(editor.soundName, std::string("frei.wav"));
    EXPECT_EQ(Names("sfx"), (std::vector<std::string>{"frei.wav", "jubel.wav"}));
}

// The right button plays the club sound and stops it; a new club, and leaving, stop a sound that plays.
TEST_F(ClubMediaTest, ClubSoundPlaysAndStopsOnAFakeDevice)
{
    platform::FakeAudioDevice device;
    int32_t result = -1;
    Sound sound(&device, files.get(), &result, 0);
    ASSERT_EQ(result, 0);
    GlobalSound = &sound;
    ClubEditor editor(menu.get());
    int playing[4] = {-1, -1, -1, -1};
    int streams[4] = {-1, -1, -1, -1};
    auto rclick = [&](int i) {
        return user.On(CLUB_SOUND, [&, i](Window* w) {
            if (i >= 0) editor.OnPage(w, CLUB_SOUND, MM_RBUTTONDOWN, 0);
            playing[std::abs(i)] = editor.playing;
            streams[std::abs(i)] = sound.StreamCount() ? sound.Slot(0).playing : 0;
        });
    };
    user.Then(rclick(0));
    user.Then(rclick(1));
    user.Then(rclick(2));
    user.Then(user.Click(CLUB_NEW));
    user.Then(rclick(-3));
    user.Then(user.Click(CLUB_LEAVE));
    editor.Run();
    Finish();
    EXPECT_EQ(playing[0], 1);
    EXPECT_EQ(streams[0], 1);
    EXPECT_EQ(playing[1], 0);
    EXPECT_EQ(streams[1], 0);
    EXPECT_EQ(playing[2], 1);
    EXPECT_EQ(playing[3], 0);
    EXPECT_EQ(streams[3], 0);
    EXPECT_EQ(editor.playing, 0);
}

// The chooser lists entry 0 and the sprites whose names fit the record; entry 0 gives the kind's
// question mark, a listed sprite its name.
TEST_F(ClubMediaTest, PictureChooserEntries)
{
    const std::string longName = std::string(36, 'x') + ".spr";  // 40 characters
    ASSERT_EQ(platform::CopyFile(Path("pics/teams/big/lions_64x64.spr").c_str(), Path("pics/teams/big/" + longName).c_str(), true), 1);
    WriteClubs({{2, "Lions", {}, -1, 0, 0, 12, 0, "lions_64x64.spr"}});
    ClubEditor editor(menu.get());
    std::vector<std::string> big, small;
    std::string bigChosen, smallChosen;
    user.Then(user.Click(CLUB_CHOOSE_BIG));
    user.Then(user.On(LIST_PICTURE_ACTION, [&](Window* w) { big = Rows(w); }));
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_ACTION));
    user.Then(user.On(CLUB_LEAVE, [&](Window*) { bigChosen = editor.bigPicture; }));
    user.Then(user.Click(CLUB_CHOOSE_SMALL));
    user.Then(user.Click(LIST_ROW_FIRST + 2));
    user.Then(user.On(LIST_PICTURE_ACTION, [&](Window* w) { small = Rows(w); }));
    user.Then(user.Click(LIST_ACTION));
    user.Then(user.On(CLUB_LEAVE, [&](Window*) { smallChosen = editor.smallPicture; }));
    user.Then(user.Click(CLUB_LEAVE));
    user.Then(Reply(nullptr, 1));
    editor.EditClub(2);
    Finish();
    platform::RemoveFile(Path("pics/teams/big/" + longName).c_str());
    // The chooser opens with the row chosen last marked: at first entry 0.
    EXPECT_EQ(big, (std::vector<std::string>{GetText(64) + std::string("*"), "eagles_64x64.spr", "lions_64x64.spr"}));
    EXPECT_EQ(bigChosen, NO_BIG_CLUB_PICTURE);
    EXPECT_EQ(small, (std::vector<std::string>{GetText(64), "eagles_32x32.spr", "lions_32x32.spr*"}));
    EXPECT_EQ(smallChosen, "lions_32x32.spr");
    EXPECT_EQ(editor.smallPictureRow, 2);
}

// An empty folder offers entry 0 only; a remembered row the list no longer reaches marks nothing, and
// OK takes nothing then.
TEST_F(ClubMediaTest, EmptyFolderAndAStaleRow)
{
    const std::string saved = Path("sources/small");
    ASSERT_EQ(platform::RenameFile(Path("pics/teams/small").c_str(), saved.c_str()), 1);
    MakeFolders({"pics/teams/small"});
    ClubEditor editor(menu.get());
    editor.smallPictureRow = 5;
    std::vector<std::string> rows;
    bool open = false;
    user.Then(user.Click(CLUB_CHOOSE_SMALL));
    user.Then(user.On(LIST_PICTURE_ACTION, [&](Window* w) { rows = Rows(w); }));
    user.Then(user.Click(LIST_ACTION));
    user.Then(user.On(LIST_PICTURE_ACTION, [&](Window*) { open = true; }));
    user.Then(user.Click(LIST_CANCEL));
    user.Then(user.Click(CLUB_LEAVE));
    editor.Run();
    Finish();
    platform::RemoveTree(Path("pics/teams/small").c_str());
    ASSERT_EQ(platform::RenameFile(saved.c_str(), Path("pics/teams/small").c_str()), 1);
    EXPECT_EQ(rows, (std::vector<std::string>{GetText(64)}));
    EXPECT_TRUE(open);
    EXPECT_EQ(editor.smallPicture, std::string(NO_SMALL_CLUB_PICTURE));
}

// A 48 x 40 BMP of a 37-character name is imported as a 64 x 64 sprite whose name is cut to fit the
// record's field.
TEST_F(ClubMediaTest, ImportedPictureNameFitsTheRecord)
{
    const std::string base(33, 'a');
    std::vector<uint8_t> pixels(48 * 40 * 3, 0x80);
    const std::vector<uint8_t> bmp = MakeBmp(48, 40, 24, pixels, {}, 0);
    ASSERT_EQ(platform::WriteWholeFile(Path("sources/" + base + ".bmp").c_str(), bmp.data(), bmp.size()), 1);
    ClubEditor editor(menu.get());
    user.Then(user.Click(CLUB_CHOOSE_BIG));
    user.Then(user.Click(LIST_PICTURE_ACTION));
    // The name field shows a long name cut short: the file's row picks it.
    user.Then(user.Click(FILEREQ_ROW_FIRST + 1));
    user.Then(user.Click(FILEREQ_OK));
    user.Then(user.Click(CLUB_LEAVE));
    user.Then(Reply(nullptr, 1));
    editor.Run();
    Finish();
    const std::string stored = std::string(29, 'a') + "_64x64.spr";
    EXPECT_EQ(editor.bigPicture, stored);
    EXPECT_EQ(stored.size(), 39u);
    Sprite* sprite = nullptr;
    SpriteInfo info;
    ASSERT_EQ(menu->GetSprite(Path("pics/teams/big/" + stored).c_str(), 1, &info), 1);
    sprite = info.sprite;
    EXPECT_EQ(sprite->GetWidth(), 64);
    int width = 0, height = 0;
    sprite->GetDimensions(&width, &height);
    EXPECT_EQ(height, 64);
    menu->ReleaseSprite(&info);
    platform::RemoveFile(Path("pics/teams/big/" + stored).c_str());
}

// A stored picture name that is not a plain name shows the question mark, even where it reaches a
// sprite outside the folder, and is kept as it was; a plain one shows its sprite.
TEST_F(ClubMediaTest, StoredPictureNamesStayInTheirFolder)
{
    WriteClubs({{2, "Lions", {}, -1, 0, 0, 12, 0, "..\\big\\lions_64x64.spr"}, {3, "Eagles", {}, -1, 0, 0, 12, 0, "eagles_64x64.spr"}});
    const char* expected[2] = {NO_BIG_CLUB_PICTURE, "eagles_64x64.spr"};
    bool shown[2] = {};
    std::string kept;
    for (int i = 0; i < 2; i++) {
        ClubEditor editor(menu.get());
        user.Reset();
        user.Then(user.On(CLUB_LEAVE, [&, i](Window* w) {
            const SpriteCacheEntry* sprite = menu->FindCachedSprite(MakeCacheKey(expected[i]).c_str());
            shown[i] = sprite && w->GetStaticImage(CLUB_BIG_PICTURE) == sprite->sprite;
            if (i == 0) kept = editor.bigPicture;
        }));
        user.Then(user.Click(CLUB_LEAVE));
        editor.EditClub(2 + i);
        Finish();
    }
    EXPECT_TRUE(shown[0]);
    EXPECT_TRUE(shown[1]);
    EXPECT_EQ(kept, "..\\big\\lions_64x64.spr");
}
