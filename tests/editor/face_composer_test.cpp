// The face composer on the demo home's part library: series lengths and slider labels, moves and their
// limits, reset, leaving with and without changes, the saved picture and its descriptor (golden bytes,
// slot order), hostile descriptors and player names; and the part library's drawing order.
#include "app/setup_resources.h"
#include "database/face_descriptor.h"
#include "editor/face_composer.h"
#include "editor/picture_exists_requester.h"
#include "editor/player_face.h"
#include "editor_test_support.h"
#include "gfx/canvas.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "menu/graphic_gadget.h"
#include "tools/demo_paint.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using editortest::EditorHomeTest;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes DescriptorBytes(const FaceDescriptor& face)
{
    ByteWriter out;
    WriteFaceDescriptor(out, face);
    return out.Bytes();
}

void Slot(Bytes* b, uint8_t variant, int32_t dx, int32_t dy)
{
    b->push_back(variant);
    for (int32_t v : {dx, dy})
        for (int i = 0; i < 4; i++) b->push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

}  // namespace

class FaceComposerTest : public EditorHomeTest {
protected:
    void SetUp() override
    {
        EditorHomeTest::SetUp();
        platform::RemoveTree(Path("pics/player").c_str());
        ASSERT_TRUE(platform::MakeDirectory(Path("pics/player").c_str()) == platform::MakeDirResult::Created);
    }
    // A composer whose page is built but not run, as Run builds it; messages are handed in directly.
    Window* Open(FaceComposer* composer)
    {
        Window* window = CreateFacePageWindow(menu.get(), &composer->windowId);
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        window->userData = composer;
        if (composer->descriptor && composer->descriptor->present) {
            composer->LoadDescriptor();
        } else {
            composer->BuildFace();
            composer->DrawFace();
        }
        composer->unchanged = 1;
        return window;
    }
    static void Press(FaceComposer* composer, Window* window, int id, int times = 1)
    {
        for (int i = 0; i < times; i++) composer->HandleMessage(window, id, MM_BUTTON, 0);
    }
    // Presses the first button of a requester other than the question of language text 41, keeping its text.
    editortest::UserStep Message(std::string* text)
    {
        return [this, text](MenuSystem& m) {
            Window* top = editortest::UserDriver::Top(m);
            if (!top || top->callback != RequesterCallback) return false;
            const std::string lines = editortest::UserDriver::Lines(top);
            if (lines == GetText(41)) return false;
            *text = lines;
            return user.Click(REQUESTER_BUTTON)(m);
        };
    }
    static int Slider(Window* window, int list) { return window->GetSliderPos(FACE_PART_ROWS[list].slider, 0); }

    FaceDescriptor face{};
    char pictureName[40] = "stale";
};

// List 00 with the files 01 to 07 has seven elements and labels 1/7 to 7/7; list 05 with four files
// has five, the first empty; the other set keeps its own four.
TEST_F(FaceComposerTest, SeriesEndAtTheFirstMissingFile)
{
    std::vector<std::string> extra;
    for (int n = 5; n <= 7; n++) {
        extra.push_back(Path("sprites/playerimages/w0" + std::to_string(n) + "_00.spr"));
        ASSERT_EQ(platform::CopyFile(Path("sprites/playerimages/w01_00.spr").c_str(), extra.back().c_str(), true), 1);
    }
    FaceComposer composer(menu.get(), "Tester", pictureName, sizeof pictureName, &face);
    EXPECT_STREQ(pictureName, "");
    Window* window = Open(&composer);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(composer.face, nullptr);
    EXPECT_EQ(composer.face->Count(0), 7);
    int minimum = 0, maximum = 0;
    window->GetSliderRange(FACE_PART_ROWS[0].slider, &minimum, &maximum);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 7);
    // A new composer selects nothing: every slider at 0.
    for (int list = 0; list < FACE_LISTS; list++) EXPECT_EQ(Slider(window, list), 0) << list;
    for (int v = 1; v <= 7; v++) {
        window->SetSliderPos(FACE_PART_ROWS[0].slider, v, 0);
        EXPECT_EQ(std::string(window->GetText(FACE_PART_ROWS[0].label)), std::to_string(v) + "/7");
    }
    for (int list = 1; list < 5; list++) EXPECT_EQ(composer.face->Count(list), 4) << list;
    EXPECT_EQ(composer.face->Count(5), 5);
    EXPECT_EQ(composer.face->Element(5, 0)->sprite, nullptr);
    EXPECT_NE(composer.face->Element(5, 1)->sprite, nullptr);
    EXPECT_EQ(composer.face->Element(5, 5), nullptr);

    // The other set, through the set pop-up's second item.
    composer.HandleMessage(window, FACE_SET, MM_BUTTON, 0);
    composer.HandleMessage(window, 1, MM_ENDRCLICK, 0);
    EXPECT_EQ(composer.set, 0);
    EXPECT_EQ(composer.face->Count(0), 4);
    EXPECT_STREQ(window->GetTextButtonText(FACE_SET), GetText(287));
    menu->DeleteWindow(window);
    for (const std::string& path : extra) platform::RemoveFile(path.c_str());
}

