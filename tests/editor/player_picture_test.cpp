// The player editor's picture chooser and picture options on the demo home: the listed names, the
// no-picture entry, a chosen picture emptying the face and the options' start and choices, and an
// import that shows the new picture in the options.
#include "database/face_descriptor.h"
#include "database/player.h"
#include "editor/file_requester.h"
#include "editor/list_dialog.h"
#include "editor/picture_import.h"
#include "editor/player_editor.h"
#include "editor/player_picture_options.h"
#include "editor_test_support.h"
#include "gfx/sprite.h"
#include "menu/popup_menu.h"
#include "tools/demo_art_faces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using editortest::EditorHomeTest;
using Bytes = std::vector<uint8_t>;

class PlayerPictureTest : public EditorHomeTest {
protected:
    void SetUp() override
    {
        EditorHomeTest::SetUp();
        ASSERT_EQ(menu->LoadPopupSkin("rkmenu"), 1);
        menu->GetTextStyle()->fontName = "BANKGOTHIC_08";
        platform::RemoveTree(Path("pics/player").c_str());
        ASSERT_TRUE(platform::MakeDirectory(Path("pics/player").c_str()) == platform::MakeDirResult::Created);
        for (const char* name : {"abcdefghijkl.spr", "abcdefghijklm.spr", "x.SPR", "notes.txt"})
            ASSERT_EQ(platform::CopyFile(Path("sprites/q_mark_064.spr").c_str(), Path(std::string("pics/player/") + name).c_str(), true), 1);
        ASSERT_TRUE(platform::MakeDirectory(Path("pics/player/dir.spr").c_str()) == platform::MakeDirResult::Created);
        editor = std::make_unique<PlayerEditor>(menu.get());
        editor->player = &player;
        CopyString(player.picture, "old.spr");
        editor->face.present = 1;
        editor->face.set = 0;
        editor->face.parts[2] = {3, 4, 5};
    }
    void TearDown() override
    {
        editor->player = nullptr;
        editor.reset();
        EditorHomeTest::TearDown();
    }
    // Item i of the open pop-up menu.
    editortest::UserStep Choose(int item)
    {
        return [item](MenuSystem& m) {
            PopupMenu* popup = m.GetPopup();
            if (!popup || !popup->open) return false;
            const Rect r = popup->ItemRect(item);
            const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            m.PushInput(1, WM_MOUSEMOVE, 0, x, y);
            m.PushInput(1, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
            m.PushInput(1, WM_LBUTTONUP, 0, x, y);
            return true;
        };
    }

    Player player;
    std::unique_ptr<PlayerEditor> editor;
};

// Sprite files of at most 16 characters are listed after the no-picture entry, in any case of ".spr";
// a longer name, another extension and a folder are not. Cancel changes nothing.
TEST_F(PlayerPictureTest, ChooserListsShortPictureNames)
{
    std::vector<std::string> rows;
    int hidden = 0;
    user.Then(user.On(LIST_ROW_FIRST, [&](Window* w) {
        for (int r = 0; r < LIST_ROWS; r++) {
            if (w->IsGadgetVisible(LIST_ROW_FIRST + r)) rows.push_back(w->GetTextButtonText(LIST_ROW_FIRST + r));
            else hidden++;
        }
    }));
    user.Then(user.Click(LIST_CANCEL));
    editor->ChoosePicture();
    EXPECT_TRUE(user.Finished());
    EXPECT_EQ(rows, (std::vector<std::string>{GetText(64), "abcdefghijkl.spr", "x.SPR"}));
    EXPECT_EQ(hidden, LIST_ROWS - 3);
    EXPECT_STREQ(player.picture, "old.spr");
    EXPECT_EQ(editor->face.present, 1u);
}

// The no-picture entry sets "q_mark_064.spr" without the options and empties the face.
TEST_F(PlayerPictureTest, NoPictureEntrySkipsTheOptions)
{
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_ACTION));
    editor->ChoosePicture();
    EXPECT_TRUE(user.Finished());
    EXPECT_FALSE(user.TimedOut());
    EXPECT_STREQ(player.picture, "q_mark_064.spr");
    EXPECT_EQ(editor->face, FaceDescriptor{});
}

