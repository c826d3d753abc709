/*
 * Keeps a value inside a range, with every change passing through _snapped. Pointer and keys end
 * in set_value, which emits only if the snapped value differs; range changes and
 * set_value_no_signal adjust the value silently. _dragging links a press to the moves that follow
 * it, and drawing reads the value back through ratio().
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/canvas.h"

namespace tarvik {

namespace {

// Without a step, a key moves the value by this share of the range.
constexpr double KEY_SHARE_WITHOUT_STEP = 0.05;

}  // namespace

Slider::Slider() {
    set_focus_mode(FOCUS_ALL);
}

void Slider::bind(ClassBuilder<Slider>& b) {
    // The "value" property is written through set_value_no_signal, so setting it by name emits
    // nothing.
    b.property("min_value", &Slider::min_value, &Slider::set_min_value)
        .property("max_value", &Slider::max_value, &Slider::set_max_value)
        .property("step", &Slider::step, &Slider::set_step)
        .property("value", &Slider::value, &Slider::set_value_no_signal)
        .property("editable", &Slider::is_editable, &Slider::set_editable);
}

void Slider::set_range(double min_value, double max_value, double step) {
    // One bad number rejects the whole call, and the old range stays.
    if (!std::isfinite(min_value) || !std::isfinite(max_value) || !std::isfinite(step)) return;
    _min = min_value;
    _max = std::max(min_value, max_value);
    _step = std::max(0.0, step);
    _value = _snapped(_value);
}

double Slider::_snapped(double value) const {
    // Infinities land on the minimum too, even the positive one.
    if (!std::isfinite(value)) return _min;
    double v = std::clamp(value, _min, _max);
    if (_step > 0.0) {
        // Steps count from the minimum, not from zero: a minimum of 1 with step 2 gives 1, 3, 5.
        // In 0 to 10 with step 4, 7 becomes 8, while 10 rounds up to 12 and is cut to 10.
        v = _min + std::round((v - _min) / _step) * _step;
        // A last step that overshoots the maximum is pulled back to it.
        v = std::min(v, _max);
    }
    return v;
}

void Slider::set_value(double value) {
    const double v = _snapped(value);
    // Compared after snapping, so a drag within one step emits nothing.
    if (v == _value) return;
    _value = v;
    value_changed.emit(v);
}

void Slider::set_value_no_signal(double value) {
    _value = _snapped(value);
}

double Slider::ratio() const {
    // An empty range reads as 0 instead of dividing by zero.
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0;
}

double Slider::_key_step() const {
    return _step > 0.0 ? _step : (_max - _min) * KEY_SHARE_WITHOUT_STEP;
}

Vector2 Slider::_minimum_size() {
    const auto grabber = static_cast<float>(theme_constant("grabber_width"));
    return {grabber * 4, std::max(grabber, 4.0f)};
}

void Slider::_set_from_x(float x) {
    const float width = size().x;
    if (width <= 0.0f) return;
    // A drag may run past either edge and then holds the end value. At x 50 of 200, a range of 0
    // to 100 gives 25 before snapping.
    const double t = std::clamp(static_cast<double>(x) / width, 0.0, 1.0);
    set_value(_min + t * (_max - _min));
}

void Slider::_gui_input(InputEvent& event) {
    if (!_editable) return;
    const auto* mouse = event.as<MouseButtonEvent>();
    const auto* touch = event.as<TouchEvent>();
    if ((mouse != nullptr && mouse->button == MouseButton::LEFT) || touch != nullptr) {
        // A release ends the drag and leaves the value where the last move put it.
        _dragging = event.is_pressed();
        if (_dragging) _set_from_x(event.position().x);
        event.set_handled();
        return;
    }
    if (event.is<MouseMotionEvent>() || event.is<DragEvent>()) {
        // Moves without a press here stay unhandled, so plain hovering changes nothing.
        if (_dragging) {
            _set_from_x(event.position().x);
            event.set_handled();
        }
        return;
    }
    const Input* map = input();
    if (map == nullptr) return;
    if (map->has_action("ui_left") && map->is_action_pressed_event(event, "ui_left", true)) {
        set_value(_value - _key_step());
        // Handled even at the end of the range, where the value no longer changes.
        event.set_handled();
    } else if (map->has_action("ui_right") &&
               map->is_action_pressed_event(event, "ui_right", true)) {
        set_value(_value + _key_step());
        event.set_handled();
    }
}

void Slider::_draw_control(Canvas& canvas) {
    const Vector2 own = size();
    const float track_h = std::max(2.0f, std::floor(own.y / 4));
    const Rect2 track{0.0f, std::floor((own.y - track_h) / 2), own.x, track_h};
    theme_stylebox("slider")->draw(canvas, track);
    const auto grabber_w = static_cast<float>(theme_constant("grabber_width"));
    // The grabber travels the width less its own, so it never leaves the control: width 100,
    // grabber 8 and ratio 0.5 give x 46, and the filled part ends at its middle, 50.
    const float x = std::round(static_cast<float>(ratio()) * (own.x - grabber_w));
    theme_stylebox("grabber_area")->draw(canvas, {track.position, {x + grabber_w / 2, track_h}});
    theme_stylebox("grabber")->draw(canvas, {x, 0.0f, grabber_w, own.y});
    if (has_focus()) theme_stylebox("focus")->draw(canvas, {{}, own});
}

}  // namespace tarvik
