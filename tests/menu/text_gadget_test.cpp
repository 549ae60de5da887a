// Text gadgets: plain texts laid out in their box, styled texts compiled and drawn with their codes.
#include "gadget_fixture.h"
#include "menu/styled_text.h"
#include "menu/text_gadget.h"

#include <gtest/gtest.h>

#include <string>

using namespace menutest;

namespace {

struct TextGadget : GadgetWindow {
    ::Text* Add(int id, const char* text, int x = 20, int y = 30)
    {
        EXPECT_EQ(window->AddText(id, x, y, "TEST", text), 1);
        return static_cast<::Text*>(window->FindGadget(id));
    }
    // Whether any pixel of the client rectangle is set.
    bool Inked(int left, int top, int right, int bottom) const
    {
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                if (Pixel(x, y)) return true;
        return false;
    }
};

}  // namespace

TEST_F(TextGadget, PlainTextCountsItsLinesAndSitsOnItsAlignment)
{
    ::Text* t = Add(1, "A\nB");
    EXPECT_EQ(t->lineCount, 2);
    EXPECT_EQ(t->rect, (Rect{20, 30, 25, 40}));  // the widest line, one line high
    EXPECT_STREQ(window->GetText(1), "A\rB");    // line breaks are kept as CR for the word wrap
    StyleBlock centred{0, -1, 0, 0, ALIGN_CENTRED, VERTICAL_TOP};
    window->GadgetNotify(1, GADGET_TEXT, GM_SET_STYLE, 0, reinterpret_cast<MenuParam>(&centred));
    EXPECT_EQ(t->rect.left, 20 - 5 / 2);
    window->SetTextStyle(1, ALIGN_RIGHT, 0, -1, VERTICAL_TOP);
    EXPECT_EQ(t->rect, (Rect{15, 30, 20, 40}));
    // A CR LF pair is one break.
    window->SetText(1, "A\r\nB\nC");
    EXPECT_EQ(t->lineCount, 3);
    // A box wraps at the last space that fits.
    window->SetTextStyle(1, ALIGN_LEFT, 24, 40, VERTICAL_BOTTOM);
    window->SetText(1, "AA AA AA");
    EXPECT_EQ(t->lineCount, 2);
    EXPECT_EQ(t->rect, (Rect{20, 30, 44, 70}));
    EXPECT_EQ(window->GadgetNotify(1, GADGET_TEXT, GM_STYLE_VERTICAL_MODE, 0, 0), VERTICAL_BOTTOM);
    DrawAlone(t);
    EXPECT_FALSE(Inked(20, 30, 44, 50));  // drawn at the bottom of the box
    EXPECT_TRUE(Inked(20, 50, 44, 70));
    EXPECT_EQ(window->AddText(2, 0, 0, "MISSING", "x"), 0);
    EXPECT_EQ(window->FindGadget(2), nullptr);
}

TEST_F(TextGadget, ColourCodeGivesItsColour)
{
    ::Text* t = Add(1, "{HE}{T}A{C255,0,0}A{c0,0,255}A");
    ASSERT_TRUE(t->IsStyled());
    DrawAlone(t);
    // One line of the test font: its glyphs sit on the base line, two pixels below the line's top.
    EXPECT_EQ(Pixel(20, 32), WHITE_555);
    EXPECT_EQ(Pixel(25, 32), RED_555);   // 0x000000FF
    EXPECT_EQ(Pixel(30, 32), BLUE_555);  // 0x00FF0000
    EXPECT_EQ(Pixel(20, 31), 0);
}

TEST_F(TextGadget, SoftHyphenShowsOnlyAtALineBreak)
{
    ::Text* t = Add(1, "{HE}{T}ab{-}cd");
    // The hyphen is a bar across the middle of its glyph box; the letters fill theirs.
    const int top = 32, bar = 32 + 4;
    for (int box : {17, 40}) {
        window->SetTextStyle(1, ALIGN_LEFT, int16_t(box), 40, VERTICAL_TOP);
        DrawAlone(t);
        if (box == 17) {
            EXPECT_EQ(t->lineCount, 20 + 20) << "two lines and the closing margin";
            EXPECT_FALSE(Pixel(30, top)) << "a hyphen, not the c";
            EXPECT_TRUE(Pixel(30, bar));
            EXPECT_TRUE(Pixel(20, top + 10)) << "cd on the second line";
        } else {
            EXPECT_EQ(t->lineCount, 10 + 20);
            EXPECT_TRUE(Pixel(30, top)) << "the c right after b";
            EXPECT_FALSE(Inked(20, top + 10, 60, top + 20));
        }
    }
}