// A list longer than its rows scrolls by its arrows: the rows follow, the marked picture stays marked
// in the row that shows it, and back in its row OK takes it.
TEST_F(PlayerPictureTest, LongChooserScrollsWithItsMark)
{
    for (int i = 1; i <= 16; i++) {
        char name[32];
        FormatString(name, sizeof name, "pics/player/p%02d.spr", i);
        ASSERT_EQ(platform::CopyFile(Path("sprites/q_mark_064.spr").c_str(), Path(name).c_str(), true), 1);
    }
    struct Seen {
        std::vector<std::string> rows;
        int selected = -1;
    };
    Seen top, down, up;
    auto look = [](Seen* seen) {
        return [seen](Window* w) {
            for (int r = 0; r < LIST_ROWS; r++) {
                seen->rows.push_back(w->GetTextButtonText(LIST_ROW_FIRST + r));
                if (w->IsTextButtonSelected(LIST_ROW_FIRST + r)) seen->selected = r;
            }
        };
    };
    user.Then(user.Click(LIST_ROW_FIRST + 2));
    user.Then(user.On(LIST_ROW_FIRST, look(&top)));
    user.Then(user.Click(LIST_DOWN));
    user.Then(user.On(LIST_ROW_FIRST, look(&down)));
    user.Then(user.Click(LIST_UP));
    user.Then(user.On(LIST_ROW_FIRST, look(&up)));
    user.Then(user.Click(LIST_ACTION));
    user.Then(user.On(PICOPT_OPTION, [](Window*) {}));
    user.Then(user.Click(PICOPT_OK));
    editor->ChoosePicture();
    ASSERT_TRUE(user.Finished()) << user.StepsDone();
    ASSERT_EQ(top.rows.size(), size_t(LIST_ROWS));
    EXPECT_EQ(top.selected, 2);
    EXPECT_EQ(std::vector<std::string>(down.rows.begin(), down.rows.end() - 1),
              std::vector<std::string>(top.rows.begin() + 1, top.rows.end()));
    EXPECT_EQ(down.selected, 1);
    EXPECT_EQ(up.rows, top.rows);
    EXPECT_EQ(up.selected, 2);
    EXPECT_EQ(player.picture, top.rows[2]);
}

