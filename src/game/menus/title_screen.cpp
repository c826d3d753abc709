/*
 * Runs the title scene from one clock, _elapsed, which _process() advances and which drives the
 * blink, the bob and the wait before input counts. _ready() styles the labels and stores the
 * logo's resting height, which _process() needs to place the logo. _unhandled_input() then turns
 * the first accepted press into one scene change, with _leaving as the latch that blocks a second.
 */
#include "game/menus/title_screen.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_rect.h"
#include "game/services/audio_manager.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/ui/menu_paths.h"
#include "game/ui/menu_theme.h"
#include "game/ui/menu_ui.h"

namespace tarvik {

TitleScreen::TitleScreen() {
    // Presses anywhere must reach the last stage, so nothing on this screen takes the pointer.
    set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void TitleScreen::bind(ClassBuilder<TitleScreen>& b) {
    b.property("music_key", &TitleScreen::music_key)
        .property("blink_period", &TitleScreen::blink_period)
        .property("input_delay", &TitleScreen::input_delay);
}

// Looked up by name on each call; a missing child or one of another type gives null, which the
// callers test for.
Label* TitleScreen::prompt() const {
    return dynamic_cast<Label*>(find_child("Prompt"));
}

PictureRect* TitleScreen::logo() const {
    return dynamic_cast<PictureRect*>(find_child("Logo"));
}

void TitleScreen::_ready() {
    MenuTheme::apply(this);
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_music(music_key);
    if (PictureRect* picture = logo()) _logo_rest_y = picture->position().y;
    if (Label* label = prompt()) {
        const bool touch = input() != nullptr && input()->is_touchscreen_available();
        label->set_text(touch ? TOUCH_PROMPT_KEY : PROMPT_KEY);
        _outline(label, MenuUi::ACCENT_COLOR, MenuUi::TITLE_FONT_SIZE);
    }
    if (auto* tagline = dynamic_cast<Label*>(find_child("Tagline"))) {
        // Size 0 keeps the label's own font size; only the colours and the outline are overridden.
        _outline(tagline, MenuUi::CREAM, 0);
    }
    set_process(true);
}

void TitleScreen::_process(double delta) {
    _elapsed += delta;
    if (Label* label = prompt()) {
        // A period of zero or less falls back to one second, since fmod by zero gives NaN. With
        // the default 0.9 the prompt shows for 0.585 s and hides for 0.315 s: at 0.7 s it is
        // hidden, at 1.0 s the remainder is 0.1 and it shows again.
        const double period = blink_period > 0.0 ? blink_period : 1.0;
        label->set_visible(std::fmod(_elapsed, period) < PROMPT_SHOWN_SHARE * period);
    }
    if (PictureRect* picture = logo()) {
        // Rounding keeps the offset to whole pixels from -2 to 2. One full swing takes pi seconds,
        // about 3.14.
        const float bob =
            std::round(LOGO_BOB_PIXELS * static_cast<float>(std::sin(2.0 * _elapsed)));
        // Counted from the resting height, not from the current position, so the offsets never add
        // up to a drift.
        picture->set_position({picture->position().x, _logo_rest_y + bob});
    }
}

void TitleScreen::_outline(Label* label, Color color, int font_size) {
    label->add_theme_color_override("font_color", color);
    label->add_theme_color_override("font_outline_color", MenuUi::OUTLINE);
    label->add_theme_constant_override("outline_size", 4);
    if (font_size > 0) label->add_theme_font_size_override("font_size", font_size);
}

bool TitleScreen::_counts_as_press(const InputEvent& event) {
    // Key repeats are refused, so a key held down since before this screen does not start the
    // game.
    if (const auto* key = event.as<KeyEvent>()) return key->pressed && !key->echo;
    if (const auto* pad = event.as<GamepadButtonEvent>()) return pad->pressed;
    if (const auto* finger = event.as<TouchEvent>()) return finger->pressed;
    if (const auto* mouse = event.as<MouseButtonEvent>()) return mouse->pressed;
    return false;
}

void TitleScreen::_unhandled_input(InputEvent& event) {
    if (_leaving || _elapsed < input_delay) return;
    SceneLoader* loader = Services::of(this).scene_loader();
    // While a scene change is running the press is left unhandled and _leaving stays false, so a
    // later press can still count.
    if (loader != nullptr && loader->is_busy()) return;
    if (!_counts_as_press(event)) return;
    event.set_handled();
    _leaving = true;
    MenuUi::play_confirm(this);
    if (loader != nullptr) loader->change_scene(MenuPaths::MAIN_MENU);
}

}  // namespace tarvik
