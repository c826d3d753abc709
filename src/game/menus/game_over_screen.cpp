/*
 * Builds the overlay, writes the score, the best score and the seconds left into it, and runs the
 * countdown that ends in the main menu. present() starts the countdown and fits the screen to the
 * host or a waiting player; _physics_process() then advances it and has _refresh() rewrite the
 * labels when the whole second changes. The screen is left by Continue pressed here, by a
 * continue_used signal, or by _quit(), which the Menu button and the countdown share. Each of
 * these acts only while the screen is visible and dismisses it before anything else.
 */
#include "game/menus/game_over_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/texture.h"
#include "engine/resource/translation_server.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/v_box_container.h"
#include "game/core/role.h"
#include "game/data/level_data.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/ui/menu_ui.h"
#include "game/ui/run_actions.h"
#include "game/ui/ui_strings.h"

namespace tarvik {

namespace {
constexpr int TITLE_OUTLINE = 8;
constexpr float STAT_BOX_WIDTH = 112.0f;
// Wide enough that the hint takes two lines in either language: a third would push the
// buttons onto the HUD's weapon box.
constexpr float HINT_WIDTH = 300.0f;
constexpr float BUTTON_WIDTH = 128.0f;
constexpr double TICK_VOLUME_DB = -6.0;
constexpr float FALLEN_RIGHT = 18.0f;
constexpr float FALLEN_BOTTOM = 24.0f;
}  // namespace

GameOverScreen::GameOverScreen() = default;

void GameOverScreen::bind(ClassBuilder<GameOverScreen>& b) {
    b.property("countdown", &GameOverScreen::countdown)
        .property("music_key", &GameOverScreen::music_key)
        .property("score_digits", &GameOverScreen::score_digits)
        .property("title_color", &GameOverScreen::title_color)
        .property("fallen_texture", &GameOverScreen::fallen_texture);
}

// Lays out the nodes with empty figures and keeps refs to those that change later. present() sets
// the hint and the Continue button; _refresh() writes the numbers.
void GameOverScreen::_build() {
    // The headline stands straight on the dimmed level, without a box of its own.
    auto frameless = std::make_shared<StyleBox>();
    frameless->bg_color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    panel()->add_theme_stylebox_override("panel", frameless);
    column()->set_separation(6);
    if (fallen_texture) {
        auto picture = MenuUi::icon_rect(fallen_texture);
        picture->set_name("Fallen");
        picture->set_expand(true);
        picture->set_stretch_mode(PictureRect::STRETCH_SCALE);
        // Drawn at twice the texture's size. The offsets below count from the bottom-right corner,
        // so they are negative: a 40 x 20 texture becomes 80 x 40, with left -98, top -64, right
        // -18 and bottom -24.
        const Vector2 size = fallen_texture->size() * 2.0f;
        // The HUD keeps its weapon box in the bottom-left corner, where the picture would
        // cover the weapon's name: the fallen soldier lies in the other corner.
        picture->set_anchors_and_offsets_preset(PRESET_BOTTOM_RIGHT);
        picture->set_offset(SIDE_LEFT, -FALLEN_RIGHT - size.x);
        picture->set_offset(SIDE_TOP, -FALLEN_BOTTOM - size.y);
        picture->set_offset(SIDE_RIGHT, -FALLEN_RIGHT);
        picture->set_offset(SIDE_BOTTOM, -FALLEN_BOTTOM);
        PictureRect* added = add_child(std::move(picture));
        move_child(added, 1);  // above the dimmer, below the panel
    }

    column()->add_child(
        MenuUi::headline("UI_GAME_OVER", MenuUi::BIG_FONT_SIZE, title_color, TITLE_OUTLINE));
    column()->add_child(MenuUi::label("UI_GAME_OVER_SUB", 0, MenuUi::CREAM));
    auto stats = std::make_unique<HBoxContainer>();
    stats->set_separation(6);
    stats->set_h_size_flags(SIZE_SHRINK_CENTER);
    stats->add_child(_stat_box("UI_SCORE", _score));
    stats->add_child(_stat_box("UI_BEST", _best));
    column()->add_child(std::move(stats));
    _countdown_label = column()->add_child(MenuUi::value_label("", 0, MenuUi::ACCENT_COLOR));
    auto hint = MenuUi::label("UI_CONTINUE_HINT", 0, MenuUi::DIM_COLOR);
    hint->set_autowrap_mode(TextLayout::WRAP_WORD_SMART);
    hint->set_custom_minimum_size({HINT_WIDTH, 0.0f});
    _hint = column()->add_child(std::move(hint));
    auto buttons = std::make_unique<HBoxContainer>();
    buttons->set_separation(8);
    buttons->set_h_size_flags(SIZE_SHRINK_CENTER);
    _continue = buttons->add_child(MenuUi::button(
        "UI_CONTINUE", [this] { _continue_pressed(); }, BUTTON_WIDTH, true,
        MenuUi::icon(MenuUi::ICON_RETRY), true));
    _menu = buttons->add_child(MenuUi::button(
        "UI_MENU", [this] { _quit(); }, BUTTON_WIDTH, true, MenuUi::icon(MenuUi::ICON_HOME)));
    column()->add_child(std::move(buttons));

    set_physics_process(true);
    // Closes this screen when the continue comes from elsewhere. Without an Events service the
    // rest of the screen still works.
    if (Events* events = Services::of(this).events()) {
        events->continue_used.connect([this](int slot) { _continue_used(slot); }, this);
    }
}

// Returns the box without a parent, for the caller to add, and hands the label of the number back
// through value, so that _refresh() can write to it later.
std::unique_ptr<Control> GameOverScreen::_stat_box(const char* caption_key, Ref<Label>& value) {
    auto box = std::make_unique<PanelContainer>();
    box->set_theme_type_variation(MenuUi::STAT_PANEL);
    box->set_custom_minimum_size({STAT_BOX_WIDTH, 0.0f});
    auto* lines = box->add_new_child<VBoxContainer>();
    lines->set_separation(3);
    lines->add_child(MenuUi::label(caption_key, 0, MenuUi::DIM_COLOR));
    value = lines->add_child(MenuUi::value_label("", MenuUi::TITLE_FONT_SIZE, MenuUi::CREAM));
    return box;
}

// The countdown is set before _refresh(), because the label's text reads seconds_left(). A
// countdown of 0 or less also stops one still running from an earlier showing.
void GameOverScreen::present() {
    if (countdown > 0.0) {
        _left.start(countdown);
    } else {
        _left.stop();
    }
    // Only the host gets the Continue button. The others see the waiting text instead, and keep
    // the Menu button.
    const bool host = RunActions::is_host(this);
    if (Button* b = _continue.get()) b->set_visible(host);
    if (Label* hint = _hint.get()) hint->set_text(host ? "UI_CONTINUE_HINT" : "NET_WAITING_HOST");
    _refresh();
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_music(music_key, 0.0);
    OverlayScreen::present();
}

int GameOverScreen::seconds_left() const {
    // The small subtraction absorbs rounding errors left by many added steps: 9.0000000001 reads
    // as 9, where a plain ceil would give 10, while 9.2 still reads as 10. The result is never
    // below 0.
    return std::max(0, static_cast<int>(std::ceil(_left.seconds_left() - 1e-9)));
}

void GameOverScreen::_physics_process(double delta) {
    if (!is_visible() || countdown <= 0.0 || !_left.running()) return;
    const Services& services = Services::of(this);
    // Both returns come before advance(), so a pause or a scene change keeps the exact time left,
    // and the countdown goes on from there.
    if (const GameState* state = services.game_state(); state && state->paused()) return;
    if (const SceneLoader* loader = services.scene_loader(); loader && loader->is_busy()) return;
    const int before = seconds_left();
    const bool ended = _left.advance(delta);
    // The text and the tick sound follow the whole number shown, not each physics step: 9.2 and
    // 9.1 both read 10 and change nothing, while reaching 9.0 shows 9 and ticks once.
    if (seconds_left() != before) {
        _refresh();
        if (AudioManager* audio = services.audio_manager()) {
            audio->play_sfx(MenuUi::SFX_MOVE, TICK_VOLUME_DB, 0.0);
        }
    }
    // Comes last, so the final number is written before the screen goes.
    if (ended) _quit();
}

void GameOverScreen::_translation_changed() {
    // The countdown text is put together from a translated pattern and a number, so it has to be
    // built again in the new language. A hidden screen can wait, since present() refreshes it.
    if (is_visible()) _refresh();
}

std::string GameOverScreen::_digits(int value) const {
    char text[32];
    // Pads with zeros to score_digits: with 5, 1250 becomes 01250. A longer number is not cut, so
    // 123456 keeps its six digits. The clamp to 12 keeps the padded text well inside the 32-byte
    // buffer, whatever the property is set to.
    std::snprintf(text, sizeof text, "%0*d", std::clamp(score_digits, 1, 12), value);
    return text;
}

void GameOverScreen::_refresh() {
    const Services& services = Services::of(this);
    const GameState* state = services.game_state();
    const int score = state ? state->team_score() : 0;
    // The best stays 0 without a current level or a save.
    int best = 0;
    if (state && state->current_level) {
        if (const SaveManager* save = services.save_manager()) {
            const Variant stored =
                save->get_level_record(state->current_level->id).get("best_score");
            best = static_cast<int>(stored.to_int());
        }
    }
    if (Label* label = _score.get()) label->set_text(_digits(score));
    // A run that beats the stored record shows its own score as the best, whether or not the save
    // holds it yet: a stored 800 and a score of 1250 show 01250 in both boxes.
    if (Label* label = _best.get()) label->set_text(_digits(std::max(best, score)));
    if (Label* label = _countdown_label.get()) {
        const TranslationServer& tr = TranslationServer::instance();
        label->set_text(countdown > 0.0 ? UiStrings::format_count(
                                              tr.translate("UI_CONTINUE_COUNTDOWN"), seconds_left())
                                        : tr.translate("UI_CONTINUE"));
    }
}

void GameOverScreen::_continue_pressed() {
    if (!is_visible()) return;
    // Dismissed before the request, so that a continue_used signal raised by it finds the screen
    // already dismissed; _continue_used() ignores a screen that is not visible, which keeps
    // continued from being emitted twice.
    dismiss();
    // Offline the graph is set running again before the request. Online its paused state is left
    // as it is.
    if (!Role::of(this).is_online()) graph()->set_paused(false);
    RunActions::request_continue(this, -1);
    continued.emit();
}

void GameOverScreen::_continue_used(int slot) {
    // -1 is the slot that _continue_pressed() passes for the whole team. A continue for a single
    // slot leaves the screen open.
    if (!is_visible() || slot != -1) return;
    dismiss();
    continued.emit();
}

void GameOverScreen::_quit() {
    if (!is_visible()) return;
    dismiss();
    RunActions::quit_to_menu(this);
}

}  // namespace tarvik
