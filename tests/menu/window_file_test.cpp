// Window files and the backgrounds built from them: the head forms, refused counts, the shape cut out
// by the flood fill from the border, and the gradient fill with its corners and dither.
#include "core/byte_writer.h"
#include "gfx/canvas.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu/window_background.h"
#include "menu/window_file.h"
#include "toolkit_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace menutest;

namespace {

// Checks window files from raw bytes up to the picture a window shows. The format tests encode or
// hand-build bytes and decode them without a menu. The window tests write pieces and a window file
// into a temporary folder, have a MenuSystem create the window from them, and then sample its
// background for opacity and colour. The gradient tests run the fill in both pixel modes, 5-5-5
// and 5-6-5, and reduce pixels to five-bit channels so that one set of expected values serves
// both.
constexpr uint32_t UNSET = WINDOW_COLOUR_UNSET;
// 128 is exactly 16 x 8, the edge of a five-bit step, so a small negative dither drops a channel
// to 15 while a small positive one leaves it at 16.
constexpr uint32_t GREY = 0x808080;

// Whether the window's background shows at a point of the window (window coordinates).
bool Opaque(Window* w, int x, int y)
{
    // A window without a background counts as transparent everywhere, so a test that expects
    // transparency needs an opaque point beside it to prove that something was built.
    return w->background && w->background->IsOpaqueAt(w->background->GetData(), w->background->GetDataSize(), x, y);
}

uint16_t PixelAt(Window* w, int x, int y)
{
    return reinterpret_cast<const uint16_t*>(w->background->GetData())[size_t(y) * w->background->GetWidth() + x];
}

// The three channels of a pixel, 5 bits each.
void Channels(uint16_t p, int is565, int out[3])
{
    // In 5-6-5 green has six bits and its lowest is dropped, which makes both layouts comparable:
    // mid grey is 0x8410 there and 0x4210 in 5-5-5, and both give 16, 16, 16.
    out[0] = is565 ? p >> 11 : (p >> 10) & 31;
    out[1] = is565 ? (p >> 6) & 31 : (p >> 5) & 31;
    out[2] = p & 31;
}

}  // namespace

TEST(WindowFileFormat, HeadForms)
{
    // The version sets the entry size: a four-byte id with a name field of 260 bytes in version 1,
    // or of 64 bytes in version 0. A file that starts with a bare count has no version word and
    // reads as version 0.
    const struct {
        const char* what;
        WindowFileHead head;
        uint32_t version;
        uint32_t firstWord;
        size_t entrySize;
    } cases[] = {
        {"0x12340001: a count, then 264-byte entries", WINDOW_HEAD_VERSIONED, 1, 0x12340001, 264},
        {"a head of 3: three 68-byte entries at once", WINDOW_HEAD_COUNT, 0, 3, 68},
        {"0x12340000: version 0, a count, then 68-byte entries", WINDOW_HEAD_VERSIONED, 0, 0x12340000, 68},
    };
    for (const auto& c : cases) {
        WindowFile f = WindowFileContent(c.version, {"a.spr", "b.spr", "c.spr"}, {Place(-5, 3, 2), Place(20, -7, 1)});
        std::vector<uint8_t> bytes = WindowFileBytes(f, c.head);
        const size_t headSize = c.head == WINDOW_HEAD_VERSIONED ? 8 : 4;
        ASSERT_EQ(bytes.size(), headSize + 3 * c.entrySize + 4 + 2 * 6) << c.what;
        EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24, c.firstWord) << c.what;
        WindowFile read;
        ASSERT_EQ(DecodeWindowFile(bytes.data(), bytes.size(), &read), WINDOW_FILE_OK) << c.what;
        EXPECT_EQ(read.version, c.version) << c.what;
        ASSERT_EQ(read.entries.size(), 3u) << c.what;
        EXPECT_EQ(read.entries[1].id, 8u) << c.what;
        EXPECT_EQ(read.entries[2].name, "c.spr") << c.what;
        ASSERT_EQ(read.placements.size(), 2u) << c.what;
        EXPECT_EQ(read.placements[0].x, -5) << c.what;
        EXPECT_EQ(read.placements[1].y, -7) << c.what;
        EXPECT_EQ(read.placements[0].sprite, 2) << c.what;
    }
}