// A listed picture: the options start at the first item of each choice (flag word 1, option 0) and
// show the picture; the choices become the appearance values; the composed face is gone.
TEST_F(PlayerPictureTest, PictureEmptiesTheFaceAndTakesTheOptions)
{
    std::string flag, option;
    Sprite* shown = nullptr;
    Sprite* questionMark = nullptr;
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    user.Then(user.Click(LIST_ACTION));
    user.Then(user.On(PICOPT_OPTION, [&](Window* w) {
        flag = w->GetTextButtonText(PICOPT_FLAG);
        option = w->GetTextButtonText(PICOPT_OPTION);
        shown = w->GetStaticImage(PICOPT_PICTURE);
        EXPECT_EQ(editor->face.set, 1u);
        EXPECT_EQ(editor->face.present, 0u);
    }));
    user.Then(user.Click(PICOPT_OK));
    player.appearance = 7;
    player.appearanceFlag = 7;
    editor->ChoosePicture();
    ASSERT_TRUE(user.Finished());
    EXPECT_EQ(flag, GetText(286));
    EXPECT_EQ(option, GetText(414));
    EXPECT_NE(shown, questionMark);
    EXPECT_STREQ(player.picture, "abcdefghijkl.spr");
    EXPECT_EQ(player.appearance, 0);
    EXPECT_EQ(player.appearanceFlag, 0);
    FaceDescriptor expected{};
    expected.set = 1;
    EXPECT_EQ(editor->face, expected);

    // The second item of the two-way choice and the third of the four-way one.
    user.Reset();
    user.Then(user.Click(LIST_ROW_FIRST + 2));
    user.Then(user.Click(LIST_ACTION));
    // The options share ids with the chooser: 1047 is theirs alone.
    user.Then(user.On(PICOPT_OPTION, [](Window*) {}));
    user.Then(user.Click(PICOPT_FLAG));
    user.Then(Choose(1));
    user.Then(user.Click(PICOPT_OPTION));
    user.Then(Choose(2));
    user.Then(user.On(PICOPT_OPTION, [&](Window* w) {
        flag = w->GetTextButtonText(PICOPT_FLAG);
        option = w->GetTextButtonText(PICOPT_OPTION);
    }));
    user.Then(user.Click(PICOPT_OK));
    editor->ChoosePicture();
    ASSERT_TRUE(user.Finished()) << user.StepsDone();
    EXPECT_EQ(flag, GetText(287));
    EXPECT_EQ(option, GetText(416));
    EXPECT_STREQ(player.picture, "x.SPR");
    EXPECT_EQ(player.appearance, 2);
    EXPECT_EQ(player.appearanceFlag, 1);
    expected.set = 0;
    expected.parts[3].variant = 2;
    EXPECT_EQ(editor->face, expected);
}

// An import through the chooser: the file requester's choice becomes "pics\player\<name>.spr", the
// options show that new picture, and the player takes it; the chooser closes. An unreadable source says
// language text 1 and changes nothing.
TEST_F(PlayerPictureTest, ImportShowsTheNewPictureInTheOptions)
{
    platform::RemoveTree(Path("import").c_str());
    ASSERT_TRUE(platform::MakeDirectory(Path("import").c_str()) == platform::MakeDirResult::Created);
    ASSERT_EQ(platform::CopyFile(Path(DEMO_SAMPLE_PICTURES[0]).c_str(), Path("import/portrait.bmp").c_str(), true), 1);
    ASSERT_EQ(platform::WriteWholeFile(Path("import/broken.bmp").c_str(), "BM", 2), 1);
    LastDirectory = Path("import");

    std::string message;
    user.Then(user.Click(LIST_PICTURE_ACTION));
    user.Then(user.Click(FILEREQ_ROW_FIRST + 1));  // "..", then broken.bmp
    user.Then(user.Click(FILEREQ_OK));
    user.Then(user.Answer(&message, 0));
    editor->ChoosePicture();
    ASSERT_TRUE(user.Finished()) << user.StepsDone();
    EXPECT_EQ(message, GetText(1));
    EXPECT_STREQ(player.picture, "old.spr");
    EXPECT_EQ(editor->face.present, 1u);

    Bytes shown;
    user.Reset();
    user.Then(user.Click(LIST_PICTURE_ACTION));
    user.Then(user.Click(FILEREQ_ROW_FIRST + 2));
    user.Then(user.Click(FILEREQ_OK));
    user.Then(user.On(PICOPT_OPTION, [&](Window* w) {
        const Sprite* s = w->GetStaticImage(PICOPT_PICTURE);
        if (s) shown.assign(s->GetData(), s->GetData() + s->GetDataSize());
    }));
    user.Then(user.Click(PICOPT_OK));
    editor->ChoosePicture();
    ASSERT_TRUE(user.Finished()) << user.StepsDone();
    EXPECT_STREQ(player.picture, "portrait.spr");
    int error = 0;
    Sprite written(menu->GetCanvas(), nullptr, Path("pics/player/portrait.spr").c_str(), &error, nullptr, 0);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(shown, Bytes(written.GetData(), written.GetData() + written.GetDataSize()));
    FaceDescriptor expected{};
    expected.set = 1;
    EXPECT_EQ(editor->face, expected);
    LastDirectory.clear();
}
