// Slider: a horizontal slider over [min_value, max_value] in steps of `step` (0: any value).
// ui_left and ui_right move it one step while focused; a pointer sets it where it presses and
// drags. set_value_no_signal refreshes it from stored state without reacting.
#pragma once

#include "engine/ui/control.h"

namespace tarvik {

class Slider : public Control {
    TARVIK_CLASS(Slider, Control)

public:
    Slider();
    static void bind(ClassBuilder<Slider>& b);

    double min_value() const { return _min; }
    double max_value() const { return _max; }
    double step() const { return _step; }
    double value() const { return _value; }
    /// A maximum below the minimum is raised to it; the value is snapped again.
    void set_range(double min_value, double max_value, double step);
    void set_min_value(double v) { set_range(v, _max, _step); }
    void set_max_value(double v) { set_range(_min, v, _step); }
    void set_step(double v) { set_range(_min, _max, v); }
    /// Snapped to the nearest step from the minimum and clamped; emits value_changed when the
    /// value changes.
    void set_value(double value);
    void set_value_no_signal(double value);
    /// The value as a fraction of the range, 0..1.
    double ratio() const;
    bool is_editable() const { return _editable; }
    void set_editable(bool editable) { _editable = editable; }

    Signal<double> value_changed;

    Vector2 _minimum_size() override;
    void _gui_input(InputEvent& event) override;
    void _draw_control(Canvas& canvas) override;

private:
    double _snapped(double value) const;
    void _set_from_x(float x);
    /// Keyboard steps when `step` is 0.
    double _key_step() const;

    double _min = 0.0;
    double _max = 100.0;
    double _step = 1.0;
    double _value = 0.0;
    bool _editable = true;
    bool _dragging = false;
};

}  // namespace tarvik
