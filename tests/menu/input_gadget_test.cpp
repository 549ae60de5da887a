// Input gadgets: the capacity from the font, the filters, typing at the limits, select-all, and the
// messages of Return, Escape and Tab; keys arrive through the input ring.
#include "gadget_fixture.h"
#include "menu/input_gadget.h"
#include "menu/key_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace menutest;

namespace {

struct InputGadget : GadgetWindow {
    Input* Add(int id, const char* text = "", int width = 100, const char* font = "TEST")
    {
        EXPECT_EQ(window->AddInput(id, 20, 30, font, text, width), 1);
        return static_cast<Input*>(window->FindGadget(id));
    }
    // Keys and characters as the window thread queues them, one pump step each.
    void Type(const std::string& characters)
    {
        for (unsigned char c : characters) Key(c);
    }
    void Key(int code)
    {
        menu->PushInput(1, code >= 256 ? WM_KEYDOWN : WM_CHAR, code, 0, 0);
        menu->Pump();
    }
    // A left press on the input's client point.
    MenuParam Press(Input* input, int x = 22, int y = 32)
    {
        const MouseState state = At(x, y);
        return input->HandleMessage(GM_LEFT_DOWN, 0, Param(state));
    }
    // The texts posted with the input's edit messages, in order.
    std::vector<std::string> Edits(int id) const
    {
        std::vector<std::string> out;
        for (const Delivered& d : Log())
            if (d.id == id && (d.message == MM_EDIT || d.message == MM_EDIT_CANCEL))
                out.push_back((d.message == MM_EDIT ? "edit:" : "cancel:") + std::string(reinterpret_cast<const char*>(d.param)));
        return out;
    }
};

}  // namespace

TEST_F(InputGadget, CapacityComesFromTheNarrowestAdvance)
{
    const struct {
        const char* font;
        int width, usable, capacity;
    } cases[] = {
        {"TEST", 100, 96, 32},  // space 4, narrowest 3
        {"TEST", 4, 6, 2},      // raised to twice the narrowest
        {"BIG", 100, 92, 15},
        {"ZERO", 100, 100, 100},  // all advances 0: no division by zero
    };
    int id = 1;
    for (const auto& c : cases) {
        Input* input = Add(id, "", c.width, c.font);
        ASSERT_NE(input, nullptr) << c.font;
        EXPECT_EQ(input->usableWidth, c.usable) << c.font << " " << c.width;
        EXPECT_EQ(window->GadgetNotify(id, GADGET_INPUT, GM_GET_CAPACITY, 0, 0), c.capacity) << c.font;
        EXPECT_EQ(input->rect.right - input->rect.left, c.width);
        id++;
    }
    Input* input = Add(10, std::string(60, 'i').c_str());
    EXPECT_EQ(input->Length(), 31);  // capacity - 1
    EXPECT_EQ(window->AddInput(11, 0, 0, "MISSING", "", 100), 0);
}

