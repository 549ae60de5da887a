// The desktop's dialog that asks for the name of a file to write.
#pragma once

#include <string>

namespace platform {

// Names the answer instead of any dialog (tests, scripted runs): set and empty, the user cancels.
constexpr char SAVE_DIALOG_ANSWER_VARIABLE[] = "TWK_SAVE_DIALOG_ANSWER";

struct SaveDialogFilter {
    const char* name;     // "formwright dialog file (*.dlg)"
    const char* pattern;  // "*.dlg"; "*.*" stands for every file
};

struct SaveDialogRequest {
    const char* title;
    const SaveDialogFilter* filters;  // the first is selected
    int filterCount;
    const char* defaultExtension;     // appended to a name given without one; null for none
};

// Blocks until the user has answered: the answer of TWK_SAVE_DIALOG_ANSWER when it is set, else the
// file chooser of the desktop (zenity, else kdialog), run as a child process. Texts are Windows-1252.
// 1 with the chosen name (as the program names files: '/' separators, absolute); 0 without one, with
// the reason in *why unless the user cancelled (no chooser installed, none could be run, a name the
// program cannot hold).
int AskSaveFileName(const SaveDialogRequest& request, std::string* chosen, std::string* why);

// The program of the first chooser found on the PATH, or "".
std::string FindFileChooser();

}  // namespace platform