// Eleven moves right stop at 10; up and down leave list 00 where it is; a toggle whose slider selects
// nothing moves nothing; reset puts every slider to 1 and every offset to 0.
TEST_F(FaceComposerTest, MovesStayWithinTenAndResetClears)
{
    FaceComposer composer(menu.get(), "Tester", pictureName, sizeof pictureName, &face);
    Window* window = Open(&composer);
    ASSERT_NE(window, nullptr);
    for (int list : {0, 1, 2}) window->SetTextButtonState(FACE_MOVE_FIRST + list, 1);
    Press(&composer, window, FACE_RIGHT, 11);
    Press(&composer, window, FACE_DOWN, 3);
    for (int list = 0; list < FACE_LISTS; list++)
        for (int i = 0; i < composer.face->Count(list); i++) {
            EXPECT_EQ(composer.face->Element(list, i)->dx, 0);
            EXPECT_EQ(composer.face->Element(list, i)->dy, 0);
        }

    Press(&composer, window, FACE_RESET);
    for (int list = 0; list < FACE_LISTS; list++) EXPECT_EQ(Slider(window, list), 1) << list;
    Press(&composer, window, FACE_RIGHT, 11);
    Press(&composer, window, FACE_UP, 12);
    EXPECT_EQ(composer.face->Element(0, 0)->dx, 10);
    EXPECT_EQ(composer.face->Element(0, 0)->dy, 0);
    EXPECT_EQ(composer.face->Element(1, 0)->dx, 10);
    EXPECT_EQ(composer.face->Element(1, 0)->dy, -10);
    EXPECT_EQ(composer.face->Element(3, 0)->dx, 0);
    Press(&composer, window, FACE_LEFT, 25);
    EXPECT_EQ(composer.face->Element(2, 0)->dx, -10);
    // The step buttons move within the range; the moved element keeps its offset.
    Press(&composer, window, FACE_PART_ROWS[1].plus, 9);
    EXPECT_EQ(Slider(window, 1), 4);
    Press(&composer, window, FACE_PART_ROWS[1].minus, 9);
    EXPECT_EQ(Slider(window, 1), 1);
    EXPECT_EQ(composer.face->Element(1, 0)->dx, -10);
    EXPECT_EQ(composer.unchanged, 0);

    Press(&composer, window, FACE_RESET);
    for (int list = 0; list < FACE_LISTS; list++)
        for (int i = 0; i < composer.face->Count(list); i++) {
            EXPECT_EQ(composer.face->Element(list, i)->dx, 0);
            EXPECT_EQ(composer.face->Element(list, i)->dy, 0);
        }
    // The random face keeps every slider in its range.
    for (int round = 0; round < 20; round++) {
        Press(&composer, window, FACE_RANDOM);
        for (int list = 0; list < FACE_LISTS; list++) {
            EXPECT_GE(Slider(window, list), 1);
            EXPECT_LE(Slider(window, list), composer.face->Count(list));
        }
    }
    menu->DeleteWindow(window);
}

// Leaving an unchanged page (new or loaded) asks nothing; after a change it asks language text 41, and No writes nothing.
TEST_F(FaceComposerTest, LeavingAsksOnlyAfterAChange)
{
    {
        FaceComposer composer(menu.get(), "Tester", pictureName, sizeof pictureName, &face);
        user.Then(user.Click(FACE_LEAVE));
        composer.Run();
        EXPECT_TRUE(user.Finished());
        EXPECT_FALSE(user.TimedOut());
    }
    // A face taken over from the descriptor is unchanged too.
    face.present = 1;
    face.set = 1;
    {
        FaceComposer composer(menu.get(), "Tester", pictureName, sizeof pictureName, &face);
        user.Reset();
        user.Then(user.Click(FACE_LEAVE));
        composer.Run();
        EXPECT_TRUE(user.Finished());
        EXPECT_FALSE(user.TimedOut());
    }
    face = FaceDescriptor{};
    std::string question;
    {
        FaceComposer composer(menu.get(), "Tester", pictureName, sizeof pictureName, &face);
        user.Reset();
        user.Then(user.Click(FACE_PART_ROWS[2].plus));
        user.Then(user.Click(FACE_LEAVE));
        user.Then(user.Answer(&question, 1));
        composer.Run();
        EXPECT_TRUE(user.Finished());
    }
    EXPECT_EQ(question, GetText(41));
    EXPECT_STREQ(pictureName, "");
    EXPECT_EQ(face, FaceDescriptor{});
    EXPECT_TRUE(Names("pics/player").empty());
}

