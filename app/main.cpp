// The editor's executable: prepares the process, starts the window thread and runs the application.
#include "app/application.h"
#include "app/home_directory.h"
#include "app/setup_resources.h"
#include "app/start_options.h"
#include "app/window_thread.h"
#include "core/fatal_error.h"
#include "core/language.h"
#include "core/load_class.h"
#include "menu/window_proc.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/main_window.h"
#include "platform/process.h"
#include "platform/random.h"

#include <cstdlib>
#include <string>

#include "core/safeguards.h"

namespace {

// How long an exit in the middle of the run waits for the window thread.
constexpr uint32_t WINDOW_THREAD_EXIT_WAIT_MS = 2000;

WindowThread* gWindowThread = nullptr;

// A fatal error ends the process through exit: the window thread is let go of first, so that no
// static destructor runs under it.
void StopWindowThreadAtExit()
{
    if (gWindowThread && gWindowThread->Stop(WINDOW_THREAD_EXIT_WAIT_MS)) {
        delete gWindowThread;
        gWindowThread = nullptr;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    platform::SeedRandom(platform::TimeMs());
    QuitEvent().Reset();

    const std::string programDirectory = ProgramDirectory();
    const std::string home = HomeDirectory(programDirectory);
    if (!platform::SetCurrentDir(home.c_str()))
        FatalError("Cannot change to \"%s\" home directory (%s)!", "TWK-Editor", home.c_str());

    StartOptions options;
    ScanOptions(platform::JoinArguments(argc - 1, argv + 1).c_str(), &options);

    LoadClass* files = SetupResources(home.c_str());
    LoadLanguageFile(LANGUAGE_FILE_NAME);

    platform::WindowOptions windowOptions;
    windowOptions.fullScreen = options.fullScreen != 0;
    gWindowThread = new WindowThread;
    atexit(StopWindowThreadAtExit);
    if (!gWindowThread->Start(windowOptions, options.softMouse)) {
        delete files;
        FatalError("WinMain : can\xB4t create the Main Window");
    }
    QuitEvent().Reset();
    RunApplication(gWindowThread, files, options.softMouse);

    // The window thread lets go of the Display and ends before the process does.
    gWindowThread->SetQuitFlag();
    gWindowThread->Join();
    delete gWindowThread;
    gWindowThread = nullptr;
    delete files;
    return 0;
}
