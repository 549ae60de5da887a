// Reading input scripts: every command, comments and blank lines, and the lines that cannot be read.
#include "platform/input_script.h"
#include "platform/window_event.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

// Feeds script text to an InputScript and checks both outcomes. Readable text gives 1 and a list
// of commands, each carrying its line number and arguments; one unreadable line gives 0, an error
// text, that line's number and no commands. The two tables parse each row with a new InputScript,
// so no row depends on the one before. Reading from a file reports failure through the same error
// calls.
TEST(InputScript, EveryCommand)
{
    using K = ScriptCommand;
    // A row lists the fields in this order, and those its command does not use are expected to be
    // 0 or empty, so a value stored in the wrong field fails too. For "wheel 100 200 -3" that
    // means x 100, y 200 and steps -3, with ms, id, virtualKey and modifiers all 0. The key rows
    // expect names to match in either case, a letter to give its capital's code ('p' gives 'P')
    // and prefixes to be joined with |, as in "key Ctrl+Shift+home".
    struct Case {
        const char* line;
        ScriptCommand::Kind kind;
        int x, y, ms, id, steps, virtualKey, modifiers;
        const char* text;
    } cases[] = {
        {"wait 250", K::Wait, 0, 0, 250, 0, 0, 0, 0, ""},
        {"wait 0", K::Wait, 0, 0, 0, 0, 0, 0, 0, ""},
        {"wait-gadget 1013", K::WaitGadget, 0, 0, SCRIPT_DEFAULT_WAIT_MS, 1013, 0, 0, 0, ""},
        {"wait-gadget 1013 12000", K::WaitGadget, 0, 0, 12000, 1013, 0, 0, 0, ""},
        {"move 10 20", K::Move, 10, 20, 0, 0, 0, 0, 0, ""},
        {"  click\t799 599  ", K::Click, 799, 599, 0, 0, 0, 0, 0, ""},
        {"rclick 5 6", K::RightClick, 5, 6, 0, 0, 0, 0, 0, ""},
        {"press -3 700", K::Press, -3, 700, 0, 0, 0, 0, 0, ""},
        {"release 4 5", K::Release, 4, 5, 0, 0, 0, 0, 0, ""},
        {"wheel 100 200 -3", K::Wheel, 100, 200, 0, 0, -3, 0, 0, ""},
        {"click-gadget 1200", K::ClickGadget, 0, 0, 0, 1200, 0, 0, 0, ""},
        {"rclick-gadget 7", K::RightClickGadget, 0, 0, 0, 7, 0, 0, 0, ""},
        {"choose 0", K::Choose, 0, 0, 0, 0, 0, 0, 0, ""},
        {"key Return", K::Key, 0, 0, 0, 0, 0, VK_RETURN, 0, ""},
        {"key Escape", K::Key, 0, 0, 0, 0, 0, VK_ESCAPE, 0, ""},
        {"key Tab", K::Key, 0, 0, 0, 0, 0, VK_TAB, 0, ""},
        {"key Backspace", K::Key, 0, 0, 0, 0, 0, VK_BACK, 0, ""},
        {"key Delete", K::Key, 0, 0, 0, 0, 0, VK_DELETE, 0, ""},
        {"key Insert", K::Key, 0, 0, 0, 0, 0, VK_INSERT, 0, ""},
        {"key Home", K::Key, 0, 0, 0, 0, 0, VK_HOME, 0, ""},
        {"key End", K::Key, 0, 0, 0, 0, 0, VK_END, 0, ""},
        {"key PageUp", K::Key, 0, 0, 0, 0, 0, VK_PRIOR, 0, ""},
        {"key PageDown", K::Key, 0, 0, 0, 0, 0, VK_NEXT, 0, ""},
        {"key Up", K::Key, 0, 0, 0, 0, 0, VK_UP, 0, ""},
        {"key Down", K::Key, 0, 0, 0, 0, 0, VK_DOWN, 0, ""},
        {"key Left", K::Key, 0, 0, 0, 0, 0, VK_LEFT, 0, ""},
        {"key Right", K::Key, 0, 0, 0, 0, 0, VK_RIGHT, 0, ""},
        {"key F1", K::Key, 0, 0, 0, 0, 0, VK_F1, 0, ""},
        {"key F12", K::Key, 0, 0, 0, 0, 0, VK_F12, 0, ""},
        {"key ctrl+F5", K::Key, 0, 0, 0, 0, 0, VK_F1 + 4, MOD_CTRL, ""},
        {"key alt+F4", K::Key, 0, 0, 0, 0, 0, VK_F1 + 3, MOD_ALT, ""},
        {"key ctrl+p", K::Key, 0, 0, 0, 0, 0, 'P', MOD_CTRL, ""},
        {"key alt+X", K::Key, 0, 0, 0, 0, 0, 'X', MOD_ALT, ""},
        {"key 7", K::Key, 0, 0, 0, 0, 0, '7', 0, ""},
        {"key shift+Tab", K::Key, 0, 0, 0, 0, 0, VK_TAB, MOD_SHIFT, ""},
        {"key Ctrl+Shift+home", K::Key, 0, 0, 0, 0, 0, VK_HOME, MOD_CTRL | MOD_SHIFT, ""},
        {"type M\xC3\xBCller FC", K::Type, 0, 0, 0, 0, 0, 0, 0, "M\xC3\xBCller FC"},
        {"type  two # words ", K::Type, 0, 0, 0, 0, 0, 0, 0, " two # words "},  // to the end of the line
        {"shot start.tga", K::Shot, 0, 0, 0, 0, 0, 0, 0, "start.tga"},
        {"shot shots/Data Menu.TGA  # the second page", K::Shot, 0, 0, 0, 0, 0, 0, 0, "shots/Data Menu.TGA"},
        {"quit", K::Quit, 0, 0, 0, 0, 0, 0, 0, ""},
        {"click 1 2 # OK", K::Click, 1, 2, 0, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        InputScript script;
        // Stops the test at the first row that does not parse, as there would be no command to
        // compare; the row's text and the parser's error tell which one it was.
        ASSERT_EQ(script.Parse(c.line), 1) << c.line << ": " << script.Error();
        ASSERT_EQ(script.Commands().size(), 1u) << c.line;
        // Index 0 is valid only because the size was asserted just above. The reference points
        // into the script's own list, so script must not parse again while got is in use.
        const ScriptCommand& got = script.Commands()[0];
        EXPECT_EQ(got.kind, c.kind) << c.line;
        // Lines count from 1, and blanks or a trailing comment on the same line do not change
        // that.
        EXPECT_EQ(got.line, 1) << c.line;
        EXPECT_EQ(got.x, c.x) << c.line;
        EXPECT_EQ(got.y, c.y) << c.line;
        EXPECT_EQ(got.ms, c.ms) << c.line;
        EXPECT_EQ(got.id, c.id) << c.line;
        EXPECT_EQ(got.steps, c.steps) << c.line;
        EXPECT_EQ(got.virtualKey, c.virtualKey) << c.line;
        EXPECT_EQ(got.modifiers, c.modifiers) << c.line;
        EXPECT_EQ(got.text, c.text) << c.line;
    }
}

// Skipped lines yield no command but still count, so an error or a log can point at the line as an
// editor shows it.
TEST(InputScript, CommentsAndBlankLinesKeepTheLineNumbers)
{
    InputScript script;
    ASSERT_EQ(script.Parse("# start\r\n\r\n   \n\t# indented comment\nwait-gadget 3\r\n\nclick 1 2\nquit"), 1)
        << script.Error();
    ASSERT_EQ(script.Commands().size(), 3u);
    EXPECT_EQ(script.Commands()[0].line, 5);
    EXPECT_EQ(script.Commands()[1].line, 7);
    EXPECT_EQ(script.Commands()[2].line, 8);
    EXPECT_EQ(script.Commands()[2].kind, ScriptCommand::Quit);

    // Empty text is a valid script with no commands. Parsing it with the same object also shows
    // that the three commands from before are dropped, not added to.
    EXPECT_EQ(script.Parse(""), 1);
    EXPECT_TRUE(script.Commands().empty());
}

// Covers missing, surplus, malformed and out-of-range arguments. Command names must match in case,
// so "Click" is unknown, although key names need not. A wheel of 0 steps is refused, 99999999999
// does not fit a 32-bit int, and \xC3 alone is the first byte of a two-byte UTF-8 character whose
// second byte never comes.
TEST(InputScript, LinesThatCannotBeRead)
{
    struct Case {
        const char* text;
        int line;
        const char* says;  // part of the error
    } cases[] = {
        {"jump 1 2", 1, "unknown command \"jump\""},
        {"wait 1\nClick 1 2", 2, "unknown command \"Click\""},
        {"wait", 1, "expected \"wait MS\""},
        {"wait -5", 1, "wait MS"},
        {"wait 1.5", 1, "wait MS"},
        {"wait 99999999999", 1, "wait MS"},
        {"wait 10 20", 1, "wait MS"},
        {"wait-gadget", 1, "wait-gadget ID [MS]"},
        {"wait-gadget 1 2 3", 1, "wait-gadget ID [MS]"},
        {"wait-gadget x", 1, "wait-gadget ID [MS]"},
        {"move 10", 1, "move X Y"},
        {"click 10 20 30", 1, "click X Y"},
        {"rclick a b", 1, "rclick X Y"},
        {"press 1 -", 1, "press X Y"},
        {"release 1 2x", 1, "release X Y"},
        {"wheel 1 2", 1, "wheel X Y STEPS"},
        {"wheel 1 2 0", 1, "wheel X Y STEPS"},
        {"click-gadget -1", 1, "click-gadget ID"},
        {"rclick-gadget", 1, "rclick-gadget ID"},
        {"choose", 1, "choose N"},
        {"choose -1", 1, "choose N"},
        {"key", 1, "key NAME"},
        {"key Space", 1, "unknown key \"Space\""},
        {"key F13", 1, "unknown key"},
        {"key pp", 1, "unknown key"},
        {"key ctrl+-", 1, "unknown key"},
        {"key F0", 1, "unknown key"},
        {"key F01", 1, "unknown key"},
        {"key ctrl+", 1, "unknown key"},
        {"key ctrl+ctrl+Up", 1, "unknown key"},
        {"key meta+Up", 1, "unknown key"},
        {"key Up Down", 1, "key NAME"},
        {"type", 1, "type TEXT"},
        {"type ", 1, "type TEXT"},
        {"type a\tb", 1, "control character"},
        {"type \xFF", 1, "not UTF-8"},
        {"type \xC3", 1, "not UTF-8"},
        {"shot", 1, "shot FILE.tga"},
        {"shot start.bmp", 1, "shot FILE.tga"},
        {"shot .tga", 1, "shot FILE.tga"},
        {"quit now", 1, "expected \"quit\""},
        {"# fine\n\nquit\nmove 1 2 3\nquit", 4, "cannot read \"move 1 2 3\""},
    };
    for (const Case& c : cases) {
        InputScript script;
        // Not fatal, unlike in the table of good lines: the checks below need no command, so the
        // other rows still run after a failure.
        EXPECT_EQ(script.Parse(c.text), 0) << c.text;
        EXPECT_EQ(script.ErrorLine(), c.line) << c.text;
        // Looks for a fragment, so the wording around it may change without breaking the row.
        EXPECT_NE(script.Error().find(c.says), std::string::npos) << c.text << ": " << script.Error();
        EXPECT_TRUE(script.Commands().empty()) << c.text;
    }
}

TEST(InputScript, FileThatCannotBeRead)
{
    InputScript script;
    EXPECT_EQ(script.Load("/no/such/folder/script.txt"), 0);
    EXPECT_EQ(script.ErrorLine(), 0);
    EXPECT_NE(script.Error().find("cannot be read"), std::string::npos);
}