// A composed face saved on leaving: the picture named after the player, the descriptor in its slot order
// (00, 01, 04, 05, 03, 02) as golden bytes; loaded again it shows the same face and saves the same bytes.
TEST_F(FaceComposerTest, SavedFaceLoadsAgain)
{
    FaceComposer composer(menu.get(), "Ann Lee", pictureName, sizeof pictureName, &face);
    user.Then(user.Click(FACE_RESET));
    user.Then(user.Click(FACE_PART_ROWS[1].plus));
    user.Then(user.Click(FACE_PART_ROWS[4].plus));
    user.Then(user.Click(FACE_PART_ROWS[4].plus));
    user.Then(user.Click(FACE_PART_ROWS[5].plus));
    user.Then(user.Click(FACE_PART_ROWS[2].plus));
    user.Then(user.Click(FACE_PART_ROWS[2].plus));
    user.Then(user.Click(FACE_PART_ROWS[2].plus));
    user.Then(user.Click(FACE_MOVE_FIRST + 2));
    user.Then(user.Click(FACE_RIGHT));
    user.Then(user.Click(FACE_RIGHT));
    user.Then(user.Click(FACE_DOWN));
    user.Then(user.Click(FACE_MOVE_FIRST + 2));
    user.Then(user.Click(FACE_MOVE_FIRST + 0));
    user.Then(user.Click(FACE_LEFT));
    user.Then(user.Click(FACE_DOWN));
    user.Then(user.Click(FACE_LEAVE));
    user.Then(user.Answer(nullptr, 0));
    composer.Run();
    ASSERT_TRUE(user.Finished());
    EXPECT_STREQ(pictureName, "Ann Lee.spr");
    EXPECT_EQ(Names("pics/player"), std::vector<std::string>{"Ann Lee.spr"});

    Bytes golden = {1, 0, 0, 0, 1, 0, 0, 0};
    Slot(&golden, 0, -1, 0);  // list 00: sideways only
    Slot(&golden, 1, 0, 0);   // list 01
    Slot(&golden, 2, 0, 0);   // list 04
    Slot(&golden, 1, 0, 0);   // list 05: its first file
    Slot(&golden, 0, 0, 0);   // list 03
    Slot(&golden, 3, 2, 1);   // list 02
    ASSERT_EQ(golden.size(), FACE_DESCRIPTOR_SIZE);
    EXPECT_EQ(DescriptorBytes(face), golden);

    // The picture is the page's face: a keyed 64 x 64 sprite.
    int error = 0;
    Sprite saved(menu->GetCanvas(), nullptr, Path("pics/player/Ann Lee.spr").c_str(), &error, nullptr, 0);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(saved.GetWidth(), 64);
    EXPECT_EQ(saved.GetHeight(), 64);
    EXPECT_TRUE(saved.GetFlags() & IMAGE_COLOR_KEY);

    FaceComposer again(menu.get(), "Ann Lee", pictureName, sizeof pictureName, &face);
    Window* window = Open(&again);
    ASSERT_NE(window, nullptr);
    const int expected[FACE_LISTS] = {1, 2, 4, 1, 3, 2};
    for (int list = 0; list < FACE_LISTS; list++) EXPECT_EQ(Slider(window, list), expected[list]) << list;
    EXPECT_EQ(again.face->Element(2, 3)->dx, 2);
    EXPECT_EQ(again.face->Element(2, 3)->dy, 1);
    EXPECT_EQ(again.face->Element(0, 0)->dx, -1);
    Graphic* graphic = window->GetGraphic(FACE_GRAPHIC);
    ASSERT_NE(graphic, nullptr);
    const uint16_t mask = menu->GetCanvas()->is565 ? 0xFFDF : 0xFFFF;
    const uint16_t* drawn = reinterpret_cast<const uint16_t*>(graphic->GetSprite()->GetData());
    const uint16_t* stored = reinterpret_cast<const uint16_t*>(saved.GetData());
    int differing = 0;
    for (int i = 0; i < 64 * 64; i++) differing += (drawn[i] & mask) != (stored[i] & mask);
    EXPECT_EQ(differing, 0);

    // Saved again over its own file (replace): the same 62 bytes.
    const FaceDescriptor first = face;
    user.Reset();
    user.Then(user.Click(PICEXISTS_REPLACE));
    EXPECT_EQ(again.Save(), 1);
    EXPECT_EQ(DescriptorBytes(face), DescriptorBytes(first));
    EXPECT_EQ(again.unchanged, 1);
    menu->DeleteWindow(window);
}

