/*
 * Builds the menus' widgets and wires their sounds, so that a control gaining focus ends in
 * play_move() and a pressed button in play_confirm(). Code that moves the focus goes through
 * focus_quietly(), which sets the one deadline that play_move() checks; that deadline is static,
 * so a quiet move on one screen silences the move sound on every other. The deadline and the check
 * both read now_msec(), which a replaced clock can drive. Builders hand over ownership, and the
 * caller attaches the result.
 */
#include "game/ui/menu_ui.h"

#include <utility>

#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/platform/platform.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_rect.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

// End of the quiet window, in now_msec() time; 0 means that no window is open.
int64_t MenuUi::_quiet_until_msec = 0;

namespace {

// A function-local static is constructed on first use, so it is ready even for a call made during
// static initialisation. An empty function selects the real clock.
std::function<int64_t()>& clock_override() {
    static std::function<int64_t()> clock;
    return clock;
}

void play(const Node* context, const char* key, double volume_db) {
    // Without an audio manager the sound is simply skipped, so menus work in a world that has
    // none.
    if (AudioManager* audio = Services::of(context).audio_manager()) {
        audio->play_sfx(key, volume_db, 0.0);
    }
}

std::unique_ptr<Label> make_label(const std::string& text, int font_size, Color color, int align,
                                  bool translate) {
    auto label = std::make_unique<Label>(text);
    label->set_auto_translate(translate);
    label->set_horizontal_alignment(align);
    label->set_vertical_alignment(VALIGN_CENTER);
    // Zero size and zero alpha stand for "not given": the default Color(0, 0, 0, 0) adds no
    // override, and for the same reason a fully transparent text colour can't be asked for here.
    if (font_size > 0) label->add_theme_font_size_override("font_size", font_size);
    if (color.a > 0.0f) label->add_theme_color_override("font_color", color);
    return label;
}

}  // namespace

std::shared_ptr<Texture> MenuUi::icon(std::string_view path) {
    if (path.empty()) return nullptr;
    return ResourceLoader::load_as<Texture>(path);
}

std::unique_ptr<Button> MenuUi::button(const std::string& key, Callback on_press, float min_width,
                                       bool confirm_sound, std::shared_ptr<Texture> icon,
                                       bool primary) {
    auto button = std::make_unique<Button>(key);
    button->set_custom_minimum_size({min_width, BUTTON_HEIGHT});
    // This `icon` is the parameter, which hides the icon() function inside this builder.
    if (icon) button->set_icon(std::move(icon));
    if (primary) button->set_theme_type_variation(PRIMARY);
    // The sounds first, so the confirm sound is asked for before the callback runs (it may
    // change the scene).
    wire_sounds(button.get(), confirm_sound);
    if (on_press) button->pressed.connect(std::move(on_press));
    return button;
}

std::unique_ptr<Button> MenuUi::back_button(Callback on_press) {
    auto button = std::make_unique<Button>();
    button->set_icon(icon(ICON_BACK));
    button->set_icon_alignment(HALIGN_CENTER);
    button->set_custom_minimum_size({26.0f, BUTTON_HEIGHT});
    wire_sounds(button.get(), false);
    if (on_press) button->pressed.connect(std::move(on_press));
    return button;
}

void MenuUi::wire_sounds(Control* control, bool confirm_sound) {
    if (control == nullptr) return;
    // The lambda keeps a bare pointer, which holds good because the signal that runs it belongs to
    // that same control.
    control->focus_entered.connect([control] { play_move(control); }, control);
    // A control that is not a button gets the move sound only, whatever confirm_sound says.
    auto* button = dynamic_cast<Button*>(control);
    if (confirm_sound && button != nullptr) {
        button->pressed.connect([button] { play_confirm(button); }, button);
    }
}

std::unique_ptr<Label> MenuUi::label(const std::string& text, int font_size, Color color,
                                     int align) {
    return make_label(text, font_size, color, align, true);
}

std::unique_ptr<Label> MenuUi::value_label(const std::string& text, int font_size, Color color,
                                           int align) {
    return make_label(text, font_size, color, align, false);
}

