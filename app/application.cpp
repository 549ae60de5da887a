// The application on the main thread.
#include "app/application.h"

#include "app/crash_report.h"
#include "app/window_thread.h"
#include "core/fatal_error.h"
#include "core/language.h"
#include "core/strings.h"
#include "editor/editor_globals.h"
#include "editor/focus_chain.h"
#include "editor/main_menu.h"
#include "gfx/display.h"
#include "gfx/picture.h"
#include "menu/menu_script_host.h"
#include "menu/menu_system.h"
#include "menu/window_proc.h"
#include "platform/file.h"
#include "platform/main_window.h"
#include "platform/sdl_audio_device.h"
#include "sound/sound.h"

#include <string>
#include <vector>

#include "core/safeguards.h"

// Brings the editor up on the main thread, runs its start menu to the end and takes everything
// down again. RunApplication builds the menu system on the window thread's Display, then the sound
// player and the focus chain, and publishes these two as globals before GuardedRun enters
// RunMainMenu. Meanwhile GlobalMessageCallback passes keys to the focus chain through the pointer
// kept in the menu system. The teardown clears each shared pointer before it deletes the object
// behind it, and the menu system goes last.
int32_t ScreenshotCounter = 0;

namespace {

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

// Outlives the window's pumping: the window thread may still be on its way into it when the menu
// system goes.
MenuScriptHost gScriptHost;

}  // namespace

void NextScreenshotName(char* out, size_t size)
{
    // Any name that exists is passed over, readable or not, so that nothing is ever overwritten.
    do {
        // The counter moves on with each try: from 0, with "twked_shot0.tga" present, the name
        // becomes "twked_shot1.tga" and the counter stands at 2.
        FormatString(out, size, SCREENSHOT_NAME_FORMAT, ScreenshotCounter++);
    } while (platform::FileExists(out));
}

void RecordHomePath()
{
    std::string current = platform::GetCurrentDir();
    if (!SetHomePath(current.c_str()))
        FatalError("The home directory \"%s\" is too long: the editor's paths hold at most %d characters.",
                   current.c_str(), HOME_PATH_SIZE - 1);
}

int SetProgramIcon(platform::MainWindow* window, LoadClass* files)
{
    if (!window) return 0;
    int error = 0;
    Picture icon(PROGRAM_ICON_NAME, nullptr, files, &error);
    // Only a picture of four bytes per pixel fits the conversion below; otherwise the window's
    // icon is left alone.
    if (error || icon.bytesPerPixel != 4) return 0;
    std::vector<uint32_t> argb(size_t(icon.width) * size_t(icon.height));
    for (size_t i = 0; i < argb.size(); i++) {
        const uint8_t* p = icon.pixels + i * 4;
        // The bytes lie as blue, green, red, alpha: 10 20 30 FF (hex) becomes 0xFF302010.
        argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    window->SetIcon(argb.data(), icon.width, icon.height);
    return 1;
}

void ApplyLook(MenuSystem* menu, int softMouse)
{
    menu->LoadPopupSkin("rkmenu");
    menu->SetTooltipFont("F_8.fnt");
    menu->SetPopupColors(0xC0C0C0, 0xFFFF00);
    menu->SetTooltipDelay(500);
    menu->SetInsertMode(1);
    TextStyle* style = menu->GetTextStyle();
    style->fontName = "BANKGOTHIC_08";
    const uint32_t colours[6] = {0x808080, 0xFFFFFF, 0xFF0000, 0xC9C9FF, 0x800000, 0x000080};
    for (int i = 0; i < 6; i++) style->colour[i] = colours[i];
    // The captions come from the language texts, so the language file has to be loaded before this
    // runs.
    style->cancelCaption = GetText(19);
    style->okCaption = GetText(359);
    if (softMouse) menu->SetSoftMouse(1);
    menu->SetTransition(1);
    menu->SetBackground("editor.tga");
}

void GlobalMessageCallback(Window*, MenuParam id, int message, MenuParam param)
{
    auto* menu = reinterpret_cast<MenuSystem*>(id);
    switch (message) {
    case MM_KEY:
        // The focus chain gets every key first, the screenshot key included.
        if (menu && menu->focusChain) static_cast<FocusChain*>(menu->focusChain)->OnKey(int(param));
        if (param == SCREENSHOT_KEY && menu) {
            // The longest number has 11 characters, so a name needs at most 26 bytes with its
            // terminator.
            char name[64];
            NextScreenshotName(name, sizeof name);
            menu->SaveScreenTGA(name);
        }
        break;
    case MM_SHUTDOWN: QuitEvent().Set(); break;
    default: break;
    }
}

void RunMainMenu(void* menu)
{
    auto* mainMenu = new MainMenu(static_cast<MenuSystem*>(menu));
    mainMenu->Run();
    FreeNationList();
    delete mainMenu;
}

void RunApplication(WindowThread* windowThread, LoadClass* files, int softMouse)
{
    RecordHomePath();
    platform::MainWindow* window = windowThread->GetWindow();
    SetProgramIcon(window, files);
    FormatString(TablePrefix, sizeof TablePrefix, "%s%s\\", "Editor\\", GetText(76));

    Display* display = windowThread->GetDisplay();
    auto* menu = new MenuSystem(display, window, files, SCREEN_WIDTH, SCREEN_HEIGHT);
    ApplyLook(menu, softMouse);

    // The device outlives the player; without a device the editor runs silent.
    auto* audio = new platform::SdlAudioDevice;
    int32_t result = 0;
    auto* sound = new Sound(audio, files, &result, 0);
    // A failed player leaves GlobalSound null, while the device stays until the teardown.
    if (result != 0) {
        delete sound;
        sound = nullptr;
    }
    GlobalSound = sound;

    auto* focusChain = new FocusChain;
    GlobalFocusChain = focusChain;
    menu->focusChain = focusChain;
    menu->SetGlobalCallback(GlobalMessageCallback);

    // The host knows its menu system before the window can call it, and loses it only after the
    // window has let go of the host.
    gScriptHost.Attach(menu);
    if (window) window->SetScriptHost(&gScriptHost);
    // Returns after a normal end and also after a crash dialog that was closed without OK, so the
    // teardown below serves both.
    GuardedRun(RunMainMenu, menu, window);
    if (window) window->SetScriptHost(nullptr);
    gScriptHost.Attach(nullptr);

    menu->focusChain = nullptr;
    GlobalFocusChain = nullptr;
    delete focusChain;
    GlobalSound = nullptr;
    delete sound;
    delete audio;
    delete menu;
}
