// The player editor; its pages are not built yet, and running it says so.
#pragma once

class MenuSystem;

class PlayerEditor {
public:
    explicit PlayerEditor(MenuSystem* menu) : menu(menu) {}
    PlayerEditor(const PlayerEditor&) = delete;
    PlayerEditor& operator=(const PlayerEditor&) = delete;

    // Edits new players until the user leaves.
    void Run();

    MenuSystem* menu;
};
