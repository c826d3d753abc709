// InputEvent: one thing the player did (a key, a mouse button or motion, a finger, a gamepad
// button or stick, typed text), in the platform-neutral form that the action map, the UI and
// the game read. Positions are in logical view pixels. Whoever consumes an event marks it
// handled so that the later stages of input routing leave it alone.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/math_types.h"
#include "engine/input/input_codes.h"

namespace tarvik {

struct KeyEvent {
    Key physical = Key::UNKNOWN;        ///< where the key is on the keyboard
    Key key = Key::UNKNOWN;             ///< which key the user's layout calls it
    uint8_t modifiers = MODIFIER_NONE;  ///< KeyModifier flags held at the time
    bool pressed = false;
    bool echo = false;  ///< a repeat generated while the key is held down
};

struct MouseButtonEvent {
    MouseButton button = MouseButton::NONE;
    Vector2 position;
    bool pressed = false;
    bool double_click = false;
    float factor = 1.0f;  ///< how far the wheel turned, for the wheel buttons
};

struct MouseMotionEvent {
    Vector2 position;
    Vector2 relative;
    uint32_t button_mask = 0;  ///< mouse_button_mask() bits of the buttons held
};

/// A finger touching or leaving the screen.
struct TouchEvent {
    int index = 0;  ///< the finger: 0 for the first one down, then the lowest free number
    Vector2 position;
    bool pressed = false;
};

/// A finger moving on the screen.
struct DragEvent {
    int index = 0;
    Vector2 position;
    Vector2 relative;
};

struct GamepadButtonEvent {
    int device = 0;
    GamepadButton button = GamepadButton::SOUTH;
    bool pressed = false;
};

struct GamepadAxisEvent {
    int device = 0;
    GamepadAxis axis = GamepadAxis::LEFT_X;
    float value = 0.0f;  ///< -1..1 for sticks, 0..1 for triggers
};

/// Text typed while text input is on (UTF-8; one character or an input method's result).
struct TextEvent {
    std::string text;
};

class InputEvent {
public:
    using Payload = std::variant<KeyEvent, MouseButtonEvent, MouseMotionEvent, TouchEvent,
                                 DragEvent, GamepadButtonEvent, GamepadAxisEvent, TextEvent>;

    InputEvent() = default;
    /// From any of the payloads above, so `input.push_event(KeyEvent{...})` reads naturally.
    template <class T>
    requires(!std::same_as<std::decay_t<T>, InputEvent> && std::constructible_from<Payload, T>)
        InputEvent(T payload)
        : _payload(std::move(payload)) {}  // NOLINT: implicit on purpose

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(_payload);
    }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&_payload);
    }
    template <class T>
    T* as() {
        return std::get_if<T>(&_payload);
    }
    const Payload& payload() const { return _payload; }

    bool is_handled() const { return _handled; }
    void set_handled(bool handled = true) { _handled = handled; }

    /// A key, mouse button, finger or gamepad button going down (stick motion never is).
    bool is_pressed() const;
    /// A key or button going up, a finger leaving.
    bool is_released() const;
    /// A held key's repeat.
    bool is_echo() const;

    /// Mouse and finger events have a position in view pixels; the UI moves it into a
    /// control's own coordinates.
    bool has_position() const;
    Vector2 position() const;
    void set_position(Vector2 position);

private:
    Payload _payload;
    bool _handled = false;
};

}  // namespace tarvik
