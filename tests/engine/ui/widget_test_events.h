// Small builders for the input events the widget tests send.
#pragma once

#include <string>

#include "engine/input/input_event.h"

namespace tarvik::ui_test {

// Puts k in both the physical and the logical field, so code matching on either one sees the same
// key. A release needs a second call with pressed false.
inline InputEvent key(Key k, bool pressed = true, bool echo = false) {
    KeyEvent e;
    e.physical = k;
    e.key = k;
    e.pressed = pressed;
    e.echo = echo;
    return e;
}

inline InputEvent text(std::string typed) {
    return TextEvent{std::move(typed)};
}

inline InputEvent mouse(Vector2 at, bool pressed, MouseButton button = MouseButton::LEFT) {
    MouseButtonEvent e;
    e.button = button;
    e.position = at;
    e.pressed = pressed;
    return e;
}

inline InputEvent touch(Vector2 at, bool pressed, int index = 0) {
    TouchEvent e;
    e.index = index;
    e.position = at;
    e.pressed = pressed;
    return e;
}

// The relative movement is taken as given, not worked out from earlier positions, so the caller
// keeps the two consistent.
inline InputEvent drag(Vector2 at, Vector2 relative, int index = 0) {
    DragEvent e;
    e.index = index;
    e.position = at;
    e.relative = relative;
    return e;
}

}  // namespace tarvik::ui_test
