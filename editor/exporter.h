// Export of players, clubs and leagues into an export set; not built yet, and each export says so.
#pragma once

class MenuSystem;

class Exporter {
public:
    explicit Exporter(MenuSystem* menu) : menu(menu) {}
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

    void ExportPlayers();
    void ExportClubs();
    void ExportLeagues();

    MenuSystem* menu;
};