TEST(WindowFileFormat, CountsBeyondTheFileAreRefusedNamesEndInTheirField)
{
    // Builds bytes whose counts need not match what follows: placements is the number written,
    // placed the number of records really there. The count argument is ignored for a head without
    // the magic in its upper half, because such a head is the count itself.
    auto bytesOf = [](uint32_t head, uint32_t count, size_t entries, size_t entrySize, uint32_t placements,
                      size_t placed) {
        ByteWriter w;
        w.U32(head);
        if (head >> 16 == WINDOW_FILE_MAGIC) w.U32(count);
        for (size_t i = 0; i < entries * entrySize; i++) w.U8('A');  // no NUL in any name
        w.U32(placements);
        for (size_t i = 0; i < placed * 6; i++) w.U8(1);
        return w.Bytes();
    };
    // A file may have at most 10000 placements. A count is also refused when the file is too short
    // for it; the product 0x00FFFFFF x 264 = 4429184760 does not fit in 32 bits, so such a check
    // needs a wider type or a division. A file of zero entries and zero placements is valid.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        WindowFileResult result;
    } cases[] = {
        {"10000 placements", bytesOf(0x12340001, 1, 1, 264, 10000, 10000), WINDOW_FILE_OK},
        {"10001 placements", bytesOf(0x12340001, 1, 1, 264, 10001, 10001), WINDOW_FILE_INVALID},
        {"a sprite count the file cannot hold", bytesOf(0x12340001, 0x00FFFFFF, 1, 264, 0, 0), WINDOW_FILE_INVALID},
        {"a bare count the file cannot hold", bytesOf(0xFFFFFFF0, 0, 1, 68, 0, 0), WINDOW_FILE_INVALID},
        {"placements cut short", bytesOf(0x12340001, 1, 1, 264, 5, 2), WINDOW_FILE_INVALID},
        {"no placement count", std::vector<uint8_t>{1, 0, 0, 0}, WINDOW_FILE_INVALID},
        {"empty", std::vector<uint8_t>{}, WINDOW_FILE_INVALID},
        {"no pieces at all", bytesOf(0, 0, 0, 68, 0, 0), WINDOW_FILE_OK},
    };
    for (const auto& c : cases) {
        WindowFile f;
        EXPECT_EQ(DecodeWindowFile(c.bytes.data(), c.bytes.size(), &f), c.result) << c.what;
        if (c.result != WINDOW_FILE_OK) {
            EXPECT_TRUE(f.entries.empty() && f.placements.empty()) << c.what;
        }
    }
    // A name that fills its field ends there, and what follows is read in its place.
    for (uint32_t head : {0x12340001u, 1u}) {
        std::vector<uint8_t> bytes = bytesOf(head, 1, 1, head == 1 ? 68 : 264, 1, 1);
        WindowFile f;
        ASSERT_EQ(DecodeWindowFile(bytes.data(), bytes.size(), &f), WINDOW_FILE_OK);
        EXPECT_EQ(f.entries[0].name, std::string(head == 1 ? 64 : 260, 'A'));
        // The filler bytes of 1 give 0x0101. A name read past its field would have moved this
        // record, and a record read too early would give 0x4141.
        EXPECT_EQ(f.placements[0].x, 0x0101);
    }
}

// Windows built from files in a folder of pieces: red 25 x 25 squares and a blue 5 x 5 overlay.
class WindowFileWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.Sprite16("square.spr", 25, 25, RED_555);
        home.Sprite16("small.spr", 10, 10, RED_555);
        home.Sprite16("mark.spr", 5, 5, BLUE_555);
        // The menu is given the file layer inside home, so TearDown deletes it before the
        // fixture's members, and with them the folder, are destroyed.
        menu = new MenuSystem(nullptr, nullptr, &home.files, 800, 600);
    }
    void TearDown() override { delete menu; }

    Window* Make(const std::string& file, const std::vector<std::string>& pieces,
                 const std::vector<WindowFilePlacement>& placements, uint32_t colour = GREY,
                 const char* overlay = nullptr)
    {
        home.WindowFileOf(file, pieces, placements);
        return menu->FindWindow(menu->CreateFileWindow(30, 40, file.c_str(), nullptr, colour, UNSET, UNSET, UNSET, overlay));
    }

    ToolkitFiles home;
    MenuSystem* menu = nullptr;
};

