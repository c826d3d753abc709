// TouchJoystick: the floating stick of the touch layer, drawn where its finger lands. It turns
// its deflection into one of eight directions and holds the matching move actions, the same
// ones the arrow keys hold.
#pragma once

#include <array>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/ui/control.h"

namespace tarvik {

class TouchJoystick : public Control {
    TARVIK_CLASS(TouchJoystick, Control)

public:
    static constexpr const char* MOVE_ACTIONS[] = {"move_left", "move_right", "move_up",
                                                   "move_down"};

    TouchJoystick();
    static void bind(ClassBuilder<TouchJoystick>& b);

    /// The knob's travel.
    float base_radius = 30.0f;
    float knob_radius = 12.0f;
    /// Share of the travel below which the stick holds nothing.
    float dead_zone = 0.25f;
    Color color{1.0f, 1.0f, 1.0f};

    void start(Vector2 point);
    void drag(Vector2 point);
    void stop();
    bool is_active() const { return _active; }
    Vector2 deflection() const { return _deflection; }
    /// The direction of a deflection: each component -1, 0 or 1; zero inside the dead zone.
    static Vector2 direction_of(Vector2 deflection, float dead_zone);

protected:
    void _draw_control(Canvas& canvas) override;

private:
    void _apply_direction();

    bool _active = false;
    Vector2 _deflection;
    Vector2 _origin;
    std::array<bool, 4> _held{};
};

}  // namespace tarvik
