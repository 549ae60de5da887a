// The application on the main thread: the menu system and its look, the sound player, the focus
// chain, the global callback, and the editor's start menu under the crash guard.
#pragma once

#include "menu/menu_all.h"

#include <cstddef>
#include <cstdint>

class LoadClass;
class MenuSystem;
class WindowThread;

namespace platform {
class MainWindow;
}

constexpr char SCREENSHOT_NAME_FORMAT[] = "twked_shot%d.tga";
constexpr int SCREENSHOT_KEY = 16;  // Ctrl+P
// The window icon in the program's embedded pack.
constexpr char PROGRAM_ICON_NAME[] = "twedit_icon.tga";

// The next number a screenshot name is tried with; it only grows during a run.
extern int32_t ScreenshotCounter;
// The first name from the counter on that names nothing in the current directory; the counter goes
// past it.
void NextScreenshotName(char* out, size_t size);

// Records the current directory as HomePath; one too long for the editor's paths is a fatal error.
void RecordHomePath();
// Sets the window's icon from the file layer; 1 when it was set.
int SetProgramIcon(platform::MainWindow* window, LoadClass* files);
// The editor's look: fonts, colours, captions and the toolkit's switches.
void ApplyLook(MenuSystem* menu, int softMouse);
// The application's global callback: MM_KEY goes to the focus chain (Ctrl+P writes a screenshot);
// MM_SHUTDOWN sets the quit event. id carries the MenuSystem.
void GlobalMessageCallback(Window* window, MenuParam id, int message, MenuParam param);
// Runs the start menu once on the menu system given.
void RunMainMenu(void* menu);
// From the home path to the deletion of the menu system; the window thread has made the window.
void RunApplication(WindowThread* windowThread, LoadClass* files, int softMouse);
