// The codes input events and bindings speak in: physical keys (USB HID keyboard usages, so a
// binding names a place on the keyboard whatever its layout), modifier flags, mouse buttons,
// and the buttons and axes of a standard gamepad (south, east, west, north face buttons).
#pragma once

#include <cstdint>

namespace tarvik {

/// A keyboard key by its USB HID usage on the keyboard page. Codes without a name here are still
/// valid keys (they arrive from the platform as they are).
// clang-format off
enum class Key : uint16_t {
    UNKNOWN = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    NUM_1 = 30, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9, NUM_0,
    ENTER = 40, ESCAPE = 41, BACKSPACE = 42, TAB = 43, SPACE = 44,
    MINUS = 45, EQUALS = 46, LEFT_BRACKET = 47, RIGHT_BRACKET = 48, BACKSLASH = 49,
    SEMICOLON = 51, APOSTROPHE = 52, GRAVE = 53, COMMA = 54, PERIOD = 55, SLASH = 56,
    CAPS_LOCK = 57,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PRINT_SCREEN = 70, SCROLL_LOCK = 71, PAUSE = 72,
    INSERT = 73, HOME = 74, PAGE_UP = 75, DELETE = 76, END = 77, PAGE_DOWN = 78,
    RIGHT = 79, LEFT = 80, DOWN = 81, UP = 82,
    NUM_LOCK = 83, KP_DIVIDE = 84, KP_MULTIPLY = 85, KP_MINUS = 86, KP_PLUS = 87, KP_ENTER = 88,
    KP_1 = 89, KP_2, KP_3, KP_4, KP_5, KP_6, KP_7, KP_8, KP_9, KP_0, KP_PERIOD = 99,
    MENU = 101,
    LEFT_CTRL = 224, LEFT_SHIFT = 225, LEFT_ALT = 226, LEFT_META = 227,
    RIGHT_CTRL = 228, RIGHT_SHIFT = 229, RIGHT_ALT = 230, RIGHT_META = 231,
};
// clang-format on

/// Modifier keys held with a key event, as bit flags.
enum KeyModifier : uint8_t {
    MODIFIER_NONE = 0,
    MODIFIER_SHIFT = 1,
    MODIFIER_CTRL = 2,
    MODIFIER_ALT = 4,
    MODIFIER_META = 8,
};

enum class MouseButton : uint8_t {
    NONE = 0,
    LEFT = 1,
    RIGHT = 2,
    MIDDLE = 3,
    /// The wheel arrives as a press and a release of one of these.
    WHEEL_UP = 4,
    WHEEL_DOWN = 5,
    WHEEL_LEFT = 6,
    WHEEL_RIGHT = 7,
    EXTRA_1 = 8,
    EXTRA_2 = 9,
};

/// Bit of a mouse button in MouseMotionEvent::button_mask.
constexpr uint32_t mouse_button_mask(MouseButton button) {
    return button == MouseButton::NONE ? 0u : 1u << (static_cast<uint32_t>(button) - 1);
}

enum class GamepadButton : uint8_t {
    SOUTH = 0,  ///< bottom face button
    EAST,       ///< right face button
    WEST,       ///< left face button
    NORTH,      ///< top face button
    BACK,
    GUIDE,
    START,
    LEFT_STICK,
    RIGHT_STICK,
    LEFT_SHOULDER,
    RIGHT_SHOULDER,
    DPAD_UP,
    DPAD_DOWN,
    DPAD_LEFT,
    DPAD_RIGHT,
    COUNT,
};

/// Sticks give -1..1 (y grows downward); triggers give 0..1.
enum class GamepadAxis : uint8_t {
    LEFT_X = 0,
    LEFT_Y,
    RIGHT_X,
    RIGHT_Y,
    TRIGGER_LEFT,
    TRIGGER_RIGHT,
    COUNT,
};

}  // namespace tarvik