std::unique_ptr<Label> MenuUi::headline(const std::string& key, int font_size, Color color,
                                        int outline) {
    auto label = make_label(key, font_size, color, HALIGN_CENTER, true);
    label->add_theme_color_override("font_outline_color", OUTLINE);
    label->add_theme_constant_override("outline_size", outline);
    // The shadow reuses the outline's colour at 0.8 alpha and, with offsets 0 and 2, falls
    // straight below the letters.
    label->add_theme_color_override("font_shadow_color", OUTLINE.with_alpha(0.8f));
    label->add_theme_constant_override("shadow_offset_x", 0);
    label->add_theme_constant_override("shadow_offset_y", 2);
    return label;
}

std::unique_ptr<HBoxContainer> MenuUi::stars(int count, int total, int separation) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_alignment(BoxContainer::ALIGNMENT_CENTER);
    row->set_separation(separation);
    row->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    // With count 2 and total 3 the row is full, full, empty. A count above total fills the row
    // without lengthening it, and a negative one leaves every star empty.
    for (int i = 0; i < total; ++i) {
        row->add_child(icon_rect(icon(i < count ? ICON_STAR_FULL : ICON_STAR_EMPTY)));
    }
    return row;
}

std::unique_ptr<PictureRect> MenuUi::icon_rect(std::shared_ptr<Texture> picture) {
    auto rect = std::make_unique<PictureRect>();
    rect->set_texture(std::move(picture));
    rect->set_stretch_mode(PictureRect::STRETCH_KEEP_CENTERED);
    rect->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    return rect;
}

// The match is exact and case-sensitive, so "s" or an empty rank gives 0.
int MenuUi::rank_to_stars(std::string_view rank) {
    if (rank == "S" || rank == "A") return 3;
    if (rank == "B") return 2;
    if (rank == "C" || rank == "D") return 1;
    return 0;
}

void MenuUi::play_move(const Node* context) {
    // The end is exclusive: a window opened at 1000 runs to 1080, so a move at 1079 is silent and
    // one at 1080 is heard.
    if (now_msec() < _quiet_until_msec) return;
    play(context, SFX_MOVE, MOVE_VOLUME_DB);
}

void MenuUi::play_back(const Node* context) {
    play(context, SFX_BACK, 0.0);
}

void MenuUi::play_confirm(const Node* context) {
    play(context, SFX_CONFIRM, 0.0);
}

void MenuUi::focus_quietly(Control* control) {
    // Leaving before the deadline is touched means that a refused call doesn't mute the player's
    // next move.
    if (control == nullptr || !control->is_inside_tree()) return;
    // The window has to open before the focus moves, because gaining focus is what triggers
    // play_move().
    _quiet_until_msec = now_msec() + QUIET_WINDOW_MS;
    control->grab_focus();
}

Control* MenuUi::first_focusable(Node* root) {
    if (root == nullptr) return nullptr;
    for (const auto& child : root->children()) {
        auto* control = dynamic_cast<Control*>(child.get());
        if (control != nullptr) {
            // Skips the whole branch, since nothing below a hidden control can be visible either.
            if (!control->is_visible_in_tree()) continue;
            auto* button = dynamic_cast<Button*>(control);
            if (control->focus_mode() == Control::FOCUS_ALL &&
                (button == nullptr || !button->is_disabled())) {
                return control;
            }
        }
        // Reached by plain nodes and by controls that can't take the focus themselves, disabled
        // buttons included, so a container is passed through to its contents. A parent that
        // qualifies wins over its children, and earlier siblings win over later ones.
        if (Control* found = first_focusable(child.get())) return found;
    }
    return nullptr;
}

bool MenuUi::is_back_event(const Control* context, const InputEvent& event) {
    // With no context or no input map, no event counts as back.
    const Input* input = context != nullptr ? context->input() : nullptr;
    return input != nullptr && !event.is_echo() &&
           (input->is_action_pressed_event(event, "ui_back") ||
            input->is_action_pressed_event(event, "ui_cancel"));
}

bool MenuUi::can_quit_app() {
    return !Platform::is_mobile() && !Platform::is_web();
}

void MenuUi::set_clock(std::function<int64_t()> clock_msec) {
    clock_override() = std::move(clock_msec);
    // The window was measured on the clock just replaced, which tells nothing of this one.
    _quiet_until_msec = 0;
}

int64_t MenuUi::now_msec() {
    if (const auto& clock = clock_override()) return clock();
    return static_cast<int64_t>(Clock::ticks_msec());
}

}  // namespace tarvik
