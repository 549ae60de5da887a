// The club editor; its page is not built yet, and running it says so.
#pragma once

#include <cstdint>

class MenuSystem;

class ClubEditor {
public:
    explicit ClubEditor(MenuSystem* menu) : menu(menu) {}
    ClubEditor(const ClubEditor&) = delete;
    ClubEditor& operator=(const ClubEditor&) = delete;

    // Edits a new club until the user leaves.
    void Run();
    // Edits the stored club with this id until the user leaves.
    void EditClub(int32_t id);

    MenuSystem* menu;
};