// Variants beyond their lists (200, 255) select nothing and touch no element; offsets of 2^31-1 are
// taken as 10. Saved, such a part is variant 255 with no offset, and save-load-save keeps the bytes.
TEST_F(FaceComposerTest, HostileDescriptorLoadsSafely)
{
    face.present = 1;
    face.set = 0;
    face.parts[0] = {200, INT32_MAX, INT32_MIN};
    face.parts[1] = {255, INT32_MAX, INT32_MAX};
    face.parts[2] = {1, INT32_MAX, -INT32_MAX};
    face.parts[3] = {5, 3, 3};  // list 05 has five elements: 5 is beyond it
    face.parts[4] = {0, -4, 4};
    face.parts[5] = {3, 0, 0};
    FaceComposer composer(menu.get(), "Bo", pictureName, sizeof pictureName, &face);
    Window* window = Open(&composer);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(composer.set, 0);
    EXPECT_EQ(Slider(window, 0), 0);
    EXPECT_EQ(Slider(window, 1), 0);
    EXPECT_EQ(Slider(window, 5), 0);
    for (int list : {0, 1, 5})
        for (int i = 0; i < composer.face->Count(list); i++) {
            EXPECT_EQ(composer.face->Element(list, i)->dx, 0);
            EXPECT_EQ(composer.face->Element(list, i)->dy, 0);
        }
    EXPECT_EQ(Slider(window, 4), 2);
    EXPECT_EQ(composer.face->Element(4, 1)->dx, 10);
    EXPECT_EQ(composer.face->Element(4, 1)->dy, -10);
    EXPECT_EQ(composer.face->Element(3, 0)->dx, -4);

    ASSERT_EQ(composer.Save(), 1);
    Bytes golden = {1, 0, 0, 0, 0, 0, 0, 0};
    Slot(&golden, 255, 0, 0);
    Slot(&golden, 255, 0, 0);
    Slot(&golden, 1, 10, -10);
    Slot(&golden, 255, 0, 0);
    Slot(&golden, 0, -4, 4);
    Slot(&golden, 3, 0, 0);
    EXPECT_EQ(DescriptorBytes(face), golden);
    menu->DeleteWindow(window);

    FaceComposer again(menu.get(), "Bo", pictureName, sizeof pictureName, &face);
    window = Open(&again);
    ASSERT_NE(window, nullptr);
    user.Then(user.Click(PICEXISTS_REPLACE));
    ASSERT_EQ(again.Save(), 1);
    EXPECT_EQ(DescriptorBytes(face), golden);
    menu->DeleteWindow(window);
}

// A player name that is no plain file name: the save says so, writes nothing and the page stays open
// until it is left without saving; a name holding '%' is taken as it stands.
TEST_F(FaceComposerTest, HostilePlayerNamesWriteNothing)
{
    for (const char* name : {"..\\..\\x", "a/b", "tab\there", "c:x"}) {
        SCOPED_TRACE(name);
        FaceDescriptor before{};
        face = before;
        FaceComposer composer(menu.get(), name, pictureName, sizeof pictureName, &face);
        std::string message;
        int stillOpen = 0;
        user.Reset();
        user.Then(user.Click(FACE_RESET));
        user.Then(user.Click(FACE_LEAVE));
        user.Then(user.Answer(nullptr, 0));
        user.Then(Message(&message));
        user.Then(user.On(FACE_GRAPHIC, [&stillOpen](Window*) { stillOpen = 1; }));
        user.Then(user.Click(FACE_LEAVE));
        user.Then(user.Answer(nullptr, 1));
        composer.Run();
        EXPECT_TRUE(user.Finished());
        EXPECT_EQ(stillOpen, 1);
        EXPECT_NE(message.find(name), std::string::npos) << message;
        EXPECT_STREQ(pictureName, "");
        EXPECT_EQ(face, before);
        EXPECT_TRUE(Names("pics/player").empty());
        EXPECT_EQ(Names("pics"), (std::vector<std::string>{"player", "teams"}));
    }
    FaceComposer composer(menu.get(), "100%s %d", pictureName, sizeof pictureName, &face);
    Window* window = Open(&composer);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetText(FACE_NAME), "100%s %d");
    Press(&composer, window, FACE_RESET);
    ASSERT_EQ(composer.Save(), 1);
    EXPECT_STREQ(pictureName, "100%s %d.spr");
    menu->DeleteWindow(window);
}

