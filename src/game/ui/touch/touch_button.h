// TouchButton: one round on-screen button that holds an input action while pressed, so the game
// cannot tell it from a key. It takes no pointer input itself: the touch layer routes fingers.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/signal/signal.h"
#include "engine/ui/control.h"

namespace tarvik {

class TouchButton : public Control {
    TARVIK_CLASS(TouchButton, Control)

public:
    TouchButton();
    static void bind(ClassBuilder<TouchButton>& b);

    std::string action = "fire";
    /// Drawn when there is no icon; never translated.
    std::string label = "FIRE";
    float radius = 22.0f;
    Color color{1.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> icon;
    Color fill_color{0.1f, 0.09f, 0.07f, 1.0f};
    /// A latching button: each press flips it.
    bool toggle_mode = false;

    Signal<bool> pressed_changed;

    bool is_pressed() const { return _pressed; }
    void press();
    /// Nothing in toggle mode.
    void release();
    void force_release();
    bool hit_test(Vector2 point, float slack = 1.2f);
    void set_center(Vector2 center);
    Vector2 center_global();

protected:
    void _draw_control(Canvas& canvas) override;

private:
    void _set_pressed(bool pressed);

    bool _pressed = false;
};

}  // namespace tarvik
