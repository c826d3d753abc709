/*
 * Shows the debrief after a mission in two stages. show_results() stores the figures and starts a
 * delay; when it ends, _reveal() fills the card, presents it and starts the animation. _fill()
 * puts everything into its starting state, with the score at 0, rank and stars transparent and the
 * record line hidden, and _animate() brings these in one after the other. _stats, _new_record and
 * _next_level carry what the later steps and the buttons need. The buttons act through RunActions
 * and LevelCatalog offline, while online the next mission and a retry go through CoopLink.
 */
#include "game/menus/level_complete_screen.h"

#include <cmath>
#include <cstdio>

#include "engine/resource/translation_server.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/scene_timer.h"
#include "engine/scene/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "game/core/role.h"
#include "game/data/level_data.h"
#include "game/menus/coop_link.h"
#include "game/menus/level_catalog.h"
#include "game/services/audio_manager.h"
#include "game/services/game_state.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/ui/menu_ui.h"
#include "game/ui/run_actions.h"
#include "game/ui/ui_strings.h"

namespace tarvik {

namespace {
constexpr const char* QUIT_KEY = "UI_QUIT_TO_MENU";
constexpr const char* LEAVE_KEY = "NET_LEAVE";
constexpr Color RECORD_COLOR{1.0f, 0.4f, 0.3f};
constexpr float PANEL_MIN_WIDTH = 260.0f;
constexpr double FADE_IN_TIME = 0.15;
constexpr int STAR_COUNT = 3;
constexpr int FIGURES_GAP = 16;

// Takes a share, where 1.0 is the whole, and rounds it to the nearest percent: 0.756 gives 76%.
std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(share * 100.0)));
    return text;
}

// Clears only the alpha, so a fade back to the same colour changes nothing but the opacity.
Color transparent(Color c) {
    c.a = 0.0f;
    return c;
}
}  // namespace

LevelCompleteScreen::LevelCompleteScreen() {
    panel_min_size = {PANEL_MIN_WIDTH, 0.0f};
}

void LevelCompleteScreen::bind(ClassBuilder<LevelCompleteScreen>& b) {
    b.property("music_key", &LevelCompleteScreen::music_key)
        .property("reveal_delay", &LevelCompleteScreen::reveal_delay)
        .property("score_count_time", &LevelCompleteScreen::score_count_time);
}

// The table is built once, on the first call. A rank it does not hold, the empty one included, is
// white.
Color LevelCompleteScreen::rank_color(const std::string& rank) {
    static const std::map<std::string, Color, std::less<>> colors = {
        {"S", {1.0f, 0.85f, 0.2f}},   {"A", {0.4f, 0.95f, 0.45f}}, {"B", {0.4f, 0.75f, 1.0f}},
        {"C", {0.85f, 0.85f, 0.85f}}, {"D", {0.7f, 0.55f, 0.5f}},
    };
    const auto it = colors.find(rank);
    return it != colors.end() ? it->second : Color(1.0f, 1.0f, 1.0f);
}

void LevelCompleteScreen::_build() {
    column()->add_child(MenuUi::headline("UI_MISSION_COMPLETE"));
    // The players' table stands beside the run's figures rather than under them: stacked, the
    // card with a record, the next mission and two players is taller than the 270-px view.
    auto figures = std::make_unique<HBoxContainer>();
    figures->set_separation(FIGURES_GAP);
    figures->set_h_size_flags(SIZE_SHRINK_CENTER);
    auto rows = std::make_unique<GridContainer>();
    rows->set_columns(2);
    rows->set_separation(16, 3);
    // Score first, then the run's figures in the order the player reads a debrief.
    for (const char* key :
         {"UI_SCORE", "UI_HOSTAGES", "UI_ACCURACY", "UI_TIME", "UI_KILLS", "UI_RANK"}) {
        rows->add_child(MenuUi::label(key, 0, MenuUi::DIM_COLOR, 0));
        // Compared as a std::string, because == on two const char pointers would compare addresses
        // and not letters.
        const bool rank = std::string(key) == "UI_RANK";
        // The translation key of the caption is also the key of the row. _fill() and _animate()
        // look the labels up by the same strings and use the result without a null check, so a key
        // changed here must change there as well.
        _values[key] = rows->add_child(
            MenuUi::value_label("-", rank ? MenuUi::TITLE_FONT_SIZE : 0, Color(0, 0, 0, 0), 2));
    }
    figures->add_child(std::move(rows));
    auto players = std::make_unique<GridContainer>();
    players->set_columns(3);
    players->set_separation(12, 3);
    _players = figures->add_child(std::move(players));
    column()->add_child(std::move(figures));
    // An empty row that holds the place; _fill() swaps it for one with the earned stars.
    auto stars = MenuUi::stars(0, STAR_COUNT, 3);
    stars->set_h_size_flags(SIZE_SHRINK_CENTER);
    _stars = column()->add_child(std::move(stars));
    _record = column()->add_child(MenuUi::label("UI_NEW_RECORD", 0, RECORD_COLOR));
    _next = add_button(
        "UI_NEXT_MISSION", [this] { _next_pressed(); }, MenuUi::icon(MenuUi::ICON_PLAY), true);
    _retry = add_button(
        "UI_RETRY", [this] { _retry_pressed(); }, MenuUi::icon(MenuUi::ICON_RETRY));
    _waiting = column()->add_child(MenuUi::label("NET_WAITING_HOST", 0, MenuUi::DIM_COLOR));
    _quit = add_button(
        QUIT_KEY, [this] { RunActions::quit_to_menu(this); }, MenuUi::icon(MenuUi::ICON_HOME));
}

