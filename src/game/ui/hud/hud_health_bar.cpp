/*
 * Paints a horizontal bar from two ratios, the fill and a trail that never sits below it. setup
 * and set_value derive both from integer health, _process counts down the wait and then drains the
 * trail, and _draw_control turns the ratios into whole-pixel widths inside a one-pixel frame.
 */
#include "game/ui/hud/hud_health_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"

namespace tarvik {

HudHealthBar::HudHealthBar() {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void HudHealthBar::bind(ClassBuilder<HudHealthBar>& b) {
    b.property("fill_color", &HudHealthBar::fill_color)
        .property("trail_color", &HudHealthBar::trail_color)
        .property("back_color", &HudHealthBar::back_color)
        .property("frame_color", &HudHealthBar::frame_color)
        .property("low_color", &HudHealthBar::low_color)
        .property("low_ratio", &HudHealthBar::low_ratio)
        .property("trail_delay", &HudHealthBar::trail_delay)
        .property("trail_speed", &HudHealthBar::trail_speed);
}

void HudHealthBar::_ready() {
    set_process(true);
}

void HudHealthBar::setup(int maximum, int current) {
    // A maximum of zero or less becomes 1, which keeps the clamp bounds here and in set_value in
    // order.
    _max_value = std::max(maximum, 1);
    _value = current < 0 ? _max_value : std::clamp(current, 0, _max_value);
    _shown = _trail = ratio();
    _trail_wait = 0.0;
}

void HudHealthBar::set_value(int current, int maximum) {
    if (maximum > 0) _max_value = maximum;
    _value = std::clamp(current, 0, _max_value);
    const double next = ratio();
    // Another fall during the wait restarts it, and the trail keeps its height. From 100 to 60 of
    // 100, the trail holds 1.0 for 0.35 s, then takes 0.4 / 0.8 = 0.5 s to reach 0.6.
    if (next < _shown) {
        _trail_wait = trail_delay;
    } else {
        _trail = std::max(_trail, next);
    }
    _shown = next;
}

double HudHealthBar::ratio() const {
    return static_cast<double>(_value) / std::max(_max_value, 1);
}

void HudHealthBar::_process(double delta) {
    _blink += delta;
    if (_trail_wait > 0.0) {
        _trail_wait -= delta;
    } else if (_trail > _shown) {
        _trail = std::max(_shown, _trail - trail_speed * delta);
    }
}

void HudHealthBar::_draw_control(Canvas& canvas) {
    const Vector2 s = size();
    canvas.draw_rect(Rect2({}, s), back_color);
    const float inner_w = std::max(0.0f, s.x - 2.0f);
    const float inner_h = std::max(0.0f, s.y - 2.0f);
    const float trail_w = std::floor(inner_w * static_cast<float>(_trail));
    const float fill_w = std::floor(inner_w * static_cast<float>(_shown));
    if (trail_w > 0.0f) canvas.draw_rect(Rect2({1.0f, 1.0f}, {trail_w, inner_h}), trail_color);
    // At or below low_ratio the fill shows low_color for 0.15 s, then fill_color for 0.15 s.
    const bool low = _shown <= low_ratio && std::fmod(_blink, BLINK_PERIOD) < BLINK_PERIOD / 2;
    if (fill_w > 0.0f) {
        canvas.draw_rect(Rect2({1.0f, 1.0f}, {fill_w, inner_h}), low ? low_color : fill_color);
    }
    canvas.draw_rect(Rect2({}, s), frame_color, false, 1.0f);
}

}  // namespace tarvik
