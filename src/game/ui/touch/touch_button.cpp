/*
 * A round on-screen button that turns presses into an input action. It ignores the mouse and never
 * takes focus, so its owner must call hit_test() and then press() or release(). Those calls meet
 * in _set_pressed(), the one place that changes the state, drives the action and emits the signal.
 * Drawing only reads that state.
 */
#include "game/ui/touch/touch_button.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"

namespace tarvik {

namespace {
constexpr float PRESSED_BLEND = 0.35f;
constexpr float PRESSED_ALPHA = 0.75f;
constexpr float IDLE_ALPHA = 0.45f;
constexpr int OUTLINE_SEGMENTS = 32;
constexpr int LABEL_SIZE = 8;
constexpr float BIG_ICON_RADIUS = 20.0f;
}  // namespace

TouchButton::TouchButton() {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
    set_focus_mode(FOCUS_NONE);
}

void TouchButton::bind(ClassBuilder<TouchButton>& b) {
    b.property("action", &TouchButton::action)
        .property("label", &TouchButton::label)
        .property("radius", &TouchButton::radius)
        .property("color", &TouchButton::color)
        .property("icon", &TouchButton::icon)
        .property("fill_color", &TouchButton::fill_color)
        .property("toggle_mode", &TouchButton::toggle_mode);
}

void TouchButton::press() {
    // In toggle mode each press flips the state, and release() leaves it alone, so lifting the
    // finger keeps the action held until the next press or force_release().
    _set_pressed(toggle_mode ? !_pressed : true);
}

void TouchButton::release() {
    if (!toggle_mode) _set_pressed(false);
}

void TouchButton::force_release() {
    _set_pressed(false);
}

void TouchButton::_set_pressed(bool pressed) {
    // Repeated calls stop here, so presses and releases of the action alternate and the signal
    // reports real changes only.
    if (pressed == _pressed) return;
    _pressed = pressed;
    // Without an Input the state still changes and the signal still fires.
    if (Input* in = Input::of(*this)) {
        if (pressed) {
            in->action_press(action);
        } else {
            in->action_release(action);
        }
    }
    pressed_changed.emit(pressed);
}

bool TouchButton::hit_test(Vector2 point, float slack) {
    if (!is_visible_in_tree()) return false;
    // Slack scales the radius: 20 with slack 1.5 accepts points up to 30 from the centre, edge
    // included.
    return (point - center_global()).length() <= radius * slack;
}

void TouchButton::set_center(Vector2 center) {
    // The box is the circle's bounding square: radius 20 at centre (100, 50) gives size 40 and
    // corner (80, 30).
    set_size({2.0f * radius, 2.0f * radius});
    set_position(center - Vector2(radius, radius));
}

Vector2 TouchButton::center_global() {
    const Rect2 r = screen_rect();
    return r.position + r.size * 0.5f;
}

void TouchButton::_draw_control(Canvas& canvas) {
    const Vector2 c = size() * 0.5f;
    Color fill = _pressed ? fill_color.lerp(color, PRESSED_BLEND) : fill_color;
    fill.a = _pressed ? PRESSED_ALPHA : IDLE_ALPHA;
    canvas.draw_circle(c, radius, fill);
    canvas.draw_circle(c, radius, color, false, 1.0f, OUTLINE_SEGMENTS);
    Color faint = color;
    faint.a *= 0.25f;
    canvas.draw_circle(c, radius - 2.0f, faint, false, 1.0f, OUTLINE_SEGMENTS);
    if (icon) {
        // Icons are drawn at whole scales, doubled from radius 20 up, and the corner below is
        // rounded to whole pixels, so they stay on the pixel grid.
        const Vector2 s = icon->size() * (radius >= BIG_ICON_RADIUS ? 2.0f : 1.0f);
        const Vector2 corner{std::round(c.x - s.x / 2), std::round(c.y - s.y / 2)};
        canvas.draw_texture_rect(*icon, Rect2(corner, s), color);
        // An icon replaces the label, which is drawn only without one.
        return;
    }
    const std::shared_ptr<Font> font = theme_font("font");
    if (!font || label.empty()) return;
    const Vector2 text = font->string_size(label, LABEL_SIZE);
    TextStyle style;
    style.size = LABEL_SIZE;
    style.color = color;
    // Text is centred across by half its width and set 0.3 of its height below the centre: 3
    // pixels for a height of 10.
    canvas.draw_string(*font, {c.x - text.x / 2, c.y + 0.3f * text.y}, label, style);
}

}  // namespace tarvik
