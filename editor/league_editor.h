// The league editor; its page is not built yet, and running it says so.
#pragma once

class MenuSystem;

class LeagueEditor {
public:
    explicit LeagueEditor(MenuSystem* menu) : menu(menu) {}
    LeagueEditor(const LeagueEditor&) = delete;
    LeagueEditor& operator=(const LeagueEditor&) = delete;

    // Edits a new league until the user leaves.
    void Run();

    MenuSystem* menu;
};
