// HudHealthBar: the boss and vehicle bars, painted in code. A fall of the value leaves a pale
// trail that waits a moment and then drains down to the fill, so a big hit reads at a glance.
// It follows game time, so hit-stop holds the trail too.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/ui/control.h"

namespace tarvik {

class HudHealthBar : public Control {
    TARVIK_CLASS(HudHealthBar, Control)

public:
    HudHealthBar();
    static void bind(ClassBuilder<HudHealthBar>& b);

    Color fill_color{0.95f, 0.22f, 0.15f};
    Color trail_color{1.0f, 0.92f, 0.6f};
    Color back_color{0.08f, 0.08f, 0.1f, 0.85f};
    Color frame_color{0.93f, 0.93f, 0.88f};
    Color low_color{1.0f, 0.55f, 0.1f};
    double low_ratio = 0.25;
    double trail_delay = 0.35;
    /// Share of the bar's width drained per second.
    double trail_speed = 0.8;

    /// Full when `current` is negative; the trail jumps with the fill.
    void setup(int maximum, int current = -1);
    /// A positive `maximum` replaces the maximum.
    void set_value(int current, int maximum = -1);
    double ratio() const;
    int value() const { return _value; }
    int max_value() const { return _max_value; }
    double shown_ratio() const { return _shown; }
    double trail_ratio() const { return _trail; }

protected:
    void _ready() override;
    void _process(double delta) override;
    void _draw_control(Canvas& canvas) override;

private:
    static constexpr double BLINK_PERIOD = 0.3;

    int _max_value = 1;
    int _value = 1;
    double _shown = 1.0;
    double _trail = 1.0;
    double _trail_wait = 0.0;
    double _blink = 0.0;
};

}  // namespace tarvik
