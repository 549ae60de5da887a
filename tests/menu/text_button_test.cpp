// Text buttons: the pieces of each state set, layout with and without pieces, the caption and style
// messages, drawing by state, the disabled state and export.
#include "gfx/memory_target.h"
#include "gfx/sprite.h"
#include "menu/dlg_record.h"
#include "menu/menu_system.h"
#include "menu/style_block.h"
#include "menu/text_button.h"
#include "menu/window.h"
#include "menu_test_support.h"
#include "toolkit_files.h"

#include <gtest/gtest.h>

#include <string>

using namespace menutest;

namespace {

// Builds text buttons from small generated sprites and a tiny font, then checks their layout,
// drawing, messages and export. Every piece has its own colour, so one pixel tells which piece was
// drawn in which place. The window records posted messages in a log, which the tests about input
// read and clear between phases. Buttons are made through the window and then examined directly by
// their fields.
constexpr int LEFT_W = 4, MIDDLE_W = 3, RIGHT_W = 5, PIECE_H = 10;

// Adds 2 to each 5-bit channel per number, giving distinct greys. Starting at number + 1 keeps
// piece 0 apart from the empty background, and number 11 gives 24 per channel, still below the
// limit of 31.
uint16_t PieceColour(int number) { return uint16_t(0x0842 * (number + 1)); }

// The menu is given a pointer to the files, so they are declared first: they are built before it
// and destroyed after it.
struct TextButtonTest : ::testing::Test {
    ToolkitFiles files;
    MenuSystem menu{nullptr, nullptr, &files.files, 800, 600};
    Window* window = nullptr;

    // The log is cleared last, so messages from showing the window do not count in a test.
    void SetUp() override
    {
        window = ShownFrameWindow(menu, 0, 0, 400, 300, Record);
        ASSERT_NE(window, nullptr);
        files.TinyFont("tiny.fnt");
        Log().clear();
    }
    // Pieces "<base>_00" to "<base>_<count - 1>": left, middle and right by their set's layout.
    void Pieces(const std::string& base, int sets)
    {
        for (int n = 0; n < 3 * sets; n++) {
            // Files are numbered by piece first and set second. With 4 sets, number 5 gives 5 / 4
            // = 1, a middle piece, for set 5 % 4 = 1.
            int piece = n / sets;
            int width = piece == 0 ? LEFT_W : piece == 1 ? MIDDLE_W : RIGHT_W;
            files.Sprite16(base + "_" + (n < 10 ? "0" : "") + std::to_string(n) + ".spr", width, PIECE_H,
                           PieceColour(n));
        }
    }
    // Gives null when the window refuses the button. The cast relies on the id belonging to a text
    // button.
    TextButton* Add(int id, const char* font, const char* caption, int toggle, const char* sprite)
    {
        if (!window->AddTextButton(id, 0, 0, font, caption, toggle, sprite)) return nullptr;
        return static_cast<TextButton*>(window->LookupGadget(id));
    }
};

}  // namespace

TEST_F(TextButtonTest, EachStateDrawsTheThreePiecesOfItsSet)
{
    Pieces("tgl", 4);
    Pieces("psh", 3);
    TextButton* toggle = Add(1, nullptr, "AB", 1, "tgl_00");
    TextButton* push = Add(2, nullptr, "AB", 0, "psh_00.spr");
    ASSERT_TRUE(toggle && push);
    // Without a font, 12 pixels a character: a caption area of 24.
    EXPECT_EQ(toggle->captionWidth, 24);
    EXPECT_EQ(toggle->rect, (Rect{0, 0, LEFT_W + 24 + RIGHT_W, PIECE_H}));
    EXPECT_EQ(toggle->boxWidth, LEFT_W + 24 + RIGHT_W);
    EXPECT_EQ(toggle->boxHeight, PIECE_H);
    // The numbers follow from the file order: the left piece is the set, and middle and right add
    // one and two times the number of sets. A push button has three sets, so its state 3 reuses
    // set 1: pieces 1, 4 and 7.
    const struct {
        TextButton* button;
        int state;
        int left, middle, right;  // piece numbers
    } cases[] = {
        {toggle, 0, 0, 4, 8}, {toggle, 1, 1, 5, 9}, {toggle, 2, 2, 6, 10}, {toggle, 3, 3, 7, 11},
        {push, 0, 0, 3, 6},   {push, 1, 1, 4, 7},   {push, 2, 2, 5, 8},    {push, 3, 1, 4, 7},
    };
    for (const auto& c : cases) {
        // A fresh target per case, so that the column just past the right piece must read 0.
        MemoryTarget target;
        c.button->HandleMessage(GM_SET_SELECTED, c.state, 0);
        c.button->Draw(&target.canvas, 10, 20);
        const int y = 25;
        EXPECT_EQ(target.At(11, y), PieceColour(c.left)) << c.button->id << " state " << c.state;
        // The middle piece is 3 wide and is repeated 8 times to cover the 24 columns from x 14 to
        // 37; the right piece starts at 38.
        for (int x = 10 + LEFT_W; x < 10 + LEFT_W + 24; x++)
            ASSERT_EQ(target.At(x, y), PieceColour(c.middle)) << c.button->id << " state " << c.state << " x " << x;
        EXPECT_EQ(target.At(10 + LEFT_W + 24, y), PieceColour(c.right)) << c.button->id << " state " << c.state;
        EXPECT_EQ(target.At(10 + LEFT_W + 24 + RIGHT_W, y), 0);
    }
    // The button is in state 3 by now, yet the answer still names the first piece, in upper case
    // and with the extension it was added without.
    EXPECT_STREQ(reinterpret_cast<SpriteInfo*>(toggle->HandleMessage(GM_GET_SPRITE_INFO, 0, 0))->name, "TGL_00.SPR");
    // The right piece of set 3: three pieces per set give index 11, and its file number is 2 * 4 +
    // 3 = 11.
    EXPECT_STREQ(toggle->pieces[3 * 3 + 2].name, "TGL_11.SPR");

    // A missing piece of any set makes no button.
    Pieces("gap", 3);
    ASSERT_TRUE(platform::RemoveFile(files.Path("sprites/gap_07.spr").c_str()));
    // Number 7 of 3 sets is the right piece of set 1, so a gap beyond the first set also refuses
    // the button.
    EXPECT_EQ(window->AddTextButton(3, 0, 0, nullptr, "AB", 0, "gap_00"), 0);
    EXPECT_EQ(window->LookupGadget(3), nullptr);
}

