// TouchControls: the on-screen control layer of a playing level: a floating joystick on one side
// and four round buttons in the opposite bottom corner. It makes no input of its own: it presses
// and releases the same named actions as keys and pads, so the player reads one input either
// way. Each finger belongs to the control it first touched; without a touchscreen the left
// mouse button stands in for one finger.
#pragma once

#include <array>
#include <map>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/platform/platform.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/input_listener.h"
#include "engine/ui/ui_fwd.h"
#include "game/ui/touch/touch_button.h"
#include "game/ui/touch/touch_joystick.h"

namespace tarvik {

class TouchControls : public ScreenLayer, public InputListener {
    TARVIK_CLASS(TouchControls, ScreenLayer)

public:
    static constexpr int DRAW_ORDER = 50;
    static constexpr int MOUSE_INDEX = -100;
    static constexpr const char* BUTTON_NAMES[] = {"Fire", "Jump", "Grenade", "VehicleExit"};

    TouchControls();
    static void bind(ClassBuilder<TouchControls>& b);

    /// Shown on every device.
    bool force_visible = false;
    /// Share of the safe width, from the joystick's side, where a touch starts the stick.
    float joystick_zone_ratio = 0.45f;
    float edge_margin = 14.0f;
    /// Strip at the top where no joystick starts (the HUD's pause button lives there).
    float top_reserved_height = 30.0f;

    void release_all();
    TouchButton* button(const char* name) const;
    TouchJoystick* joystick() const;
    Control* root() const;

    void _input(InputEvent& event) override;

protected:
    void _ready() override;
    void _notification(int what) override;

private:
    bool _press(int index, Vector2 point);
    bool _drag(int index, Vector2 point);
    void _release(int index);
    void _apply_options();
    void _layout();
    Variant _option(const char* key) const;

    /// Finger index to its control: the joystick or one of the buttons.
    std::map<int, Ref<Control>> _owners;
    bool _swap_hands = false;
    float _size_scale = 1.0f;
    std::array<float, 4> _base_radius{};
    SafeAreaInsets _insets;
};

}  // namespace tarvik
