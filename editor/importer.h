// Import of players, clubs and leagues from an export set; not built yet, and each import says so.
#pragma once

class MenuSystem;

class Importer {
public:
    explicit Importer(MenuSystem* menu) : menu(menu) {}
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

    void ImportPlayers();
    void ImportClubs();
    void ImportLeagues();

    MenuSystem* menu;
};
