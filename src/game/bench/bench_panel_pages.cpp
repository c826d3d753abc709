// BenchPanel: building the open button, the panel, its tab row and its five pages. Everything is
// built once at start, so the lists are those of the bench's start.
#include <cstdio>
#include <utility>

#include "engine/resource/translation_server.h"
#include "engine/ui/button.h"
#include "engine/ui/button_group.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/v_box_container.h"
#include "game/bench/bench_catalog.h"
#include "game/bench/bench_panel.h"
#include "game/data/level_data.h"
#include "game/data/weapon_data.h"
#include "game/ui/menu_ui.h"
#include "game/ui/run_actions.h"
#include "game/ui/safe_area_margin.h"

namespace tarvik {

namespace {

constexpr int OPEN_MARGIN = 4;
constexpr Vector2 OPEN_MIN_SIZE{48.0f, 22.0f};
constexpr float CLOSE_MIN_WIDTH = 22.0f;
constexpr int COLUMN_SPACING = 4;
constexpr int TAB_SPACING = 2;
constexpr int GRID_SPACING = 3;
// Matches the digit keys 1 to 9 read by _shortcut; a weapon past the ninth has no key and gets no
// number.
constexpr int NUMBERED_WEAPONS = 9;

// The caller receives ownership and hands it on through add_child. Columns must be above 0, which
// _add_page checks before calling.
std::unique_ptr<GridContainer> make_grid(int columns) {
    auto grid = std::make_unique<GridContainer>();
    grid->set_columns(columns);
    grid->set_separation(GRID_SPACING, GRID_SPACING);
    grid->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    return grid;
}

}  // namespace

std::unique_ptr<Button> BenchPanel::_small_button(const std::string& text,
                                                  std::function<void()> on_press, bool stays_open) {
    MenuUi::Callback action;
    // An empty on_press leaves the action empty too, so such a button neither runs anything nor
    // closes the panel. _add_toggle depends on this.
    if (on_press) {
        action = [this, on_press = std::move(on_press), stays_open] {
            on_press();
            // The action runs first, while the scene is still paused, and closing then resumes it.
            // An action that needs the opposite order must call close itself and pass stays_open.
            if (!stays_open) close();
        };
    }
    auto button = MenuUi::button(text, std::move(action), 0.0f);
    button->set_custom_minimum_size({0.0f, button_height});
    button->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    button->set_clip_text(true);
    return button;
}

Button* BenchPanel::_add_toggle(Control* parent, const char* key) {
    const Toggle* toggle = find_toggle(key);
    if (toggle == nullptr) return nullptr;
    auto made = _small_button(toggle->text, nullptr);
    made->set_toggle_mode(true);
    made->set_icon(MenuUi::icon(ICON_SWITCH_OFF));
    made->set_alignment(HALIGN_LEFT);
    // Copied into a string so that the handler owns its key and does not depend on the caller's
    // pointer staying valid.
    const std::string toggle_key = key;
    made->toggled.connect(
        [this, toggle_key](bool on) {
            Bench* target = _bench.get();
            const Toggle* row = find_toggle(toggle_key);
            // Stops when the bench already holds the value, so its setter and the settings_changed
            // that follows run only for a real change.
            if (target == nullptr || row == nullptr || target->*row->value == on) return;
            (target->*row->setter)(on);
        },
        this);
    Button* button = parent->add_child(std::move(made));
    // _refresh_toggles reaches buttons through this map, so a toggle that is not entered here
    // would never show the bench's value. The icon set above is only a placeholder until the first
    // refresh. A second button for the same key would replace the first in the map.
    _toggles[key] = button;
    return button;
}

// The row is packed towards its right end, and the empty control added after the button pushes it
// left by open_button_gap. Row and gap ignore the mouse, so clicks beside the button are not
// caught by them.
void BenchPanel::_build_open_button(Control* root) {
    auto* margin = root->add_new_child<SafeAreaMargin>();
    margin->set_name("OpenMargin");
    margin->base_margin = OPEN_MARGIN;
    auto* row = margin->add_new_child<HBoxContainer>();
    row->set_alignment(BoxContainer::ALIGNMENT_END);
    row->set_v_size_flags(Control::SIZE_SHRINK_BEGIN);
    row->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    row->set_separation(0);
    auto button = MenuUi::button(
        OPEN_KEY, [this] { toggle(); }, OPEN_MIN_SIZE.x);
    button->set_name("Open");
    button->set_custom_minimum_size(OPEN_MIN_SIZE);
    // Without focus, the button cannot be reached by keyboard navigation or pressed by an accept
    // key during play.
    button->set_focus_mode(Control::FOCUS_NONE);
    button->set_h_size_flags(Control::SIZE_SHRINK_END);
    _open_button = row->add_child(std::move(button));
    auto* gap = row->add_new_child<Control>();
    gap->set_custom_minimum_size({open_button_gap, 0.0f});
    gap->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
}

void BenchPanel::_build_panel(Control* root) {
    auto* holder = root->add_new_child<Control>();
    holder->set_name("Panel");
    holder->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    // Takes the clicks that miss the panel's widgets, so that they do not reach controls
    // underneath.
    holder->set_mouse_filter(Control::MOUSE_FILTER_STOP);
    _panel = holder;
    // Added before the margin with the box, because later siblings are drawn on top; the other way
    // round the veil would dim the panel too.
    auto* veil = holder->add_new_child<Panel>();
    veil->set_name("Dim");
    auto fill = std::make_shared<StyleBox>();
    fill->bg_color = dim_color;
    veil->add_theme_stylebox_override("panel", fill);
    veil->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    veil->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    auto* margin = holder->add_new_child<SafeAreaMargin>();
    auto* box = margin->add_new_child<PanelContainer>();
    box->set_name("Box");
    auto* column = box->add_new_child<VBoxContainer>();
    column->set_separation(COLUMN_SPACING);

    auto* tabs = column->add_new_child<HBoxContainer>();
    tabs->set_name("Tabs");
    tabs->set_separation(TAB_SPACING);
    _tab_group = std::make_shared<ButtonGroup>();
    for (int i = 0; i < TAB_COUNT; ++i) {
        // The tabs stay open on press, since a tab that closed the panel could never show its
        // page. The index is captured by value, as the loop variable changes.
        auto tab = _small_button(
            TABS[i], [this, i] { show_tab(i); }, true);
        tab->set_name("Tab" + std::to_string(i));
        tab->set_theme_type_variation(MenuUi::TAB);
        tab->set_button_group(_tab_group);
        _tab_buttons.emplace_back(tabs->add_child(std::move(tab)));
    }
    auto close_button = MenuUi::button(
        "X", [this] { close(); }, CLOSE_MIN_WIDTH, false);
    close_button->set_name("Close");
    close_button->set_auto_translate(false);
    close_button->set_custom_minimum_size({CLOSE_MIN_WIDTH, button_height});
    tabs->add_child(std::move(close_button));

    auto* area = column->add_new_child<VBoxContainer>();
    area->set_name("Pages");
    area->set_v_size_flags(Control::SIZE_EXPAND_FILL);
    // The order of these calls sets each page's index and has to follow TABS and the Tab enum:
    // weapons 0, enemies 1, bosses 2, backdrops 3, cheats 4.
    _build_weapons(_add_page(area, 2));
    VBoxContainer* enemies = nullptr;
    // With 0 columns no grid is made; the enemies page needs a row of choices above its grid, so
    // it takes the inner column instead.
    _add_page(area, 0, &enemies);
    _build_enemies(enemies);
    _build_bosses(_add_page(area, 2));
    _build_decor(_add_page(area, 2));
    _build_cheats(_add_page(area, 2));

    Label* hint = column->add_child(MenuUi::label(HINT_KEY, 0, MenuUi::DIM_COLOR, HALIGN_LEFT));
    hint->set_name("Hint");
    hint->set_autowrap_mode(TextLayout::WRAP_WORD);
    // Must come after the pages are built, because show_tab ignores an index that has no page yet.
    // It also hides the other four.
    show_tab(0);
}

GridContainer* BenchPanel::_add_page(VBoxContainer* area, int columns, VBoxContainer** content) {
    auto* scroll = area->add_new_child<ScrollContainer>();
    // The count is read before the page is stored, so the first page is named Page0, in step with
    // its index.
    scroll->set_name(std::string("Page") + std::to_string(_pages.size()));
    scroll->set_v_size_flags(Control::SIZE_EXPAND_FILL);
    _pages.emplace_back(scroll);
    auto* inner = scroll->add_new_child<VBoxContainer>();
    // Lets the column take the full width of the scroll area, so the expanding buttons in it can
    // stretch.
    inner->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    inner->set_separation(GRID_SPACING);
    if (content != nullptr) *content = inner;
    return columns > 0 ? inner->add_child(make_grid(columns)) : nullptr;
}

void BenchPanel::_build_weapons(GridContainer* grid) {
    // The same list, in the same order, is indexed by _equip_number, which keeps the number on a
    // button equal to its key.
    const auto& weapons = BenchCatalog::player_weapons();
    for (size_t i = 0; i < weapons.size(); ++i) {
        const std::shared_ptr<WeaponData> weapon = weapons[i];
        const std::string name = TranslationServer::instance().translate(weapon->display_name);
        std::string text = name;
        // Index 0 becomes "1 " plus the name and index 8 becomes "9 " plus the name; index 9 keeps
        // the plain name.
        if (i < NUMBERED_WEAPONS) {
            char numbered[96];
            std::snprintf(numbered, sizeof numbered, "%d %s", static_cast<int>(i + 1),
                          name.c_str());
            text = numbered;
        }
        // The closure holds its own shared pointer, so the weapon lives at least as long as its
        // button.
        auto button = _small_button(text, [this, weapon] { _bench->equip_weapon(weapon); });
        // Translated here already, with its shortcut's number.
        button->set_auto_translate(false);
        button->set_alignment(HALIGN_LEFT);
        grid->add_child(std::move(button));
    }
    grid->add_child(_small_button(
        "BENCH_GRENADES", [this] { _bench->refill_grenades(); }, true));
    _add_toggle(grid, "infinite");
}

void BenchPanel::_build_enemies(VBoxContainer* content) {
    auto* row = content->add_new_child<HBoxContainer>();
    row->set_name("Choices");
    row->set_separation(TAB_SPACING);
    _side_group = std::make_shared<ButtonGroup>();
    _count_group = std::make_shared<ButtonGroup>();
    struct Choice {
        std::string text;
        bool translate;
        std::shared_ptr<ButtonGroup> group;
        std::function<void()> choose;
        bool chosen;
    };
    // Read once, so the label and the count it sets cannot drift apart: with a group size of 4 the
    // button reads x4 and sets 4.
    const int group = _bench->group_size;
    // The two entries marked as chosen have to agree with the starting values of _spawn_side and
    // _spawn_count, because marking them sends no signal and therefore does not run choose.
    const Choice choices[] = {
        {"BENCH_LEFT", true, _side_group, [this] { _spawn_side = Bench::SIDE_LEFT; }, false},
        {"BENCH_RIGHT", true, _side_group, [this] { _spawn_side = Bench::SIDE_RIGHT; }, true},
        {"x1", false, _count_group, [this] { _spawn_count = 1; }, true},
        {"x" + std::to_string(group), false, _count_group, [this, group] { _spawn_count = group; },
         false},
    };
    for (const Choice& choice : choices) {
        auto button = _small_button(choice.text, choice.choose, true);
        button->set_auto_translate(choice.translate);
        // Side and count have separate groups, so picking a side leaves the chosen count pressed.
        button->set_button_group(choice.group);
        button->set_pressed_no_signal(choice.chosen);
        row->add_child(std::move(button));
    }

    GridContainer* grid = content->add_child(make_grid(3));
    for (const std::string& id : BenchCatalog::enemy_ids()) {
        // The id is copied into the closure, while side and count are read from the panel at the
        // moment of the press, so a later choice applies to every spawn button.
        grid->add_child(_small_button(BenchCatalog::enemy_name(id), [this, id] {
            _bench->spawn_enemy(id, _spawn_side, _spawn_count);
        }));
    }
    grid->add_child(_small_button("BENCH_HOSTAGE",
                                  [this] { _bench->spawn_hostage(_spawn_side, _spawn_count); }));
    grid->add_child(_small_button(
        "BENCH_ARMOR", [this] { _bench->spawn_armor(_spawn_side); }, true));
    grid->add_child(_small_button("BENCH_MINI_TANK", [this] { _bench->spawn_tank(_spawn_side); }));
    // Closed first, so the game runs while the bench waits a step for a new tank.
    grid->add_child(_small_button(
        "BENCH_BOARD",
        [this] {
            // The button is marked as staying open because the closing is done here already.
            close();
            _bench->board_tank();
        },
        true));
}

void BenchPanel::_build_bosses(GridContainer* grid) {
    for (const BenchBoss& boss : BenchCatalog::BOSSES) {
        // The copied id is what the closure keeps, so the button does not refer back to the loop's
        // row.
        const std::string id = boss.id;
        grid->add_child(_small_button(boss.name, [this, id] { _bench->spawn_boss(id); }));
    }
}

void BenchPanel::_build_decor(GridContainer* grid) {
    for (const auto& level : BenchCatalog::decors()) {
        const std::string id = level->id;
        // Goes by id and not by list position, the same way _next_decor does.
        grid->add_child(_small_button(level->display_name, [this, id] { _bench->set_decor(id); }));
    }
    _add_toggle(grid, "props");
}

void BenchPanel::_build_cheats(GridContainer* grid) {
    // Each key must have a row in TOGGLES; _add_toggle returns null for one that has none, and no
    // button appears.
    for (const char* key : {"invincible", "slow", "freeze", "hitboxes"}) _add_toggle(grid, key);
    grid->add_child(_small_button("BENCH_RESET", [this] { _bench->reset(); }));
    // The scene change resumes the game and puts the time scale back; the panel leaves with it.
    grid->add_child(_small_button(
        "UI_QUIT_TO_MENU", [this] { RunActions::quit_to_menu(this); }, true));
}

}  // namespace tarvik
