// MenuPaths: where the menu scenes, the test bench and the interface theme live, so every screen
// that leads to another names it the same way.
#pragma once

namespace tarvik {

class MenuPaths {
public:
    /// The first scene of a normal start.
    static constexpr const char* TITLE = "scenes/menus/title_screen";
    /// Where the title screen leads, and where leaving a level or the bench leads.
    static constexpr const char* MAIN_MENU = "scenes/menus/main_menu";
    static constexpr const char* BENCH = "scenes/bench/bench";
    /// The theme that gives the menus their looks, with the four variations of MenuUi.
    static constexpr const char* THEME = "assets/ui/theme";
};

}  // namespace tarvik
