// The save dialog: the answer named by the environment, the desktop's chooser run as a child process
// with its arguments as they stand, its cancel and its failures, and the names the program can hold.
#include "platform/file.h"
#include "platform/save_dialog.h"
#include "tests/platform/env_scope.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

const platform::SaveDialogFilter kFilters[] = {{"formwright dialog file (*.dlg)", "*.dlg"}, {"All Files", "*.*"}};
// A title the shell would have taken apart.
const char kTitle[] = "Export; $(touch x) `y` \"q\" M\xFC" "ller";
const platform::SaveDialogRequest kRequest{kTitle, kFilters, 2, "dlg"};

struct SaveDialogTest : ::testing::Test {
    std::string dir = platform::MakeTempDir("twksave");
    EnvScope answer{platform::SAVE_DIALOG_ANSWER_VARIABLE, nullptr};
    EnvScope headless{"TWK_HEADLESS", nullptr};
    EnvScope video{"SDL_VIDEODRIVER", nullptr};
    EnvScope display{"DISPLAY", ":0"};
    EnvScope path{"PATH", dir.c_str()};
    std::string chosen, why;

    ~SaveDialogTest() override { platform::RemoveTree(dir.c_str()); }

    // A chooser of the name on the PATH that writes its arguments one a line into args.txt, prints
    // the answer and ends with the code; only shell built-ins, the PATH holding nothing else.
    void FakeChooser(const char* name, const std::string& answer, int code)
    {
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir + "/args.txt'\nprintf '%s\\n' '" + answer +
                                   "'\nexit " + std::to_string(code) + "\n";
        const std::string file = dir + "/" + name;
        ASSERT_EQ(platform::WriteWholeFile(file.c_str(), script.data(), script.size()), 1);
        ASSERT_EQ(chmod(file.c_str(), 0755), 0);
    }
    std::vector<std::string> Arguments() const
    {
        std::vector<unsigned char> bytes;
        EXPECT_EQ(platform::ReadWholeFile((dir + "/args.txt").c_str(), &bytes), 1);
        std::vector<std::string> lines(1);
        for (unsigned char c : bytes) {
            if (c == '\n') lines.emplace_back();
            else lines.back() += char(c);
        }
        lines.pop_back();
        return lines;
    }
    int Ask() { return platform::AskSaveFileName(kRequest, &chosen, &why); }
};

TEST_F(SaveDialogTest, TheEnvironmentNamesTheAnswer)
{
    const struct {
        const char* value;
        int result;
        const char* chosen;
    } cases[] = {
        {"out\\window", 1, "out\\window.dlg"},
        {"/tmp/a.b/window", 1, "/tmp/a.b/window.dlg"},  // the extension is the last name's
        {"window.txt", 1, "window.txt"},
        {"M\xC3\xBCller", 1, "M\xFCller.dlg"},          // UTF-8 as the program's Windows-1252
        {"", 0, ""},                                    // set and empty: cancelled
    };
    for (const auto& c : cases) {
        EnvScope given(platform::SAVE_DIALOG_ANSWER_VARIABLE, c.value);
        EXPECT_EQ(Ask(), c.result) << c.value;
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(why, "");
    }
}

TEST_F(SaveDialogTest, WithoutDesktopOrChooserNoFileAndTheReason)
{
    {
        EnvScope noDesktop("TWK_HEADLESS", "1");
        FakeChooser("zenity", "/tmp/x", 0);
        EXPECT_EQ(Ask(), 0);
        EXPECT_NE(why, "");
    }
    platform::RemoveFile((dir + "/zenity").c_str());
    EXPECT_EQ(Ask(), 0);
    EXPECT_NE(why.find("zenity or kdialog"), std::string::npos) << why;
    EXPECT_EQ(chosen, "");
    // A chooser in a folder named relative to the current one is never run.
    FakeChooser("zenity", "/tmp/x", 0);
    EnvScope relative("PATH", "relative:.");
    EXPECT_EQ(platform::FindFileChooser(), "");
}

TEST_F(SaveDialogTest, ZenityGetsItsArgumentsAsAList)
{
    FakeChooser("zenity", "/home/u/M\xC3\xBCller", 0);
    ASSERT_EQ(Ask(), 1) << why;
    EXPECT_EQ(chosen, "/home/u/M\xFCller.dlg");
    const std::vector<std::string> expected = {
        "--file-selection", "--save", std::string("--title=Export; $(touch x) `y` \"q\" M\xC3\xBCller"),
        "--file-filter=formwright dialog file (*.dlg) | *.dlg", "--file-filter=All Files | *"};
    EXPECT_EQ(Arguments(), expected);
    EXPECT_FALSE(platform::FileExists((dir + "/x").c_str()));
}

TEST_F(SaveDialogTest, KdialogWhenThereIsNoZenity)
{
    FakeChooser("kdialog", "/home/u/window.dlg", 0);
    ASSERT_EQ(Ask(), 1) << why;
    EXPECT_EQ(chosen, "/home/u/window.dlg");
    const std::vector<std::string> args = Arguments();
    ASSERT_EQ(args.size(), 6u);  // the two filters are one argument of two lines
    EXPECT_EQ(args[0], "--title");
    EXPECT_EQ(args[2], "--getsavefilename");
    EXPECT_EQ(args[3], platform::GetCurrentDir());
    EXPECT_EQ(args[4], "*.dlg|formwright dialog file (*.dlg)");
    EXPECT_EQ(args[5], "*|All Files");
}

TEST_F(SaveDialogTest, CancelFailureAndNamesTheProgramCannotHold)
{
    const struct {
        const char* answer;
        int code;
        bool reason;
    } cases[] = {
        {"/tmp/x", 1, false},            // the user's cancel
        {"", 0, false},                  // confirmed without a name
        {"/tmp/x", 5, true},             // the chooser failed
        {"/tmp/\xCE\xA9mega", 0, true},  // Greek capital omega has no Windows-1252 code
    };
    for (const auto& c : cases) {
        FakeChooser("zenity", c.answer, c.code);
        EXPECT_EQ(Ask(), 0) << c.answer << " " << c.code;
        EXPECT_EQ(chosen, "");
        EXPECT_EQ(!why.empty(), c.reason) << why;
    }
}

}  // namespace
