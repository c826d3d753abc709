/*
 * Lays out the mission page in `_build()` and fills it on each opening. `_on_open()` fetches the
 * level list and fills `_levels`, `_unlocked` and `_nodes` in the same order, so one index names
 * the same level in all three. Focusing or pressing a node leads to `select()`, which rewrites the
 * detail panel, the node borders and the focus links of the Play button. Play then starts a run
 * with the level at `_selected`. Stars and best scores are read from the save when needed and not
 * kept here.
 */
#include "game/menus/level_select.h"

#include <algorithm>
#include <cctype>

#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/v_box_container.h"
#include "game/data/level_data.h"
#include "game/menus/level_catalog.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"
#include "game/ui/menu_ui.h"
#include "game/ui/ui_strings.h"

namespace tarvik {

namespace {
constexpr const char* TITLE_KEY = "UI_LEVEL_SELECT";
constexpr Color NODE_BORDER{0.3f, 0.18f, 0.08f};
constexpr Color NODE_FILL{0.1f, 0.07f, 0.04f};
constexpr Color BADGE_FILL{0.12f, 0.1f, 0.07f};
constexpr Color PICTURE_FILL{0.05f, 0.04f, 0.03f};
constexpr Color PICTURE_BORDER{0.44f, 0.4f, 0.3f};
constexpr Vector2 PICTURE_SIZE{120.0f, 68.0f};

std::shared_ptr<StyleBox> node_box(Color border) {
    auto box = std::make_shared<StyleBox>();
    box->bg_color = NODE_FILL;
    box->set_border_width_all(2);
    box->border_color = border;
    box->corner_radius = 1;
    box->shadow_color = Color(0.0f, 0.0f, 0.0f, 0.4f);
    box->shadow_offset = {2.0f, 2.0f};
    return box;
}

// Works byte by byte; the cast to unsigned char is needed because `std::toupper` is undefined for
// negative values other than EOF, which a plain char can hold. An id of "cave_2" becomes "CAVE_2".
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

LevelSelect::LevelSelect() = default;

void LevelSelect::bind(ClassBuilder<LevelSelect>& b) {
    b.property("test_node_position", &LevelSelect::test_node_position)
        .property("detail_width", &LevelSelect::detail_width)
        .property("description_lines", &LevelSelect::description_lines)
        .property("node_size", &LevelSelect::node_size)
        .property("locked_tint", &LevelSelect::locked_tint)
        .property("thumbnail_folder", &LevelSelect::thumbnail_folder);
}

void LevelSelect::_build() {
    VBoxContainer* content = make_frame(TITLE_KEY);
    auto* row = content->add_new_child<HBoxContainer>();
    row->set_separation(8);
    row->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* mission_map = row->add_new_child<MissionMap>();
    mission_map->set_h_size_flags(SIZE_EXPAND_FILL);
    mission_map->set_v_size_flags(SIZE_EXPAND_FILL);
    _map = mission_map;

    auto* detail = row->add_new_child<PanelContainer>();
    detail->set_custom_minimum_size({detail_width, 0.0f});
    auto* lines = detail->add_new_child<VBoxContainer>();
    lines->set_separation(4);
    auto* frame = lines->add_new_child<PanelContainer>();
    frame->set_theme_type_variation(MenuUi::STAT_PANEL);
    auto frame_box = std::make_shared<StyleBox>();
    frame_box->bg_color = PICTURE_FILL;
    frame_box->set_border_width_all(1);
    frame_box->border_color = PICTURE_BORDER;
    frame_box->set_content_margin_all(1.0f);
    frame->add_theme_stylebox_override("panel", frame_box);
    frame->set_h_size_flags(SIZE_SHRINK_CENTER);
    auto picture = MenuUi::icon_rect(nullptr);
    picture->set_custom_minimum_size(PICTURE_SIZE);
    _picture = frame->add_child(std::move(picture));
    _heading = lines->add_child(MenuUi::value_label("", 0, MenuUi::ACCENT_COLOR));
    auto name = MenuUi::value_label("", 0, MenuUi::CREAM);
    name->set_autowrap_mode(TextLayout::WRAP_WORD_SMART);
    _name = lines->add_child(std::move(name));
    _stars = lines->add_child(MenuUi::stars(0));
    auto text = MenuUi::value_label("", 0, MenuUi::DIM_COLOR);
    text->set_autowrap_mode(TextLayout::WRAP_WORD_SMART);
    text->set_v_size_flags(SIZE_EXPAND_FILL);
    text->set_max_lines_visible(description_lines);
    text->set_ellipsis(true);
    _description = lines->add_child(std::move(text));
    _record = lines->add_child(MenuUi::value_label("", 0, MenuUi::CREAM));
    _play = lines->add_child(MenuUi::button(
        "UI_PLAY", [this] { _play_pressed(); }, detail_width - 12.0f, true,
        MenuUi::icon(MenuUi::ICON_PLAY), true));
}

bool LevelSelect::is_unlocked(int index) const {
    // The range test runs first, so -1 (nothing selected) gives false. `_unlocked` grows one entry
    // at a time in the loop of `_on_open()` while `_levels` is already full, so this must not be
    // called from inside that loop; `_make_node()` takes the flag as an argument instead.
    return index >= 0 && index < level_count() && _unlocked[static_cast<size_t>(index)];
}

Button* LevelSelect::node(int index) const {
    if (index < 0 || index >= static_cast<int>(_nodes.size())) return nullptr;
    return _nodes[static_cast<size_t>(index)].get();
}

int LevelSelect::earned_stars(const LevelData& level) const {
    const SaveManager* save = Services::of(this).save_manager();
    if (save == nullptr) return 0;
    const Dictionary record = save->get_level_record(level.id);
    if (!record.get("completed").to_bool()) return 0;
    return MenuUi::rank_to_stars(record.get("best_rank").to_string());
}

void LevelSelect::_on_open() {
    if (MissionMap* m = _map.get()) m->clear();
    _nodes.clear();
    _unlocked.clear();
    _selected = -1;
    _levels = LevelCatalog::all_levels();
    // `furthest` and `previous` are indices into `_levels`, while `mission` counts only campaign
    // levels. With the list test, A, B and everything unlocked, A and B take positions 0 and 1,
    // the link runs from 1 to 2, and `furthest` ends at 2.
    int furthest = 0;
    int mission = 0;
    int previous = -1;
    for (int i = 0; i < level_count(); ++i) {
        const LevelData& level = *_levels[static_cast<size_t>(i)];
        const bool unlocked = LevelCatalog::is_unlocked(this, level);
        _unlocked.push_back(unlocked);
        const bool test = level.id == LevelCatalog::TEST_LEVEL_ID;
        Vector2 at = test_node_position;
        if (!test) {
            const int listed = static_cast<int>(node_positions.size());
            // Missions beyond the listed positions go in a row along the bottom: with three
            // positions, mission 3 lands at x 0.15, mission 4 at 0.35 and mission 5 at 0.55, each
            // at y 0.88.
            at = mission < listed
                     ? node_positions[static_cast<size_t>(mission)]
                     : Vector2(0.15f + 0.2f * static_cast<float>(mission - listed), 0.88f);
        }
        const int placed = _map->place(_make_node(i, level, unlocked), at);
        _nodes.emplace_back(dynamic_cast<Button*>(_map->node(placed)));
        // The test level stays off the path: it gets no link, does not count as furthest and uses
        // up no campaign position. When it is the only level, `furthest` keeps its 0 and selects
        // it all the same.
        if (test) continue;
        // Passes list indices, so it relies on the map numbering its nodes from 0 in the order
        // they were placed since `clear()`.
        if (previous >= 0) _map->link(previous, i, unlocked);
        // The last unlocked level wins, even when one before it is locked.
        if (unlocked) furthest = i;
        previous = i;
        ++mission;
    }
    _wire_focus();
    if (level_count() > 0) {
        select(furthest);
        default_focus = node(furthest);
    } else {
        default_focus = nullptr;
    }
}

// Builds a node that has no parent until the caller places it. Both signals capture the index,
// which holds only until `_on_open()` rebuilds the list.
std::unique_ptr<Button> LevelSelect::_make_node(int index, const LevelData& level, bool unlocked) {
    auto b = std::make_unique<Button>();
    b->set_custom_minimum_size(node_size);
    b->set_focus_mode(FOCUS_ALL);
    MenuUi::wire_sounds(b.get());
    b->add_theme_stylebox_override("hover", node_box(MenuUi::ACCENT_COLOR));
    b->add_theme_stylebox_override("pressed", node_box(MenuUi::YELLOW));
    b->add_theme_stylebox_override("hover_pressed", node_box(MenuUi::YELLOW));
    _style_node(b.get(), false);

    if (auto small = _thumbnail(level, true)) {
        auto picture = MenuUi::icon_rect(std::move(small));
        picture->set_name("Picture");
        picture->set_expand(true);
        picture->set_stretch_mode(PictureRect::STRETCH_SCALE);
        // The picture lies over the button, so it must let the mouse through for the button to be
        // hovered and pressed; the badge and the lock do the same.
        picture->set_mouse_filter(MOUSE_FILTER_IGNORE);
        if (!unlocked) picture->set_modulate(locked_tint);
        PictureRect* placed = b->add_child(std::move(picture));
        placed->set_position({2.0f, 2.0f});
        // Inset by the 2-unit border on each side: a 60 by 36 node leaves a picture of 56 by 32.
        placed->set_size(node_size - Vector2(4.0f, 4.0f));
    }
    auto badge = std::make_unique<PanelContainer>();
    auto box = std::make_shared<StyleBox>();
    box->bg_color = BADGE_FILL;
    box->set_border_width_all(1);
    box->border_color = MenuUi::CREAM;
    box->corner_radius = 5;
    box->content_margin = {3.0f, 2.0f, 2.0f, 1.0f};
    badge->add_theme_stylebox_override("panel", box);
    badge->set_mouse_filter(MOUSE_FILTER_IGNORE);
    const bool test = level.id == LevelCatalog::TEST_LEVEL_ID;
    Label* badge_text = badge->add_child(
        MenuUi::value_label(test ? "T" : std::to_string(level.index + 1), 0, MenuUi::CREAM));
    badge_text->set_name("Badge");
    PanelContainer* placed_badge = b->add_child(std::move(badge));
    placed_badge->set_position({-5.0f, -5.0f});

    if (!unlocked) {
        auto lock = MenuUi::icon_rect(MenuUi::icon(MenuUi::ICON_LOCK));
        lock->set_name("Lock");
        lock->set_mouse_filter(MOUSE_FILTER_IGNORE);
        PictureRect* placed = b->add_child(std::move(lock));
        // Centres a width of 10 on the lower edge: for a 60 by 36 node, x is (60 - 10) / 2 = 25
        // and y is 36 - 8 = 28.
        placed->set_position({(node_size.x - 10.0f) / 2.0f, node_size.y - 8.0f});
    } else if (const int stars = earned_stars(level); stars > 0) {
        auto row = MenuUi::stars(stars);
        row->set_name("Stars");
        HBoxContainer* placed = b->add_child(std::move(row));
        placed->set_position({(node_size.x - 35.0f) / 2.0f, node_size.y - 4.0f});
    }
    b->focus_entered.connect([this, index] { select(index); }, this);
    b->pressed.connect([this, index] { _node_pressed(index); }, this);
    return b;
}

void LevelSelect::_style_node(Button* b, bool selected) {
    b->add_theme_stylebox_override("normal", node_box(selected ? MenuUi::YELLOW : NODE_BORDER));
}

// Left and right follow the list order, while the last node's right and every node's bottom lead
// to Play. The way back is set in `select()`, as it depends on the selected node.
void LevelSelect::_wire_focus() {
    const int count = static_cast<int>(_nodes.size());
    for (int i = 0; i < count; ++i) {
        Button* n = node(i);
        if (i > 0) n->set_focus_neighbor(FOCUS_LEFT, node(i - 1));
        n->set_focus_neighbor(FOCUS_RIGHT, i + 1 < count ? node(i + 1) : _play.get());
        n->set_focus_neighbor(FOCUS_BOTTOM, _play.get());
    }
}

// An index out of range changes nothing, so the earlier selection stays. A valid one refreshes
// everything even if it is already selected, which `_translation_changed()` relies on.
void LevelSelect::select(int index) {
    if (index < 0 || index >= level_count()) return;
    _selected = index;
    for (int i = 0; i < static_cast<int>(_nodes.size()); ++i) {
        if (Button* n = node(i)) _style_node(n, i == index);
    }
    const LevelData& level = *_levels[static_cast<size_t>(index)];
    const bool unlocked = is_unlocked(index);
    const bool test = level.id == LevelCatalog::TEST_LEVEL_ID;
    _picture->set_texture(_thumbnail(level, false));
    _picture->set_modulate(unlocked ? Color(1.0f, 1.0f, 1.0f) : locked_tint);
    _heading->set_text(test ? "TEST"
                            : UiStrings::format_count(tr("UI_MISSION_N"), level.index + 1));
    _name->set_text(tr(level.display_name));
    _set_stars(_stars.get(), unlocked ? earned_stars(level) : 0);
    _description->set_text(unlocked ? tr("UI_MISSION_DESC_" + upper(level.id))
                                    : tr("UI_LOCKED_HINT"));
    int best = 0;
    // A locked level leaves `best` at 0, which hides the record line even if the save holds a
    // score.
    if (const SaveManager* save = Services::of(this).save_manager(); save && unlocked) {
        best = static_cast<int>(save->get_level_record(level.id).get("best_score").to_int());
    }
    _record->set_text(best > 0 ? UiStrings::format_count(tr("UI_BEST_SCORE"), best) : "");
    _record->set_visible(best > 0);
    _play->set_disabled(!unlocked);
    _play->set_text(unlocked ? "UI_PLAY" : "UI_LOCKED");
    _play->set_icon(MenuUi::icon(unlocked ? MenuUi::ICON_PLAY : MenuUi::ICON_LOCK));
    // Left and up from Play return to the selected node, so both links must move with each
    // selection.
    _play->set_focus_neighbor(FOCUS_LEFT, node(index));
    _play->set_focus_neighbor(FOCUS_TOP, node(index));
}

std::shared_ptr<Texture> LevelSelect::_thumbnail(const LevelData& level, bool small) const {
    const std::string path = thumbnail_folder + "/" + level.id + (small ? "_small" : "");
    // A level without a picture gives null: its node gets no picture child, and `select()` hands
    // the null on to the detail picture.
    if (!ResourceLoader::exists(path)) return nullptr;
    return ResourceLoader::load_as<Texture>(path);
}

void LevelSelect::_set_stars(HBoxContainer* row, int full) {
    if (row == nullptr) return;
    int i = 0;
    for (const auto& child : row->children()) {
        if (auto* star = dynamic_cast<PictureRect*>(child.get())) {
            star->set_texture(
                MenuUi::icon(i < full ? MenuUi::ICON_STAR_FULL : MenuUi::ICON_STAR_EMPTY));
        }
        // Counts every child, picture or not. With `full` at 2, the children at 0 and 1 get the
        // full star and later ones the empty one.
        ++i;
    }
}

void LevelSelect::_node_pressed(int index) {
    // Selecting comes first because it sets whether Play is disabled; on a locked level the focus
    // is then not moved to Play.
    select(index);
    if (!_play->is_disabled()) MenuUi::focus_quietly(_play.get());
}

void LevelSelect::_play_pressed() {
    // Also covers a selection of -1, when there is no level to index.
    if (!is_unlocked(_selected)) return;
    LevelCatalog::start_new_run(this, *_levels[static_cast<size_t>(_selected)]);
}

void LevelSelect::_translation_changed() {
    // The labels hold text that is already translated, so they must be written again. A hidden
    // page can wait, as opening it selects afresh.
    if (_selected >= 0 && is_visible()) select(_selected);
}

}  // namespace tarvik