TEST_F(WindowFileWindows, AnLShapeLeavesItsInsideCornerTransparent)
{
    Window* w = Make("l.set", {"square.spr"}, {Place(100, 100), Place(125, 100), Place(100, 125)});
    ASSERT_NE(w, nullptr);
    // The smallest coordinates, 100 and 100, become the window's origin, and the furthest piece
    // ends at 150, so the sides are 50.
    EXPECT_EQ(w->windowRect, (Rect{30, 40, 80, 90}));  // the pieces' extent at the creation position
    EXPECT_EQ(w->clientRect, w->windowRect);
    EXPECT_EQ(w->Kind(), WINDOW_FILE);
    EXPECT_TRUE(Opaque(w, 5, 5));
    EXPECT_TRUE(Opaque(w, 30, 5));
    EXPECT_TRUE(Opaque(w, 5, 30));
    // This quarter has no piece and touches the right and bottom border, so the fill gets in from
    // there.
    EXPECT_FALSE(Opaque(w, 30, 30));
    EXPECT_FALSE(Opaque(w, 49, 49));
    int on = -1;
    // The variable starts at -1, so a 0 afterwards has been written by the call. The point is 37,
    // 37 in the window, inside the missing quarter.
    EXPECT_EQ(w->GadgetAtPoint(30 + 37, 40 + 37, &on), nullptr);
    EXPECT_EQ(on, 0);  // the click falls through to the window below
    w->GadgetAtPoint(30 + 10, 40 + 37, &on);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(PixelAt(w, 0, 0), RED_555);
}

TEST_F(WindowFileWindows, ARingKeepsItsCentreAndTheOverlayLiesOnTop)
{
    std::vector<WindowFilePlacement> ring;
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++)
            if (x != 1 || y != 1) ring.push_back(Place(x * 25 - 40, y * 25 - 40));
    Window* w = Make("ring.set", {"square.spr"}, ring, GREY, "mark.spr");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowRect, (Rect{30, 40, 105, 115}));
    // The middle spans 25 to 49 both ways and is closed in by pieces, so the fill from the border
    // cannot reach it.
    EXPECT_TRUE(Opaque(w, 37, 37));
    EXPECT_EQ(PixelAt(w, 37, 37), 0x4210);  // the one set colour, flat: 0x808080 in 5-5-5
    // The 5 x 5 overlay covers 0 to 4 at the top left; the next pixel along the diagonal is the
    // piece again.
    EXPECT_EQ(PixelAt(w, 4, 4), BLUE_555);
    EXPECT_EQ(PixelAt(w, 5, 5), RED_555);
}

// The flood fill's queue once held 160 cells: filling a large room through a gap in its wall, the fill
// wrapped onto itself and ended early, leaving most of the room opaque.
TEST_F(WindowFileWindows, ALargeRoomOpenToTheBorderIsTransparentThroughout)
{
    home.Sprite16("tiny.spr", 5, 5, RED_555);
    const int columns = 170, rows = 100, gap = 85;
    std::vector<WindowFilePlacement> ring;
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++) {
            bool wall = x == 0 || y == 0 || x == columns - 1 || y == rows - 1;
            // The wall is one piece thick and left open at column 85 of the bottom row, the sole
            // way in for the fill.
            if (wall && !(x == gap && y == rows - 1)) ring.push_back(Place(x * 5, y * 5));
        }
    Window* w = Make("room.set", {"tiny.spr"}, ring);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowRect.Width(), columns * 5);
    EXPECT_EQ(w->windowRect.Height(), rows * 5);
    int opaque = 0;
    for (int y = 1; y < rows - 1; y++)
        for (int x = 1; x < columns - 1; x++) opaque += Opaque(w, x * 5 + 2, y * 5 + 2);
    EXPECT_EQ(opaque, 0);
    EXPECT_FALSE(Opaque(w, gap * 5 + 2, rows * 5 - 3));
    EXPECT_TRUE(Opaque(w, 2, 2));
    // x 422 is in column 84, the wall piece just left of the gap, which must stay.
    EXPECT_TRUE(Opaque(w, gap * 5 - 3, rows * 5 - 3));
}