// Null for a key that _build() made no row for.
Label* LevelCompleteScreen::value(const char* row_key) const {
    const auto it = _values.find(row_key);
    return it != _values.end() ? it->second.get() : nullptr;
}

void LevelCompleteScreen::show_results(const Dictionary& stats) {
    // Stored because the figures are read only after the delay, by _fill() and again by
    // _animate(). Without a scene graph there is no timer, and nothing is shown.
    _stats = stats;
    SceneGraph* tree = graph();
    if (tree == nullptr) return;
    TimerOptions options;
    // With these two options the wait depends neither on a pause nor on slow motion at the end of
    // a mission.
    options.process_always = true;
    options.ignore_time_scale = true;
    // Bound to the screen: a scene change during the wait drops the reveal with it.
    tree->create_timer(reveal_delay, options, this)->timeout.connect([this] { _reveal(); }, this);
}

void LevelCompleteScreen::_reveal() {
    // Offline the level is paused behind the card. Online it runs on, as the other player shares
    // it.
    if (!Role::of(this).is_online()) graph()->set_paused(true);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_music(music_key, 0.0);
    // Filled before present(), so that no figures from an earlier showing appear, and animated
    // last, because the tweens start from the state that _fill() leaves.
    _fill();
    present();
    _animate();
}

void LevelCompleteScreen::_fill() {
    const int hostages = static_cast<int>(_stats.get("hostages").to_int());
    const int total = static_cast<int>(_stats.get("hostages_total").to_int());
    std::string hostage_text = std::to_string(hostages);
    // Levels without hostages show the bare count: 3 of 5 reads "3 / 5", but a total of 0 leaves
    // just "0".
    if (total > 0) hostage_text += UiStrings::format_count(" / %d", total);
    value("UI_HOSTAGES")->set_text(hostage_text);
    value("UI_ACCURACY")->set_text(percent(_stats.get("accuracy").to_float()));
    value("UI_TIME")->set_text(UiStrings::format_time(_stats.get("time").to_float()));
    value("UI_KILLS")->set_text(std::to_string(_stats.get("enemies_killed").to_int()));
    // A record without a rank reads as the lowest one; an empty rank is no rank at all, which
    // names no letter and earns no star.
    const std::string rank = _stats.get("rank", "D").to_string();
    Label* rank_label = value("UI_RANK");
    rank_label->set_text(rank.empty() ? "-" : rank);
    rank_label->add_theme_color_override("font_color", rank_color(rank));
    // The fade works on modulate and the rank's colour is a font colour, so fading in does not
    // disturb it.
    rank_label->set_modulate(transparent(Color(1, 1, 1)));

    if (HBoxContainer* row = _stars.get()) {
        const int full = MenuUi::rank_to_stars(rank);
        auto fresh = MenuUi::stars(full, STAR_COUNT, 3);
        fresh->set_h_size_flags(SIZE_SHRINK_CENTER);
        fresh->set_modulate(transparent(Color(1, 1, 1)));
        // The place is read before the old row is removed, so that the new one can be moved back
        // to it; otherwise it would stand below the buttons, at the end of the column.
        const int at = row->index();
        VBoxContainer* col = column();
        col->remove_child(row);
        _stars = col->add_child(std::move(fresh));
        col->move_child(_stars.get(), at);
    }
    value("UI_SCORE")->set_text("0");
    _record->hide();
    const int score = static_cast<int>(_stats.get("score").to_int());
    // _previous_best must hold the earlier best by now. Equalling it is no record: with 800, a
    // score of 801 counts and 800 does not. A score of 0 never counts, even with no earlier best.
    _new_record = score > _previous_best && score > 0;

    const GameState* state = Services::of(this).game_state();
    // Cleared first, so that a last mission, or a next id without a record, does not keep the
    // level from an earlier showing.
    _next_level = nullptr;
    if (state && state->current_level && !state->current_level->next_level_id.empty()) {
        _next_level = LevelCatalog::find(state->current_level->next_level_id);
    }
    const bool host = RunActions::is_host(this);
    // The order matters: the pointer is tested before it is dereferenced for the unlock check.
    const bool next = host && _next_level && LevelCatalog::is_unlocked(this, *_next_level);
    _next->set_visible(next);
    _retry->set_visible(host);
    // Retry takes the highlighted style when there is no Next button, so the host always has one
    // main choice.
    _retry->set_theme_type_variation(next ? "" : MenuUi::PRIMARY);
    _waiting->set_visible(!host);
    // Only the caption differs; the button runs the same quit_to_menu() either way.
    _quit->set_text(Role::of(this).is_online() ? LEAVE_KEY : QUIT_KEY);
    _fill_players(_stats.get("per_player").to_array());
}

