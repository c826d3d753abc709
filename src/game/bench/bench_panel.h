// BenchPanel: the test bench's debug panel and keyboard shortcuts. A small button in the top-right
// corner opens a dimmed panel with five tabs (weapons, enemies, bosses, backdrops, cheats) whose
// buttons call the bench's own operations; the panel keeps no cheat state of its own and shows
// the bench's on every `settings_changed`. Opening it pauses the game (without the pause notice,
// so the pause menu stays away) and takes the touch controls off the screen. The shortcuts are
// read before every other handler, open or not, paused or not.
// Its parts live in bench_panel.cpp (opening, closing, toggles, input) and
// bench_panel_pages.cpp (building the widgets).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/input/input_codes.h"
#include "engine/object/object.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/input_listener.h"
#include "engine/ui/ui_fwd.h"
#include "game/bench/bench.h"
#include "game/ui/ui_fwd.h"

namespace tarvik {

class GridContainer;
class ScrollContainer;

class BenchPanel : public ScreenLayer, public InputListener {
    TARVIK_CLASS(BenchPanel, ScreenLayer)

public:
    /// Above the touch controls (50), below the level's overlays (60).
    static constexpr int DRAW_ORDER = 55;
    static constexpr const char* TABS[] = {"BENCH_TAB_WEAPONS", "BENCH_TAB_ENEMIES",
                                           "BENCH_TAB_BOSSES", "BENCH_TAB_DECOR",
                                           "BENCH_TAB_CHEATS"};
    static constexpr int TAB_COUNT = 5;
    enum Tab { TAB_WEAPONS, TAB_ENEMIES, TAB_BOSSES, TAB_DECOR, TAB_CHEATS };
    static constexpr const char* ICON_SWITCH_ON = "assets/ui/icons/switch_on";
    static constexpr const char* ICON_SWITCH_OFF = "assets/ui/icons/switch_off";
    static constexpr const char* OPEN_KEY = "BENCH_OPEN";
    static constexpr const char* HINT_KEY = "BENCH_HINT";

    BenchPanel();
    ~BenchPanel() override;
    static void bind(ClassBuilder<BenchPanel>& b);

    /// The bench, relative to the panel; empty: the panel's parent.
    std::string bench_path;
    /// Least height of every panel button.
    float button_height = 18.0f;
    /// The veil over the whole screen behind the open panel.
    Color dim_color{0.05f, 0.03f, 0.01f, 0.6f};
    /// Empty room right of the open button, where the HUD's pause button stands.
    float open_button_gap = 26.0f;

    bool is_open() const;
    /// Shows tab `tab` first when it is 0 or more.
    void open(int tab = -1);
    void close();
    void toggle();
    void show_tab(int index);

    int current_tab() const { return _current_tab; }
    int spawn_side() const { return _spawn_side; }
    int spawn_count() const { return _spawn_count; }
    Bench* bench() const { return _bench.get(); }
    Button* open_button() const;
    Control* panel() const;
    Button* tab_button(int index) const;
    ScrollContainer* page(int index) const;
    /// The button of a page whose text (its key, or the text shown for numbered and value
    /// buttons) is `text`; null when the page has none.
    Button* page_button(int index, const std::string& text) const;
    /// Every button of a page, in the order the page lays them out.
    std::vector<Button*> page_buttons(int index) const;
    /// The toggle of a key of the table below ("infinite", "props", "invincible", "slow",
    /// "freeze", "hitboxes").
    Button* toggle_button(const std::string& key) const;

    void _input(InputEvent& event) override;

protected:
    void _ready() override;

private:
    /// One switch of the bench: its text, how to read it and how to set it.
    struct Toggle {
        const char* key;
        const char* text;
        bool Bench::*value;
        void (Bench::*setter)(bool);
    };
    static const Toggle TOGGLES[];
    static const Toggle* find_toggle(const std::string& key);

    // --- building (bench_panel_pages.cpp) -----------------------------------------------------
    void _build_open_button(Control* root);
    void _build_panel(Control* root);
    void _build_weapons(GridContainer* grid);
    void _build_enemies(VBoxContainer* content);
    void _build_bosses(GridContainer* grid);
    void _build_decor(GridContainer* grid);
    void _build_cheats(GridContainer* grid);
    /// A page of the pages area and the grid of `columns` in it; null grid for `columns` 0,
    /// when the caller lays the page out itself.
    GridContainer* _add_page(VBoxContainer* area, int columns, VBoxContainer** content = nullptr);
    /// A menu-kit button sized for the panel, pressing it runs `on_press` and then closes the
    /// panel unless `stays_open`.
    std::unique_ptr<Button> _small_button(const std::string& text, std::function<void()> on_press,
                                          bool stays_open = false);
    Button* _add_toggle(Control* parent, const char* key);

    // --- running (bench_panel.cpp) ------------------------------------------------------------
    void _refresh_toggles();
    void _hide_touch();
    void _restore_touch();
    bool _overlay_showing() const;
    /// What a shortcut key does; false when the key is none of them.
    bool _shortcut(Key physical);
    void _flip(const char* toggle_key);
    void _next_decor();
    bool _equip_number(int number);

    Ref<Bench> _bench;
    Ref<Button> _open_button;
    Ref<Control> _panel;
    std::vector<Ref<Button>> _tab_buttons;
    std::vector<Ref<ScrollContainer>> _pages;
    std::shared_ptr<ButtonGroup> _tab_group;
    std::shared_ptr<ButtonGroup> _side_group;
    std::shared_ptr<ButtonGroup> _count_group;
    std::map<std::string, Ref<Button>> _toggles;
    std::vector<Ref<TouchControls>> _hidden_touch;
    int _current_tab = 0;
    int _spawn_side = Bench::SIDE_RIGHT;
    int _spawn_count = 1;
};

}  // namespace tarvik
