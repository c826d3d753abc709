// InputBinding: one way to press an action: a physical key (optionally with modifiers), a
// gamepad button, or a gamepad axis pushed in one direction. Made through the named
// constructors: InputBinding::key(Key::SPACE), InputBinding::axis(GamepadAxis::LEFT_X, -1).
#pragma once

#include <cstdint>

#include "engine/input/input_codes.h"

namespace tarvik {

struct InputBinding {
    enum class Kind : uint8_t { KEY, GAMEPAD_BUTTON, GAMEPAD_AXIS };

    /// Gamepad bindings with this device match every gamepad.
    static constexpr int ANY_DEVICE = -1;

    Kind kind = Kind::KEY;
    Key physical_key = Key::UNKNOWN;
    /// KeyModifier flags that must be held; with `exact_modifiers` no others may be (so Tab and
    /// Shift+Tab can mean different actions).
    uint8_t modifiers = MODIFIER_NONE;
    bool exact_modifiers = false;
    GamepadButton button = GamepadButton::SOUTH;
    GamepadAxis axis = GamepadAxis::LEFT_X;
    int8_t axis_direction = 1;  ///< -1 or +1: which half of the axis presses the action
    int device = ANY_DEVICE;

    static InputBinding key(Key physical, uint8_t required_modifiers = MODIFIER_NONE,
                            bool exact = false) {
        InputBinding b;
        b.kind = Kind::KEY;
        b.physical_key = physical;
        b.modifiers = required_modifiers;
        b.exact_modifiers = exact;
        return b;
    }
    static InputBinding gamepad_button(GamepadButton pad_button, int pad_device = ANY_DEVICE) {
        InputBinding b;
        b.kind = Kind::GAMEPAD_BUTTON;
        b.button = pad_button;
        b.device = pad_device;
        return b;
    }
    static InputBinding gamepad_axis(GamepadAxis pad_axis, int direction,
                                     int pad_device = ANY_DEVICE) {
        InputBinding b;
        b.kind = Kind::GAMEPAD_AXIS;
        b.axis = pad_axis;
        b.axis_direction = static_cast<int8_t>(direction < 0 ? -1 : 1);
        b.device = pad_device;
        return b;
    }

    bool matches_modifiers(uint8_t held) const {
        return exact_modifiers ? held == modifiers : (held & modifiers) == modifiers;
    }
    bool matches_device(int event_device) const {
        return device == ANY_DEVICE || device == event_device;
    }
    bool operator==(const InputBinding&) const = default;
};

}  // namespace tarvik