// Empties the table before looking at the size, so cells from an earlier showing never remain.
// With one player or none it stays hidden, since the run's figures already say it all. Each record
// must add exactly three cells, one per column, or the rows after it would shift.
void LevelCompleteScreen::_fill_players(const Array& per_player) {
    GridContainer* grid = _players.get();
    while (grid->child_count() > 0) grid->remove_child(grid->children().back().get());
    grid->set_visible(per_player.size() > 1);
    if (per_player.size() <= 1) return;
    const int local = Role::of(this).local_slot;
    const TranslationServer& tr = TranslationServer::instance();
    for (const Variant& entry : per_player) {
        const Dictionary record = entry.to_dictionary();
        const int slot = static_cast<int>(record.get("slot").to_int());
        // Slots count from 0 and the names from 1, so slot 0 is shown as P1. The local player's
        // own row gets a translated addition.
        std::string tag = UiStrings::format_count("P%d", slot + 1);
        if (slot == local) tag += " " + tr.translate("NET_YOU");
        grid->add_child(MenuUi::value_label(tag, 0, MenuUi::DIM_COLOR, 0));
        grid->add_child(MenuUi::value_label(record.get("score").to_string(), 0, MenuUi::CREAM, 2));
        grid->add_child(
            MenuUi::value_label(percent(record.get("accuracy").to_float()), 0, MenuUi::CREAM, 2));
    }
}

void LevelCompleteScreen::_animate() {
    SceneGraph* tree = graph();
    const int score = static_cast<int>(_stats.get("score").to_int());
    Ref<Label> score_label = value("UI_SCORE");
    // The tween has to process during a pause, because _reveal() has paused the graph in an
    // offline game; otherwise the score would stay at 0.
    Tween& tween = tree->create_tween(this)->set_pause_mode(TweenPauseMode::PROCESS);
    tween.tween_method(
        [score_label](const Variant& v) {
            // The label is looked up through the ref at every step, so a step that finds it gone
            // does nothing.
            if (Label* label = score_label.get()) {
                // The tween passes fractions; flooring shows whole points and never runs ahead, so
                // 624.8 reads as 624.
                label->set_text(std::to_string(static_cast<int>(std::floor(v.to_float()))));
            }
        },
        Variant(0.0), Variant(static_cast<double>(score)), score_count_time);
    tween.tween_callback([this] {
        if (AudioManager* audio = Services::of(this).audio_manager()) {
            audio->play_sfx("rank_reveal", 0.0, 0.0);
        }
    });
    tween.tween_property(value("UI_RANK"), "modulate", Color(1, 1, 1, 1), FADE_IN_TIME);
    // parallel() lets the stars fade in together with the rank; the other steps run one after the
    // other.
    tween.parallel().tween_property(_stars.get(), "modulate", Color(1, 1, 1, 1), FADE_IN_TIME);
    // The last step, so the record line appears only after the score has counted up and the rank
    // is visible.
    tween.tween_callback([this] {
        if (!_new_record) return;
        _record->show();
        if (AudioManager* audio = Services::of(this).audio_manager()) {
            audio->play_sfx("new_record", 0.0, 0.0);
        }
    });
}

void LevelCompleteScreen::_next_pressed() {
    if (!_next_level) return;
    // A second press while the scene is already changing is dropped.
    if (const SceneLoader* loader = Services::of(this).scene_loader();
        loader && loader->is_busy()) {
        return;
    }
    // Online the room server loads the next level on both players, keeping the run.
    if (Role::of(this).is_online()) {
        CoopLink::host_start(this, _next_level->id, false);
        return;
    }
    LevelCatalog::continue_run(this, *_next_level);
}

// Online the current level is started again through CoopLink, with true as the last argument where
// _next_pressed() passes false; without a current level nothing happens. Offline RunActions
// restarts the level, with no need for its id here.
void LevelCompleteScreen::_retry_pressed() {
    if (Role::of(this).is_online()) {
        const GameState* state = Services::of(this).game_state();
        if (state && state->current_level)
            CoopLink::host_start(this, state->current_level->id, true);
        return;
    }
    RunActions::restart(this);
}

}  // namespace tarvik