TEST_F(TextButtonTest, CaptionAloneMeasuresByTheFontOrTwelveAChar)
{
    TextButton* plain = Add(1, nullptr, "ABCD", 0, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->rect, (Rect{0, 0, 48, 16}));
    TextButton* fonted = Add(2, "tiny", "AA", 0, nullptr);
    ASSERT_NE(fonted, nullptr);
    ASSERT_NE(fonted->font, nullptr);
    // The tiny font is 3 pixels wide per character and 4 high, against 12 and 16 without a font.
    EXPECT_EQ(fonted->rect, (Rect{0, 0, 6, 4}));
    EXPECT_EQ(reinterpret_cast<Font*>(window->GadgetNotify(2, GADGET_TEXT_BUTTON, GM_GET_FONT, 0, 0)), fonted->font);
    // A font that cannot be had draws no caption.
    TextButton* missing = Add(3, "nofont", "AB", 0, nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->font, nullptr);
    MemoryTarget target;
    missing->Draw(&target.canvas, 0, 0);
    for (int x = 0; x < 30; x++) ASSERT_EQ(target.At(x, 2), 0);
}

TEST_F(TextButtonTest, CaptionIsPrintedInTheStateColourAndShiftedWhenSelected)
{
    Pieces("psh", 3);
    TextButton* button = Add(1, "tiny", "A", 0, "psh_00");
    ASSERT_NE(button, nullptr);
    // A 4-pixel font in a 10-pixel piece leaves 6 rows, so the caption starts 3 rows down.
    EXPECT_EQ(button->captionCentring, (PIECE_H - 4) >> 1);
    const struct {
        int state;
        uint32_t colour;
        int shift;
    } cases[] = {{0, TEXT_BUTTON_NORMAL, 0}, {1, TEXT_BUTTON_SELECTED, 1}, {2, TEXT_BUTTON_HOVER, 0},
                 {3, TEXT_BUTTON_SELECTED, 1}};
    int baseX = -1, baseY = -1;
    // State 0 has to come first, because it sets the base position the other states are measured
    // from.
    for (const auto& c : cases) {
        MemoryTarget target;
        button->HandleMessage(GM_SET_SELECTED, c.state, 0);
        button->Draw(&target.canvas, 0, 0);
        const uint16_t pixel = uint16_t(target.canvas.ColorFromRGB(c.colour));
        int foundX = -1, foundY = -1;
        // Both loops stop at the first pixel in the caption's colour, top row first. The glyph is
        // the same in each state, so this one pixel shows the shift.
        for (int y = 0; y < PIECE_H && foundX < 0; y++)
            for (int x = 0; x < 40 && foundX < 0; x++)
                if (target.At(x, y) == pixel) foundX = x, foundY = y;
        ASSERT_GE(foundX, 0) << c.state;
        if (c.state == 0) baseX = foundX, baseY = foundY;
        EXPECT_EQ(foundX, baseX + c.shift) << c.state;
        EXPECT_EQ(foundY, baseY + c.shift) << c.state;
    }
}

