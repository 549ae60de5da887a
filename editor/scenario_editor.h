// The scenario editor; its pages are not built yet, and running it says so.
#pragma once

class MenuSystem;

class ScenarioEditor {
public:
    explicit ScenarioEditor(MenuSystem* menu) : menu(menu) {}
    ScenarioEditor(const ScenarioEditor&) = delete;
    ScenarioEditor& operator=(const ScenarioEditor&) = delete;

    // Runs the scenario page until the user leaves.
    void Run();

    MenuSystem* menu;
};
