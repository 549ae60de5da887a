// The save dialog through the desktop's file chooser, run as a child process without a shell.
#include "platform/save_dialog.h"

#include "platform/process.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to the child unchanged, so the chooser sees the same DISPLAY or WAYLAND_DISPLAY that was
// tested here.
extern char** environ;

namespace platform {

namespace {

constexpr size_t MAX_ANSWER = 64 * 1024;
// In order of preference: zenity is taken when both are installed.
const char* const kChoosers[] = {"zenity", "kdialog"};

// Only absolute PATH entries: a relative one would run whatever lies in the current folder.
std::string FindOnPath(const char* program)
{
    const char* path = getenv("PATH");
    if (!path) return "";
    const std::string all = path;
    // With "/usr/bin:/bin" (13 characters) the entries end at 8 and 13; start becomes 9, then 14,
    // which ends the loop.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        const std::string dir = all.substr(start, end - start);
        start = end + 1;
        // An empty entry means the current folder by convention, so it is skipped like a relative
        // one.
        if (dir.empty() || dir[0] != '/') continue;
        const std::string candidate = dir + "/" + program;
        struct stat st;
        // access alone would also accept a folder, whose execute bit means it may be entered;
        // S_ISREG rules that out.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

// Runs the program with the arguments as they stand, its standard input empty, and collects its
// standard output; 1 with the exit code (-1 for a program that did not exit), 0 when it did not run.
int RunForOutput(const std::string& program, const std::vector<std::string>& args, std::string* out, int* exitCode)
{
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child. The copy that dup2 makes as descriptor
    // 1 loses the flag, so only standard output stays open there.
    if (pipe2(fds, O_CLOEXEC) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::vector<char*> argv;
    // The pointers borrow from args, which must outlive the spawn. posix_spawn does not change the
    // strings; its parameter type merely lacks the const.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself rather than -1 with errno.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end must go before reading: while it is open, read would not report
    // the end of the output and the loop would hang.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return 0;
    }
    char buffer[4096];
    for (;;) {
        // 0 is the end of the output. A read interrupted by a signal is repeated; another error
        // ends the loop, and the child is still waited for.
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            // The rest is read and dropped, so that the chooser never blocks on a full pipe.
            if (out->size() < MAX_ANSWER) out->append(buffer, std::min(size_t(n), MAX_ANSWER - out->size()));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child so that no zombie remains. Without a status there is no exit code to judge,
    // so that counts as a failed run.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 0;
    }
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return 1;
}

// Each element reaches the chooser as one argument, so blanks and quotes in titles or filter names
// need no escaping.
std::vector<std::string> ChooserArguments(const std::string& chooser, const SaveDialogRequest& request)
{
    const std::string title = Cp1252ToUtf8(request.title ? request.title : "");
    std::vector<std::string> args;
    // chooser is a full path such as /usr/bin/kdialog, so its last 7 characters are compared. The
    // size test comes first because the subtraction would wrap on a shorter string. Anything else
    // gets zenity's arguments.
    const bool kdialog = chooser.size() >= 7 && chooser.compare(chooser.size() - 7, 7, "kdialog") == 0;
    auto pattern = [](const SaveDialogFilter& f) {
        // Names without a dot are files too.
        return std::string(f.pattern && strcmp(f.pattern, "*.*") != 0 ? f.pattern : "*");
    };
    if (kdialog) {
        // kdialog takes all filters in one argument, a line each, pattern first: *.dlg|name.
        // zenity takes an option per filter, name first.
        std::string filters;
        for (int i = 0; i < request.filterCount; i++) {
            if (i) filters += "\n";
            filters += Cp1252ToUtf8(pattern(request.filters[i]) + "|" + (request.filters[i].name ? request.filters[i].name : ""));
        }
        char cwd[4096];
        args = {"kdialog", "--title", title, "--getsavefilename", getcwd(cwd, sizeof cwd) ? cwd : ".", filters};
        return args;
    }
    args = {"zenity", "--file-selection", "--save", "--title=" + title};
    for (int i = 0; i < request.filterCount; i++)
        args.push_back("--file-filter=" + Cp1252ToUtf8(std::string(request.filters[i].name ? request.filters[i].name : "") +
                                                       " | " + pattern(request.filters[i])));
    return args;
}

// The answer (UTF-8) as the program names files, the default extension added to a name without one.
int TakeAnswer(const std::string& answer, const SaveDialogRequest& request, std::string* chosen, std::string* why)
{
    const std::string name = Utf8ToCp1252(answer);
    // A character without a Windows-1252 counterpart does not survive the round trip. Refusing the
    // name is better than writing to a different file than the one chosen.
    if (Cp1252ToUtf8(name) != answer) {
        *why = "the chosen name holds characters the program cannot write (" + answer + ")";
        return 0;
    }
    *chosen = name;
    // Only the part after the last separator is searched for a dot: with extension dlg,
    // /home/a.b/plan becomes /home/a.b/plan.dlg, while plan.txt stays.
    const size_t slash = name.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (request.defaultExtension && *request.defaultExtension && last.find('.') == std::string::npos)
        *chosen += std::string(".") + request.defaultExtension;
    return 1;
}

}  // namespace

std::string FindFileChooser()
{
    for (const char* chooser : kChoosers) {
        std::string found = FindOnPath(chooser);
        if (!found.empty()) return found;
    }
    return "";
}

int AskSaveFileName(const SaveDialogRequest& request, std::string* chosen, std::string* why)
{
    // Cleared first, so that a result of 0 with *why still empty means the user cancelled.
    chosen->clear();
    why->clear();
    // Uses getenv, as GetEnv cannot tell empty (cancel) from unset (go on). It precedes the
    // desktop test so that scripted answers work headless.
    if (const char* given = getenv(SAVE_DIALOG_ANSWER_VARIABLE)) return *given ? TakeAnswer(given, request, chosen, why) : 0;
    if (IsHeadless() || (GetEnv("DISPLAY").empty() && GetEnv("WAYLAND_DISPLAY").empty())) {
        *why = "there is no desktop to show a file chooser on";
        return 0;
    }
    const std::string chooser = FindFileChooser();
    if (chooser.empty()) {
        *why = "no file chooser is installed (zenity or kdialog)";
        return 0;
    }
    std::string out;
    int code = 0;
    if (!RunForOutput(chooser, ChooserArguments(chooser, request), &out, &code)) {
        *why = "the file chooser " + chooser + " could not be started";
        return 0;
    }
    // 1 is the user's cancel.
    if (code != 0) {
        // A chooser ended by a signal arrives here as -1 and is reported as a failure, not taken
        // for a cancel.
        if (code != 1) *why = "the file chooser " + chooser + " failed (code " + std::to_string(code) + ")";
        return 0;
    }
    // The chooser ends its answer with a line break, which is not part of the name. Without one,
    // end is npos and substr takes everything.
    const size_t end = out.find_first_of("\r\n");
    const std::string answer = out.substr(0, end);
    if (answer.empty()) return 0;
    return TakeAnswer(answer, request, chosen, why);
}

}  // namespace platform
