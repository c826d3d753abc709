/*
 * Follows one finger from start through drag to stop and holds the move actions that match its
 * direction. Points arrive in screen coordinates; drag stores them as a deflection of length 0 to
 * 1, and _apply_direction compares the resulting direction with _held to press or release only
 * what changed.
 */
#include "game/ui/touch/touch_joystick.h"

#include <cmath>
#include <numbers>

#include "engine/input/input.h"
#include "engine/render/canvas.h"

namespace tarvik {

namespace {
constexpr float BASE_ALPHA = 0.2f;
constexpr float KNOB_ALPHA = 0.6f;
constexpr int OUTLINE_SEGMENTS = 32;

Color with_alpha(Color c, float a) {
    // Multiplied, not replaced, so a colour that is already half transparent ends at 0.5 * 0.6 =
    // 0.3 for the knob.
    c.a *= a;
    return c;
}
}  // namespace

TouchJoystick::TouchJoystick() {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
    set_focus_mode(FOCUS_NONE);
}

void TouchJoystick::bind(ClassBuilder<TouchJoystick>& b) {
    b.property("base_radius", &TouchJoystick::base_radius)
        .property("knob_radius", &TouchJoystick::knob_radius)
        .property("dead_zone", &TouchJoystick::dead_zone)
        .property("color", &TouchJoystick::color);
}

void TouchJoystick::start(Vector2 point) {
    _active = true;
    _origin = point;
    _deflection = {};
}

void TouchJoystick::drag(Vector2 point) {
    if (!_active) return;
    Vector2 offset = point - _origin;
    const float length = offset.length();
    // Beyond the travel the offset keeps its direction but is cut to base_radius: (60, 0) with a
    // radius of 30 becomes (30, 0), a deflection of (1, 0).
    if (length > base_radius && length > 0.0f) offset = offset * (base_radius / length);
    _deflection = base_radius > 0.0f ? offset / base_radius : Vector2();
    _apply_direction();
}

void TouchJoystick::stop() {
    _active = false;
    _deflection = {};
    _apply_direction();
}

Vector2 TouchJoystick::direction_of(Vector2 deflection, float dead_zone) {
    if (deflection.length() < dead_zone) return {};
    // Rounds the angle to the nearest multiple of 45 degrees. (0.6, 0.4) is about 33.7 degrees,
    // sector 1, and gives (1, 1), right and down; (0.8, 0.3) is about 20.6 degrees, sector 0, and
    // gives (1, 0).
    const double sector =
        std::round(std::atan2(deflection.y, deflection.x) / (std::numbers::pi / 4));
    const double angle = sector * std::numbers::pi / 4;
    return {static_cast<float>(std::round(std::cos(angle))),
            static_cast<float>(std::round(std::sin(angle)))};
}

void TouchJoystick::_apply_direction() {
    const Vector2 d = direction_of(_deflection, dead_zone);
    // Must keep the order of MOVE_ACTIONS, since one index serves both; positive y means down.
    const std::array<bool, 4> want{d.x<0.0f, d.x> 0.0f, d.y<0.0f, d.y> 0.0f};
    Input* in = Input::of(*this);
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == _held[i]) continue;
        _held[i] = want[i];
        if (in == nullptr) continue;
        if (want[i]) {
            in->action_press(MOVE_ACTIONS[i]);
        } else {
            in->action_release(MOVE_ACTIONS[i]);
        }
    }
}

void TouchJoystick::_draw_control(Canvas& canvas) {
    if (!_active) return;
    // The canvas draws relative to this control, while _origin is a screen point.
    const Vector2 at = _origin - screen_rect().position;
    canvas.draw_circle(at, base_radius, with_alpha(color, BASE_ALPHA));
    canvas.draw_circle(at, base_radius, color, false, 1.0f, OUTLINE_SEGMENTS);
    canvas.draw_circle(at + _deflection * base_radius, knob_radius, with_alpha(color, KNOB_ALPHA));
}

}  // namespace tarvik
