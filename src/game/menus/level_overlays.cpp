/*
 * Follows the game's notices and keeps `_active` pointing at the overlay that stands, or at null.
 * `_ready()` connects the handlers, which check `_active` before they act, so a notice that does
 * not fit the present state changes nothing. `_show()` and `_close()` work as a pair: the first
 * hides the touch layers and notes them in `_hidden_touch`, the second brings them back. The
 * results screen skips `_show()` because it runs its own delayed reveal. Work that depends on
 * other listeners is put off through the scene graph and tests the state again when it runs.
 */
#include "game/menus/level_overlays.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "game/core/role.h"
#include "game/data/level_data.h"
#include "game/menus/game_over_screen.h"
#include "game/menus/level_complete_screen.h"
#include "game/menus/pause_menu.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"
#include "game/ui/touch/touch_controls.h"

namespace tarvik {

namespace {
constexpr const char* PAUSE_ACTION = "pause";
}

LevelOverlays::LevelOverlays() {
    layer = DRAW_ORDER;
    set_process_mode(ProcessMode::ALWAYS);
}

PauseMenu* LevelOverlays::pause_menu() const {
    return dynamic_cast<PauseMenu*>(find_child("PauseMenu", false));
}

GameOverScreen* LevelOverlays::game_over_screen() const {
    return dynamic_cast<GameOverScreen*>(find_child("GameOverScreen", false));
}

LevelCompleteScreen* LevelOverlays::level_complete_screen() const {
    return dynamic_cast<LevelCompleteScreen*>(find_child("LevelCompleteScreen", false));
}

void LevelOverlays::_ready() {
    layer = DRAW_ORDER;
    const Services& services = Services::of(this);
    if (Node* level = parent(); level && level->has_property("auto_continue_delay")) {
        // The game-over screen decides when to continue, not the level's own timer.
        level->set("auto_continue_delay", -1.0);
    }
    const GameState* state = services.game_state();
    if (LevelCompleteScreen* results = level_complete_screen();
        results && state && state->current_level) {
        // The stored record is read at the start, while it still holds the score to beat; without
        // a save manager the screen keeps its default of 0.
        if (const SaveManager* save = services.save_manager()) {
            const Variant best = save->get_level_record(state->current_level->id).get("best_score");
            results->set_previous_best(static_cast<int>(best.to_int()));
        }
    }
    if (Events* events = services.events()) {
        events->game_paused.connect([this](bool paused) { _on_paused(paused); }, this);
        events->game_over.connect([this] { _on_game_over(); }, this);
        events->level_completed.connect(
            [this](const Dictionary& stats) { _on_level_completed(stats); }, this);
        // The touch layer re-applies its own visibility on an option change (from the options
        // page inside the pause menu): hide it again while an overlay stands.
        events->options_changed.connect(
            [this](const std::string&, const Variant&) {
                if (_active.get() == nullptr || graph() == nullptr) return;
                // Deferred so that this runs after the other listeners of the same notice,
                // whatever order they were connected in.
                graph()->call_deferred(
                    [this] {
                        // Tested again: if the overlay closed in the meantime, hiding now would
                        // leave the touch controls off with no `_close()` to follow.
                        if (_active.get() != nullptr) _hide_touch();
                    },
                    this);
            },
            this);
        // A pause menu left open by a scene change must close the way it always does.
        events->scene_change_started.connect(
            [this](const std::string&) {
                if (_active.get() == pause_menu()) _close();
            },
            this);
    }
    if (GameOverScreen* screen = game_over_screen()) {
        screen->continued.connect([this] { _on_continued(); }, this);
    }
}

void LevelOverlays::_notification(int what) {
    ScreenLayer::_notification(what);
    if (what == NOTIFICATION_APPLICATION_FOCUS_OUT || what == NOTIFICATION_APPLICATION_PAUSED) {
        _window_focused = false;
    } else if (what == NOTIFICATION_APPLICATION_FOCUS_IN ||
               what == NOTIFICATION_APPLICATION_RESUMED) {
        _window_focused = true;
        _lift_pause_under_game_over();
    }
}

void LevelOverlays::_on_paused(bool paused) {
    OverlayScreen* shown = _active.get();
    PauseMenu* menu = pause_menu();
    // A pause opens the menu only when no overlay stands, and an unpause closes only the menu, so
    // neither can replace or remove the game-over or results screen.
    if (paused && shown == nullptr && menu != nullptr) {
        _show(menu);
    } else if (!paused && shown != nullptr && shown == menu) {
        _close();
    } else if (paused && shown != nullptr && shown == game_over_screen()) {
        // A focus loss pauses the game before this layer hears of the loss itself: decide at
        // the end of the frame, when both are known.
        if (SceneGraph* tree = graph()) {
            tree->call_deferred([this] { _lift_pause_under_game_over(); }, this);
        }
    }
}

void LevelOverlays::_lift_pause_under_game_over() {
    OverlayScreen* shown = _active.get();
    // The null test matters: `game_over_screen()` may be null too, and two nulls would compare
    // equal.
    if (!_window_focused || shown == nullptr || shown != game_over_screen()) return;
    GameState* state = Services::of(this).game_state();
    if (state != nullptr && state->paused()) state->set_paused(false);
}

void LevelOverlays::_on_game_over() {
    OverlayScreen* shown = _active.get();
    // The results already stand: a late game over must not cover them.
    if (shown != nullptr && shown == level_complete_screen()) return;
    // The menu is dismissed before `_active` is overwritten; otherwise it would stay open with
    // nothing left here to close it.
    if (shown != nullptr && shown == pause_menu()) _close();
    if (AudioManager* audio = Services::of(this).audio_manager()) {
        // Noted before `_show()`, so this is the track that played before the screen appeared, and
        // `_on_continued()` can start it again.
        _music_before_game_over = audio->current_music();
    }
    if (GameOverScreen* screen = game_over_screen()) {
        _show(screen);
        _lift_pause_under_game_over();
    }
}

void LevelOverlays::_on_level_completed(const Dictionary& stats) {
    if (_active.get() != nullptr) _close();
    if (SceneGraph* tree = graph()) tree->set_paused(false);
    if (LevelCompleteScreen* results = level_complete_screen()) {
        _hide_touch();
        // Set before the delayed reveal, so from this moment the pause key is swallowed and a late
        // game over is ignored, although the results are not on screen yet.
        _active = results;
        results->show_results(stats);
    }
}

void LevelOverlays::_on_continued() {
    if (_active.get() == nullptr || _active.get() != game_over_screen()) return;
    _close();
    if (_music_before_game_over.empty()) return;
    if (AudioManager* audio = Services::of(this).audio_manager()) {
        audio->play_music(_music_before_game_over);
    }
}

void LevelOverlays::_show(OverlayScreen* screen) {
    _active = screen;
    _hide_touch();
    screen->present();
}

void LevelOverlays::_close() {
    if (OverlayScreen* shown = _active.get()) shown->dismiss();
    // Once this is null, a hide still waiting from an option change does nothing, so it cannot
    // undo the restore below.
    _active = nullptr;
    _restore_touch();
}

namespace {
void collect_touch(Node* node, std::vector<TouchControls*>& found) {
    if (auto* touch = dynamic_cast<TouchControls*>(node)) found.push_back(touch);
    for (const auto& child : node->children()) collect_touch(child.get(), found);
}
}  // namespace

void LevelOverlays::_hide_touch() {
    SceneGraph* tree = graph();
    if (tree == nullptr || tree->current_scene() == nullptr) return;
    std::vector<TouchControls*> found;
    collect_touch(tree->current_scene(), found);
    for (TouchControls* touch : found) {
        touch->release_all();
        touch->visible = false;
        // An option change runs this again under the same overlay; a layer already listed is
        // hidden again but not added twice.
        const bool listed =
            std::find(_hidden_touch.begin(), _hidden_touch.end(), touch) != _hidden_touch.end();
        if (!listed) _hidden_touch.emplace_back(touch);
    }
}

// Works out the visibility afresh instead of putting back the old value, because the option may
// have changed in the pause menu. With no touchscreen and `force_visible` off, turning
// `show_touch_on_desktop` on there makes the controls appear on closing.
void LevelOverlays::_restore_touch() {
    const Input* input = Input::of(*this);
    const bool touchscreen = input != nullptr && input->is_touchscreen_available();
    const SaveManager* save = Services::of(this).save_manager();
    const bool on_desktop = save != nullptr && save->get_option("show_touch_on_desktop").to_bool();
    for (const Ref<TouchControls>& ref : _hidden_touch) {
        if (TouchControls* touch = ref.get()) {
            touch->visible = touch->force_visible || touchscreen || on_desktop;
        }
    }
    _hidden_touch.clear();
}

void LevelOverlays::_unhandled_input(InputEvent& event) {
    if (event.is_handled()) return;
    OverlayScreen* shown = _active.get();
    if (shown != nullptr && shown != pause_menu()) {
        const Input* input = Input::of(*this);
        if (input != nullptr && input->is_action_pressed_event(event, PAUSE_ACTION)) {
            event.set_handled();
        }
        // Other events end here too, so this layer passes nothing to the GameState under those two
        // screens. With the pause menu open the event goes on below, which lets the same key close
        // it.
        return;
    }
    // The pause key toggles the run's pause; the toggle ignores an event already consumed, so
    // a level that hands it the same event as well pauses only once.
    if (GameState* state = Services::of(this).game_state()) state->unhandled_input(event);
}

}  // namespace tarvik