TEST_F(WindowFileWindows, MissingOrUnusablePiecesBuildWhatThereIs)
{
    home.Sprite16("flat.spr", 2, 2, RED_555, false, 0);
    home.Sprite16("disk.spr", 25, 25, BLUE_555);
    const std::string onDisk = home.Path("sprites/disk.spr");
    const std::vector<WindowFilePlacement> two = {Place(0, 0), Place(25, 0, 1)};
    // The first piece gives the size for the whole layout, so losing it leaves a window of the
    // default 320 x 200 (30 + 320 = 350) without a background. When a later piece is missing, or
    // its index is beyond the table, its placement still counts in the extent: 25 + 25 = 50 wide.
    // Pieces from -32768 to 32767 span 65560 pixels and are refused with a text.
    const struct {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<WindowFilePlacement> placements;
        std::vector<std::string> texts;
        Rect rect;  // window coordinates
        bool built;
    } cases[] = {
        {"second piece missing", {"square.spr", "absent.spr"}, two, {"Unable to load back-sprite 'absent.spr' !"},
         Rect{30, 40, 80, 65}, true},
        {"first piece missing: no piece size", {"absent.spr", "square.spr"}, two,
         {"Unable to load back-sprite 'absent.spr' !"}, Rect{30, 40, 350, 240}, false},
        {"first piece of no size", {"flat.spr"}, two, {}, Rect{30, 40, 350, 240}, false},
        {"a piece from the disk by its path", {"square.spr", onDisk}, two, {}, Rect{30, 40, 80, 65}, true},
        {"an index beyond the table", {"square.spr"}, {Place(0, 0), Place(25, 0, 9)}, {}, Rect{30, 40, 80, 65}, true},
        {"no placements", {"square.spr"}, {}, {}, Rect{30, 40, 350, 240}, false},
        {"pieces too far apart", {"square.spr"}, {Place(-32768, 0), Place(32767, 0)},
         {"Wrong or invalid windowfile 'far.set' !"}, Rect{30, 40, 350, 240}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        DebugTexts texts;
        // The refusal text quotes the file's name, so that case needs the name its text expects;
        // the others are numbered.
        std::string file = c.texts.size() && c.texts[0].find("far.set") != std::string::npos ? "far.set"
                                                                                               : "case" + std::to_string(n++) + ".set";
        Window* w = Make(file, c.pieces, c.placements);
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_EQ(DebugTexts::Texts(), c.texts) << c.what;
        EXPECT_EQ(w->windowRect, c.rect) << c.what;
        EXPECT_EQ(w->background != nullptr, c.built) << c.what;
        w->Draw(menu->GetCanvas());  // draws without a screen, and builds nothing more
        EXPECT_EQ(w->background != nullptr, c.built) << c.what;
        menu->DeleteWindow(w);
    }
    EXPECT_EQ(menu->GetSpriteCache().Count(), 0);  // every piece given back and purged

    DebugTexts texts;
    Window* missing = menu->FindWindow(menu->CreateFileWindow(5, 6, "nothing.set", nullptr, GREY, UNSET, UNSET, UNSET, nullptr));
    ASSERT_NE(missing, nullptr);
    // An absent window file brings no text, unlike an invalid one; the window still appears at the
    // default size.
    EXPECT_TRUE(DebugTexts::Texts().empty());
    EXPECT_EQ(missing->windowRect, (Rect{5, 6, 325, 206}));
    EXPECT_EQ(missing->background, nullptr);

    home.WindowFileOf("many.set", {"square.spr"}, std::vector<WindowFilePlacement>(10001));
    Window* many = menu->FindWindow(menu->CreateFileWindow(5, 6, "many.set", nullptr, GREY, UNSET, UNSET, UNSET, nullptr));
    EXPECT_TRUE(texts.Has("Wrong or invalid windowfile 'many.set' !"));
    EXPECT_TRUE(many->windowFile.placements.empty());
    EXPECT_EQ(menu->GetSpriteCache().Count(), 0);  // no piece was loaded
}

TEST(WindowGradient, CornersTakeTheirColours)
{
    for (int is565 = 0; is565 < 2; is565++) {
        MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
        // The mode has to be set before the fill, which writes pixels in the form the menu's
        // canvas uses.
        menu.GetCanvas()->SetPixelMode(is565);
        // The colours are given in the order top-left, bottom-right, top-right, bottom-left, as
        // the case of four shows. An unset second colour takes the first, so the requester's
        // bottom-right equals its top-left.
        const struct {
            const char* what;
            uint32_t colours[4];
            uint32_t corners[4];  // top-left, top-right, bottom-left, bottom-right
        } cases[] = {
            {"requester colours", {0x785A3C, UNSET, 0x516171, 0x516171}, {0x785A3C, 0x516171, 0x516171, 0x785A3C}},
            // The other two corners lie on the diagonal in proportion to the sides: 240 x 432 / 664, 240 x 232 / 664.
            {"two colours: a diagonal", {0x000000, 0xF0F0F0, UNSET, UNSET}, {0x000000, 0x9C9C9C, 0x535353, 0xF0F0F0}},
            {"four colours", {0xF00000, 0x00F000, 0x0000F0, 0xF0F0F0}, {0xF00000, 0x0000F0, 0xF0F0F0, 0x00F000}},
        };
        for (const auto& c : cases) {
            Sprite sprite(432, 232, 0, 16, 0);
            FillGradient(&menu, &sprite, c.colours);
            const uint16_t* px = reinterpret_cast<const uint16_t*>(sprite.GetData());
            const int at[4][2] = {{0, 0}, {431, 0}, {0, 231}, {431, 231}};
            for (int k = 0; k < 4; k++) {
                int got[3], want[3];
                Channels(px[size_t(at[k][1]) * 432 + at[k][0]], is565, got);
                Channels(uint16_t(MakePixel(is565, uint8_t(c.corners[k]), uint8_t(c.corners[k] >> 8),
                                            uint8_t(c.corners[k] >> 16))),
                         is565, want);
                for (int ch = 0; ch < 3; ch++) {
                    // The top-left corner is exact; the others lie within one step (interpolation and dither).
                    if (k == 0) EXPECT_EQ(got[ch], want[ch]) << c.what << " corner " << k << " channel " << ch;
                    else EXPECT_NEAR(got[ch], want[ch], 1) << c.what << " corner " << k << " channel " << ch;
                }
            }
        }
    }
}

TEST(WindowGradient, DitherFollowsItsMatrixAndOneColourFillsFlat)
{
    // A channel of 128 is 16 in five bits; each negative dither entry makes it 15.
    const int negative[4][4] = {{0, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 1, 0}};
    for (int is565 = 0; is565 < 2; is565++) {
        MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
        menu.GetCanvas()->SetPixelMode(is565);
        Sprite sprite(8, 8, 0, 16, 0);
        // Four equal colours that are all set still go through the dither, and with nothing to
        // interpolate the pattern is all that varies.
        const uint32_t grey[4] = {GREY, GREY, GREY, GREY};
        FillGradient(&menu, &sprite, grey);
        const uint16_t* px = reinterpret_cast<const uint16_t*>(sprite.GetData());
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                int ch[3];
                Channels(px[y * 8 + x], is565, ch);
                // The 4 x 4 matrix repeats across the sprite: x 7, y 2 uses row 2, column 3, so
                // the channel is 15.
                for (int k = 0; k < 3; k++) EXPECT_EQ(ch[k], 16 - negative[y & 3][x & 3]) << x << "," << y;
            }

        // A window of one set colour is filled without dither.
        Window* f = menu.FindWindow(menu.CreateFrameWindow(0, 0, 8, 8, nullptr, GREY, UNSET, UNSET, UNSET));
        // The background is there as soon as the window is created, without a draw.
        const uint16_t* fp = reinterpret_cast<const uint16_t*>(f->background->GetData());
        for (int i = 0; i < 64; i++) EXPECT_EQ(fp[i], uint16_t(MakePixel(is565, 128, 128, 128))) << i;
    }
}