TEST_F(TextButtonTest, NewCaptionKeepsTheBoxAndStyleSetsIt)
{
    Pieces("psh", 3);
    TextButton* button = Add(1, nullptr, "AB", 0, "psh_00");
    ASSERT_NE(button, nullptr);
    const Rect before = button->rect;
    EXPECT_EQ(window->SetTextButtonText(1, "A much longer caption"), 0);
    EXPECT_STREQ(window->GetTextButtonText(1), "A much longer caption");
    EXPECT_EQ(button->rect, before);
    // The 21 characters would measure 252 pixels, but the width from the first caption, 2 * 12, is
    // kept.
    EXPECT_EQ(button->captionWidth, 24);

    // The order matters: the second case expects the -99 left by the first, and the export below
    // expects the width of the last. The caption gets the width less both end pieces, so 60 leaves
    // 51.
    const struct {
        int16_t width, yOffset;
        uint32_t alignment;
        int captionYOffset, captionWidth;
    } cases[] = {
        {60, -99, ALIGN_CENTRED, -99, 60 - LEFT_W - RIGHT_W},
        {40, -100, ALIGN_RIGHT, -99, 40 - LEFT_W - RIGHT_W},  // -100 leaves the offset
        {50, 3, ALIGN_LEFT, 3, 50 - LEFT_W - RIGHT_W},
    };
    for (const auto& c : cases) {
        window->SetTextButtonStyle(1, c.alignment, c.width, 12, 0, c.yOffset);
        EXPECT_EQ(button->captionYOffset, c.captionYOffset) << c.width;
        EXPECT_EQ(button->captionWidth, c.captionWidth) << c.width;
        EXPECT_EQ(button->rect.right - button->rect.left, c.width);
        EXPECT_EQ(window->GadgetNotify(1, GADGET_TEXT_BUTTON, GM_STYLE_ALIGNMENT, 0, 0), MenuParam(c.alignment));
        EXPECT_EQ(window->GadgetNotify(1, GADGET_TEXT_BUTTON, GM_STYLE_WIDTH, 0, 0), c.width);
    }
    window->SetTextButtonColors(1, 0x112233, 0x445566, 0x778899);
    EXPECT_EQ(window->GadgetNotify(1, GADGET_TEXT_BUTTON, GM_STYLE_COLOUR, 0, 0), 0x112233);
    EXPECT_EQ(window->GadgetNotify(1, GADGET_TEXT_BUTTON, GM_GET_HOVER_COLOUR, 0, 0), 0x445566);
    EXPECT_EQ(window->GadgetNotify(1, GADGET_TEXT_BUTTON, GM_GET_ACTIVE_COLOUR, 0, 0), 0x778899);
    for (int m : {200, 202, 204, 206, 208, 212, 214, 219}) EXPECT_EQ(window->GadgetNotify(1, 2, m, 0, 0), 1) << m;
    window->GadgetNotify(1, GADGET_TEXT_BUTTON, GM_SET_CAPTION_OFFSET, 7, 0);
    EXPECT_EQ(window->GadgetNotify(1, GADGET_TEXT_BUTTON, GM_GET_CAPTION_OFFSET, 0, 0), 7);

    // The record reflects what the steps above left behind: the new caption, the three colours and
    // the width of 50. It stores the active colour before the hover colour, the reverse of the
    // setter's order.
    DlgRecord record;
    button->Export(&record);
    EXPECT_EQ(record.GetU32(DLG_KIND), 102u);
    EXPECT_EQ(record.GetU32(DLG_CODE), 3u);
    EXPECT_STREQ(record.TextAt(DLG_NAME), "PSH_00.SPR");
    EXPECT_EQ(record.GetU32(DLG_OWN), 1u);
    EXPECT_STREQ(record.TextAt(DLG_OWN + 68), "A much longer caption");
    EXPECT_EQ(record.GetU32(DLG_OWN + 328), 0x112233u);
    EXPECT_EQ(record.GetU32(DLG_OWN + 332), 0x778899u);
    EXPECT_EQ(record.GetU32(DLG_OWN + 336), 0x445566u);
    EXPECT_EQ(record.GetU32(DLG_OWN + 344), 50u);
}

TEST_F(TextButtonTest, DisabledTextButtonIgnoresPressesAndBoundKeys)
{
    TextButton* button = Add(1, nullptr, "OK", 0, nullptr);
    ASSERT_NE(button, nullptr);
    window->AddKeyBinding(1, 13);
    Inject(menu, WM_CHAR, 13);
    // An ASSERT, because the next line indexes the log.
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].message, MM_BUTTON);
    Log().clear();
    button->Disable();
    Inject(menu, WM_CHAR, 13);
    EXPECT_EQ(button->HandleMessage(GM_LEFT_DOWN, 0, 0), 0);
    EXPECT_EQ(button->pressed, 0);
    EXPECT_EQ(button->state, BUTTON_UP);
    button->HandleMessage(GM_LEFT_UP, 0, 0);
    // Messages are posted, so without this pump an empty log would prove nothing about the
    // release.
    menu.Pump();
    EXPECT_TRUE(Log().empty());
    // A toggle text button clicked by its key selects and deselects.
    button->Enable();
    // The button was made as a push button; writing the mode is enough to make the next key toggle
    // it.
    button->mode = BUTTON_TOGGLE;
    Inject(menu, WM_CHAR, 13);
    EXPECT_EQ(window->IsTextButtonSelected(1), 1);
    Inject(menu, WM_CHAR, 13);
    EXPECT_EQ(window->IsTextButtonSelected(1), 0);
    // One message per key press, whose param carries the new state: 1 when selected, 0 when
    // deselected.
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].param, 1);
    EXPECT_EQ(Log()[1].param, 0);
}