TEST(InputFilter, TableOfModes)
{
    const struct {
        int mode;
        int character, caret, accepted;
    } cases[] = {
        {FILTER_ANY, '%', 3, 1},         {FILTER_ANY, 0xE4, 0, 1},
        {FILTER_SIGNED_NUMBER, '-', 0, 1}, {FILTER_SIGNED_NUMBER, '+', 0, 1}, {FILTER_SIGNED_NUMBER, '-', 1, 0},
        {FILTER_SIGNED_NUMBER, '7', 2, 1}, {FILTER_SIGNED_NUMBER, 'a', 0, 0},
        {FILTER_DIGITS, '0', 0, 1},      {FILTER_DIGITS, '-', 0, 0},
        {FILTER_NAME, 'q', 0, 1},        {FILTER_NAME, '_', 4, 1},  {FILTER_NAME, ' ', 4, 1},
        {FILTER_NAME, '.', 4, 0},        {FILTER_NAME, '\\', 1, 0}, {FILTER_NAME, 0xE4, 1, 0},
        {FILTER_FILE_NAME, '.', 4, 1},   {FILTER_FILE_NAME, 'Z', 0, 1}, {FILTER_FILE_NAME, ':', 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputFilterAccepts(c.mode, c.character, c.caret), c.accepted)
            << c.mode << " '" << char(c.character) << "' at " << c.caret;
}

TEST_F(InputGadget, TypingIsFilteredAndStopsAtTheWidth)
{
    Input* input = Add(1);
    Press(input);
    ASSERT_EQ(menu->GetFocusGadget(), input);
    window->GadgetNotify(1, GADGET_INPUT, GM_SET_FILTER, FILTER_SIGNED_NUMBER, 0);
    Type("-1-2x3");
    EXPECT_STREQ(input->GetText(), "-123");
    window->GadgetNotify(1, GADGET_INPUT, GM_SET_FILTER, FILTER_ANY, 0);
    window->SetInputText(1, "");
    // Usable width 96: a fifth-pixel glyph goes in while the text stays below it.
    Type(std::string(25, 'a'));
    EXPECT_EQ(input->Length(), 19);
    EXPECT_EQ(input->caret, 19);
    Type("i");
    EXPECT_EQ(input->Length(), 19) << "95 + 3 reaches the usable width";
    // Overwrite mode replaces the character at the caret.
    Key(KEY_HOME);
    Key(KEY_INSERT);
    ASSERT_EQ(MenuSystem::GetInsertMode(), 0);
    Type("bi");
    EXPECT_EQ(std::string(input->GetText(), 3), "bia");
    EXPECT_EQ(input->Length(), 19);
    Key(KEY_INSERT);
    Key(KEY_END);
    Key(KEY_BACK);
    Key(KEY_HOME);
    Key(KEY_DELETE);
    EXPECT_EQ(input->Length(), 17);
    EXPECT_EQ(input->GetText()[0], 'i');
    // A length set by the application.
    window->SetInputMaxLength(1, 5);
    EXPECT_EQ(input->Length(), 5);
    Key(KEY_END);
    Type("aa");
    EXPECT_EQ(input->Length(), 5);
    window->SetInputText(1, "");
    Type("1234567");
    EXPECT_STREQ(input->GetText(), "12345");
}

TEST_F(InputGadget, DoubleClickSelectsAllAndTheNextCharacterReplacesIt)
{
    Input* input = Add(1, "hello");
    EXPECT_EQ(Press(input), 0);  // the first click starts editing
    EXPECT_EQ(input->editing, 1);
    EXPECT_EQ(input->selectAll, 0);
    clock.Advance(400);
    EXPECT_EQ(Press(input, 32), 1);  // a click on the field being edited keeps the mouse
    EXPECT_EQ(input->selectAll, 0) << "400 ms apart is no double click";
    EXPECT_EQ(input->caret, 2);
    clock.Advance(250);
    Press(input);
    EXPECT_EQ(input->selectAll, 1);
    Type("x");
    EXPECT_STREQ(input->GetText(), "x");
    EXPECT_EQ(input->selectAll, 0);
    // Select-all from the activation; Backspace empties the text.
    window->GadgetNotify(1, GADGET_INPUT, GM_ACTIVATE, 0, 0);
    Key(KEY_BACK);
    EXPECT_STREQ(input->GetText(), "");
}

TEST_F(InputGadget, EscapeRestoresAndReturnPostsOnlyAChange)
{
    Input* input = Add(1, "abc");
    Press(input);
    Key(13);
    Run();
    EXPECT_TRUE(Edits(1).empty()) << "Return without a change posts nothing";
    EXPECT_EQ(input->editing, 0);
    EXPECT_EQ(menu->GetFocusGadget(), nullptr);

    Press(input);
    Key(KEY_END);
    Type("d");
    Key(13);
    Run();
    EXPECT_EQ(Edits(1), (std::vector<std::string>{"edit:abcd"}));

    Log().clear();
    window->GadgetNotify(1, GADGET_INPUT, GM_ACTIVATE, 0, 0);  // the activation also saves the text
    Type("zz");
    Key(27);
    Run();
    EXPECT_STREQ(input->GetText(), "abcd");
    EXPECT_EQ(Edits(1), (std::vector<std::string>{"cancel:abcd"}));

    // A press elsewhere ends the edit and posts the change.
    Log().clear();
    Press(input);
    Key(KEY_END);
    Type("e");
    Press(input, 200, 100);
    Run();
    EXPECT_EQ(Edits(1), (std::vector<std::string>{"edit:abcde"}));
    EXPECT_EQ(input->editing, 0);
}

TEST_F(InputGadget, TabAlwaysPostsEditAndGoesOnToTheBindings)
{
    Input* input = Add(1, "abc");
    Press(input);
    EXPECT_EQ(input->HandleMessage(GM_KEY, 9, 0), 0);
    Run();
    EXPECT_EQ(Edits(1), (std::vector<std::string>{"edit:abc"}));
    EXPECT_EQ(input->HandleMessage(GM_KEY, KEY_F1, 0), 1) << "any other key is taken";
    // Another gadget taking the focus cancels the edit with the text as typed.
    Log().clear();
    Type("x");
    Input* other = Add(2, "");
    window->GadgetNotify(2, GADGET_INPUT, GM_ACTIVATE, 0, 0);
    Run();
    EXPECT_EQ(Edits(1), (std::vector<std::string>{"cancel:xabc"}));
    EXPECT_EQ(menu->GetFocusGadget(), other);
    window->RemoveGadget(2);
    EXPECT_EQ(menu->GetFocusGadget(), nullptr);
}

TEST_F(InputGadget, TypedTextIsDrawnAsText)
{
    Input* input = Add(1);
    Press(input);
    const std::string typed = "%s%n{HE}{T}{C";
    Type(typed);
    Key(13);
    Run();
    EXPECT_EQ(Edits(1), (std::vector<std::string>{"edit:" + typed}));
    DrawAlone(input);
    // Every character a glyph of five pixels: the last one's pixels end where the text does.
    const int end = 20 + int(typed.size()) * 5;
    EXPECT_EQ(Pixel(end - 2, 30), uint16_t(MakePixel(0, 0xA0, 0xA0, 0xA0)));
    EXPECT_EQ(Pixel(end, 30), 0);
}

TEST_F(InputGadget, CaretIsABarInInsertModeAndAnUnderlineInOverwriteMode)
{
    Input* input = Add(1, "ab");
    Press(input, 27);  // between a and b
    ASSERT_EQ(input->caret, 1);
    EXPECT_EQ(input->CaretRect(), (Rect{24, 30, 26, 38}));
    menu->SetInsertMode(0);
    EXPECT_EQ(input->CaretRect(), (Rect{25, 38, 30, 40}));
    DrawAlone(input);
    EXPECT_EQ(Pixel(27, 39), BLUE_555);  // the caret colour 0x00FF0000
    menu->SetInsertMode(1);
}
