/*
 * Turns pointer and ui_accept events into presses and draws the button by its state. A pointer
 * press starts a hold, and its release over the button ends in press(), which ui_accept calls
 * directly. press() flips the toggle state through _set_pressed, which also releases the other
 * group members and emits the toggle signals. Drawing and measuring work on _shown, the translated
 * copy of _text, and both take their padding from the "normal" box, so the content stays put when
 * the state changes.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "engine/ui/button_group.h"
#include "engine/ui/text_layout.h"

namespace tarvik {

Button::Button() {
    set_focus_mode(FOCUS_ALL);
}

Button::Button(std::string text) : Button() {
    set_text(std::move(text));
}

Button::~Button() {
    // The group is shared and may outlive this button, so its entry is taken out here.
    if (_group) _group->_remove(this);
}

void Button::bind(ClassBuilder<Button>& b) {
    // button_pressed goes through the silent setter, so writing it emits no toggled. The write is
    // ignored while toggle_mode is off, so toggle_mode has to be set first.
    b.property("text", &Button::text, &Button::set_text)
        .property("icon_alignment", &Button::icon_alignment, &Button::set_icon_alignment)
        .property("alignment", &Button::alignment, &Button::set_alignment)
        .property("clip_text", &Button::clip_text, &Button::set_clip_text)
        .property("toggle_mode", &Button::is_toggle_mode, &Button::set_toggle_mode)
        .property("button_pressed", &Button::is_pressed, &Button::set_pressed_no_signal)
        .property("disabled", &Button::is_disabled, &Button::set_disabled);
}

void Button::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    // _shown must be renewed before the layout, since _minimum_size measures it and not _text.
    _translation_changed();
    queue_layout();
}

void Button::_translation_changed() {
    _shown = tr(_text);
}

void Button::set_icon(std::shared_ptr<Texture> icon) {
    _icon = std::move(icon);
    queue_layout();
}

void Button::set_icon_alignment(int alignment) {
    // The minimum size does not depend on either alignment, so these two setters queue no layout.
    _icon_alignment =
        std::clamp(alignment, static_cast<int>(HALIGN_LEFT), static_cast<int>(HALIGN_RIGHT));
}

void Button::set_alignment(int alignment) {
    _alignment =
        std::clamp(alignment, static_cast<int>(HALIGN_LEFT), static_cast<int>(HALIGN_RIGHT));
}

void Button::set_clip_text(bool clip) {
    _clip_text = clip;
    queue_layout();
}

void Button::set_toggle_mode(bool toggle) {
    _toggle_mode = toggle;
    // Cleared directly and without a signal, as _set_pressed does nothing once toggle mode is off.
    if (!toggle) _pressed = false;
}

void Button::set_pressed(bool down) {
    _set_pressed(down, true);
}
void Button::set_pressed_no_signal(bool down) {
    _set_pressed(down, false);
}

void Button::_set_pressed(bool down, bool emit) {
    // An unchanged state returns early, so setting the same value twice neither emits again nor
    // touches the group.
    if (!_toggle_mode || down == _pressed) return;
    _pressed = down;
    // The new state is stored before the others are released. If A is down and B goes down with
    // signals on, A emits toggled(false), then B toggled(true), then the group emits pressed(B).
    if (down && _group) _group->_release_others(this, !emit);
    if (!emit) return;
    toggled.emit(down);
    if (down && _group) _group->pressed.emit(this);
}

void Button::set_disabled(bool disabled) {
    _disabled = disabled;
    // Ending the hold emits button_up, and the pointer's later release then finds no hold and
    // presses nothing.
    if (disabled) _cancel_hold();
}

void Button::set_button_group(std::shared_ptr<ButtonGroup> group) {
    // The old group is left first, as a button belongs to one group at a time. A null group only
    // leaves; toggle mode stays on.
    if (_group) _group->_remove(this);
    _group = std::move(group);
    if (!_group) return;
    _toggle_mode = true;
    _group->_add(this);
    // A button that joins while down wins over the member already down, which is released without
    // signals.
    if (_pressed) _group->_release_others(this, true);
}

bool Button::is_drawn_pressed() const {
    return _pressed || (_holding && _hold_inside);
}

void Button::press() {
    if (_disabled) return;
    if (_toggle_mode) {
        // In an exclusive group the button that is down stays down unless unpressing is allowed.
        if (_pressed && _group && !_group->allow_unpress) return;
        // toggled and the group's signal go out before pressed, so handlers of pressed see the new
        // state. The return above skips pressed as well.
        set_pressed(!_pressed);
    }
    pressed.emit();
}

bool Button::_is_pointer_press(const InputEvent& event) const {
    if (const auto* m = event.as<MouseButtonEvent>())
        return m->pressed && m->button == MouseButton::LEFT;
    if (const auto* t = event.as<TouchEvent>()) return t->pressed;
    return false;
}

bool Button::_is_pointer_release(const InputEvent& event) const {
    if (const auto* m = event.as<MouseButtonEvent>())
        return !m->pressed && m->button == MouseButton::LEFT;
    if (const auto* t = event.as<TouchEvent>()) return !t->pressed;
    return false;
}

void Button::_cancel_hold() {
    if (!_holding) return;
    // Cleared before the signal, so a button_up handler that disables the button comes back here
    // and returns at once.
    _holding = false;
    button_up.emit();
}

void Button::_gui_input(InputEvent& event) {
    if (_disabled) return;
    if (_is_pointer_press(event)) {
        _holding = true;
        _hold_inside = true;
        button_down.emit();
        event.set_handled();
        return;
    }
    if (_is_pointer_release(event)) {
        // A release whose press began elsewhere is left unhandled for others.
        if (!_holding) return;
        const bool inside = has_point(event.position());
        _cancel_hold();
        event.set_handled();
        // button_up has already gone out by now. press() tests _disabled again, so a button_up
        // handler that disables the button stops the press.
        if (inside) press();
        return;
    }
    if (event.is<MouseMotionEvent>() || event.is<DragEvent>()) {
        // Leaving the button does not end the hold: it is drawn up while the pointer is away and
        // down again when it returns. The event is not marked handled.
        if (_holding) _hold_inside = has_point(event.position());
        return;
    }
    const Input* map = input();
    if (map == nullptr) return;
    // ui_accept acts when it goes down and starts no hold, so button_down and button_up are not
    // emitted for it. Its release is only marked handled.
    if (map->has_action("ui_accept") && map->is_action_pressed_event(event, "ui_accept")) {
        event.set_handled();
        press();
    } else if (map->has_action("ui_accept") && map->is_action_released_event(event, "ui_accept")) {
        event.set_handled();
    }
}

std::shared_ptr<StyleBox> Button::_state_box() {
    // The order sets the priority: disabled beats pressed, and pressed beats hover. Focus has no
    // box here because _draw_control draws it on top.
    if (_disabled) return theme_stylebox("disabled");
    if (is_drawn_pressed()) return theme_stylebox(is_hovered() ? "hover_pressed" : "pressed");
    if (is_hovered()) return theme_stylebox("hover");
    return theme_stylebox("normal");
}

Color Button::_state_font_color() {
    if (_disabled) return theme_color("font_disabled_color");
    if (is_drawn_pressed()) {
        return theme_color(is_hovered() ? "font_hover_pressed_color" : "font_pressed_color");
    }
    if (is_hovered()) return theme_color("font_hover_color");
    // Focus colours the text only when the button is neither disabled, pressed nor hovered.
    if (has_focus()) return theme_color("font_focus_color");
    return theme_color("font_color");
}

Vector2 Button::_minimum_size() {
    const auto font = theme_font("font");
    const int size = theme_font_size("font_size");
    Vector2 content = _extra_content_size();
    const float sep = static_cast<float>(theme_constant("h_separation"));
    if (font) {
        // Clipped text asks for no width but still counts for the height.
        const float text_w = _clip_text ? 0.0f : TextLayout::width_of(*font, size, _shown);
        if (!_shown.empty()) {
            content.x += (content.x > 0 ? sep : 0.0f) + text_w;
            content.y = std::max(content.y, font->line_height(size));
        }
    }
    if (_icon) {
        // A separator is added only after something with width: text 40, icon 16 and separation 4
        // give 60, while clipped text with the same icon gives 16.
        content.x += (content.x > 0 ? sep : 0.0f) + _icon->size().x;
        content.y = std::max(content.y, _icon->size().y);
    }
    return content + theme_stylebox("normal")->minimum_size();
}

void Button::_draw_control(Canvas& canvas) {
    const Rect2 box{{}, size()};
    _state_box()->draw(canvas, box);
    if (has_focus()) theme_stylebox("focus")->draw(canvas, box);
    Rect2 content = theme_stylebox("normal")->content_rect(box);
    const float sep = static_cast<float>(theme_constant("h_separation"));
    _draw_extra(canvas, content);
    const Vector2 extra = _extra_content_size();
    if (extra.x > 0) {
        content.position.x += extra.x + sep;
        // Widths are held at 0, so a button smaller than its content does not pass a negative
        // width on.
        content.size.x = std::max(0.0f, content.size.x - extra.x - sep);
    }
    const Color tint = _disabled ? Color{1, 1, 1, 0.5f} : Color{};
    if (_icon) {
        const Vector2 is = _icon->size();
        float x = content.position.x;
        if (_icon_alignment == HALIGN_CENTER)
            x = content.position.x + std::floor((content.size.x - is.x) / 2);
        if (_icon_alignment == HALIGN_RIGHT) x = content.end().x - is.x;
        const float y = content.position.y + std::floor((content.size.y - is.y) / 2);
        canvas.draw_texture(*_icon, {x, y}, tint);
        // A left or right icon takes its width and a separator from the text: in 100 pixels, a
        // right icon of 16 with separation 4 sits at 84 and leaves 80. A centred icon takes
        // nothing, so the text is placed as if it were absent.
        if (_icon_alignment == HALIGN_LEFT) {
            content.position.x += is.x + sep;
            content.size.x = std::max(0.0f, content.size.x - is.x - sep);
        } else if (_icon_alignment == HALIGN_RIGHT) {
            content.size.x = std::max(0.0f, content.size.x - is.x - sep);
        }
    }
    const auto font = theme_font("font");
    if (!font || _shown.empty()) return;
    TextStyle style;
    style.size = theme_font_size("font_size");
    style.color = _state_font_color();
    style.outline_size = theme_constant("outline_size");
    style.outline_color = theme_color("font_outline_color");
    const std::string line =
        _clip_text ? TextLayout::ellipsize(*font, style.size, _shown, content.size.x) : _shown;
    const float w = TextLayout::width_of(*font, style.size, line);
    float x = content.position.x;
    // Unclipped text wider than its room gets a negative offset and spills over both sides: 120 in
    // 100 starts at -10.
    if (_alignment == HALIGN_CENTER) x += std::floor((content.size.x - w) / 2);
    if (_alignment == HALIGN_RIGHT) x = content.end().x - w;
    const float line_h = font->line_height(style.size);
    const float y = content.position.y + std::floor((content.size.y - line_h) / 2);
    // y is the top of the line; adding the ascent gives the baseline.
    canvas.draw_string(*font, {x, y + font->ascent(style.size)}, line, style);
}

}  // namespace tarvik