// The library draws background 00, lists 00 to 05 in that order at their offsets, then background 01;
// the empty element and indices beyond a list draw nothing.
TEST(PlayerFaceDraw, LayersInListOrder)
{
    const std::string home = platform::MakeTempDir("twkface");
    ASSERT_FALSE(home.empty());
    for (const char* folder : {"sprites", "sprites/playerimages"})
        ASSERT_TRUE(platform::MakeDirectory((home + "/" + folder).c_str()) == platform::MakeDirResult::Created);
    const uint32_t colours[FACE_LISTS] = {0xF80000, 0x00C000, 0x0000F8, 0xF8F800, 0x00F8F8, 0xF800F8};
    auto save = [&](const DemoArt& art, const std::string& name) {
        ASSERT_EQ(SaveDemoSprite(art, (home + "/sprites/playerimages/" + name).c_str(), DEMO_GREEN_KEY), 1);
    };
    DemoArt back(64, 64);
    paint::FillRect(back, 0, 0, 64, 64, 0x808080);
    save(back, "bg01_00.spr");
    DemoArt top = paint::Transparent(64, 64);
    paint::FillRect(top, 0, 0, 64, 1, 0xF8F8F8);
    save(top, "bg01_01.spr");
    for (int list = 0; list < FACE_LISTS; list++) {
        DemoArt part = paint::Transparent(64, 64);
        paint::FillRect(part, 10 + 4 * list, 10 + 4 * list, 20, 20, colours[list]);
        save(part, "b01_0" + std::to_string(list) + ".spr");
    }
    std::unique_ptr<LoadClass> files(SetupResources((home + "/").c_str()));
    Canvas format;
    PlayerFace face(&format, files.get(), 0);
    for (int list = 0; list < 5; list++) EXPECT_EQ(face.Count(list), 1);
    EXPECT_EQ(face.Count(5), 2);

    Picture picture(64, 64, 16);
    ASSERT_NE(picture.pixels, nullptr);
    Canvas canvas;
    picture.AttachCanvas(&canvas);
    auto pixel = [&](int x, int y) { return reinterpret_cast<const uint16_t*>(picture.pixels)[y * 64 + x]; };
    auto colour = [&](uint32_t rgb) { return uint16_t(canvas.ColorFromRGB((rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16)); };

    const uint8_t all[FACE_LISTS] = {0, 0, 0, 0, 0, 1};
    face.Draw(&canvas, 0, 0, all);
    const struct {
        int x, y, list;  // list -1: background 00, 6: background 01
    } points[] = {{10, 10, 0}, {15, 15, 1}, {19, 19, 2}, {23, 23, 3}, {29, 29, 4}, {30, 30, 5}, {49, 49, 5},
                  {60, 60, -1}, {5, 0, 6}, {20, 0, 6}};
    for (const auto& p : points) {
        const uint32_t rgb = p.list == -1 ? 0x808080 : p.list == 6 ? 0xF8F8F8 : colours[p.list];
        EXPECT_EQ(pixel(p.x, p.y), colour(rgb)) << p.x << "," << p.y;
    }

    // No beard (element 0), a head beyond its list, and the hair moved by (-10, +10).
    face.Element(1, 0)->dx = -10;
    face.Element(1, 0)->dy = 10;
    const uint8_t some[FACE_LISTS] = {7, 0, 0, 0, 0, 0};
    face.Draw(&canvas, 0, 0, some);
    EXPECT_EQ(pixel(10, 10), colour(0x808080));
    EXPECT_EQ(pixel(4, 24), colour(colours[1]));
    EXPECT_EQ(pixel(45, 45), colour(colours[4]));
    EXPECT_EQ(pixel(48, 48), colour(0x808080));
    face.ResetOffsets();
    EXPECT_EQ(face.Element(1, 0)->dx, 0);
    EXPECT_EQ(face.Element(1, 0)->dy, 0);
    files.reset();
    platform::RemoveTree(home.c_str());
}