TEST_F(TextGadget, StyledLayoutOfBreaksSpacesAndHeader)
{
    ::Text* t = Add(1, "{HE}{T}abc");
    const int oneLine = t->lineCount;
    EXPECT_EQ(oneLine, 10 + 20);
    const struct {
        const char* text;
        int height;
    } cases[] = {
        {"{HE}{T}\nabc", oneLine},                 // an LF before the first character is dropped
        {"{HE}{T}a b c", 3 * 10 + 20},             // without a box every space breaks the line
        {"{HE}{T}ab\n\ncd", 3 * 10 + 20},          // an empty line between
        {"{HE}{T}{C1,2,3}{C4,5,6}\nab", oneLine},  // codes alone make no line
        {"{HE}{D1 BIG}{T}a{F1}b", 20 + 2 * 20},    // the tallest font sets the line; the margin is the last font's
        {"  {{he}{T}a", oneLine},
    };
    for (const auto& c : cases) {
        window->SetText(1, c.text);
        EXPECT_TRUE(t->IsStyled()) << c.text;
        EXPECT_EQ(t->lineCount, c.height) << c.text;
    }
    // The header's numbers; the bullet radius stops at 20; a named font is held until the text changes.
    window->SetText(1, "{HEAD 30 25 255}{D1 BIG}{D12 BIG}{T}x");
    StyleTable* table = reinterpret_cast<StyleTable*>(window->GadgetNotify(1, GADGET_TEXT, GM_GET_STYLE_TABLE, 0, 0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->indent, 30);
    EXPECT_EQ(table->bulletRadius, 20);
    EXPECT_EQ(table->bulletColour, 255u);
    Font* big = table->fonts[1];
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(menu->GetFontCache().References(big), 1);
    window->SetText(1, "plain {HE} text");
    EXPECT_FALSE(t->IsStyled());
    EXPECT_EQ(table->fonts[1], nullptr);
    EXPECT_EQ(menu->GetFontCache().References(big), 0);
}

TEST_F(TextGadget, EnumerationDrawsItsBulletOnceAndIndents)
{
    ::Text* t = Add(1, "{HE 10 2 255}{T}{ED1}a b\nc");
    window->SetTextStyle(1, ALIGN_LEFT, 16, 60, VERTICAL_TOP);
    DrawAlone(t);
    // The bullet: a red dot of radius 2 centred at (x + 2, half the line height).
    EXPECT_EQ(Pixel(22, 35), RED_555);
    EXPECT_EQ(Pixel(22, 45), 0) << "only the first line of the paragraph has the bullet";
    EXPECT_TRUE(Pixel(30, 32)) << "a, indented by 10";
    EXPECT_TRUE(Pixel(30, 42)) << "b, still indented";
    EXPECT_TRUE(Pixel(20, 52)) << "c, after the paragraph, at the left";
}

TEST_F(TextGadget, ManyCodesInARowCompileBeyondTheirSource)
{
    std::string source = "{HE}{T}";
    for (int i = 0; i < 3000; i++) source += i % 4 ? "{C}" : "{F999}{E}{ED}{-}{AX}{A,,R}";
    source += "end";
    std::vector<char> compiled;
    StyleTable table;
    CompileStyledText(source.c_str(), nullptr, &table, &compiled);
    EXPECT_GT(compiled.size(), source.size());
    ::Text* t = Add(1, source.c_str());
    window->SetTextStyle(1, ALIGN_CENTRED, 30, 40, VERTICAL_CENTRED);
    DrawAlone(t);
    EXPECT_GT(t->lineCount, 0);
    // A code longer than its limit is cut, not overrun.
    std::string longCode = "{HE}{T}{C" + std::string(5000, '9') + "}z";
    CompileStyledText(longCode.c_str(), nullptr, &table, &compiled);
    EXPECT_EQ(compiled.back(), 0);
    EXPECT_EQ(compiled[compiled.size() - 2], 'z');
}

TEST_F(TextGadget, TypedTextIsShownAsItStands)
{
    ::Text* t = Add(1, "");
    const char* typed = "{HE}{T}%s%n{C255,0,0}";
    window->SetPlainText(1, typed);
    EXPECT_FALSE(t->IsStyled());
    EXPECT_STREQ(window->GetText(1), typed);
    EXPECT_EQ(t->rect.right - t->rect.left, int(strlen(typed)) * 5);
    DrawAlone(t);
    EXPECT_EQ(Pixel(20, 30), WHITE_555);  // the brace drawn as a glyph
    // The same text through the ordinary setter is a styled text.
    window->SetText(1, typed);
    EXPECT_TRUE(t->IsStyled());
}

TEST_F(TextGadget, ClickableTextPostsOnRelease)
{
    ::Text* t = Add(1, "x");
    EXPECT_EQ(t->HandleMessage(GM_LEFT_DOWN, 0, 0), 0);
    t->HandleMessage(GM_LEFT_UP, 0, 0);
    window->SetGadgetClickable(1, 1);
    EXPECT_EQ(t->HandleMessage(GM_LEFT_DOWN, 0, 0), 1);
    t->HandleMessage(GM_LEFT_UP, 0, 0);
    Run();
    EXPECT_EQ(Messages(1), (std::vector<int>{MM_STATIC}));
}

TEST(FillCircle, RowsOfTheCircleInsideTheClip)
{
    MemoryTarget target(16, 16, 0, 0);
    FillCircle(&target.canvas, 8, 8, 3, 0x0000FF);
    int filled = 0;
    for (uint16_t p : target.pixels) filled += p == RED_555;
    // Half widths 3, 2 (sqrt 8), 2 (sqrt 5): rows of 6, 4, 4 pixels, the outer ones twice.
    EXPECT_EQ(filled, 6 + 2 * 4 + 2 * 4);
    EXPECT_EQ(target.At(5, 8), RED_555);
    EXPECT_EQ(target.At(10, 8), RED_555);
    EXPECT_EQ(target.At(11, 8), 0);
    target.canvas.SetClip(0, 0, 8, 8);
    FillCircle(&target.canvas, 8, 8, 5, 0xFFFFFF);
    EXPECT_EQ(target.At(7, 7), WHITE_555);
    EXPECT_EQ(target.At(8, 7), RED_555);
    FillCircle(&target.canvas, 8, 8, 0, 0xFFFFFF);
}
