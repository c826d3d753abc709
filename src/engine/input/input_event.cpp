/*
 * Answers queries about an InputEvent from whichever payload its variant holds: the state queries
 * probe with as<T>(), the position accessors dispatch through std::visit. A payload lacking the
 * property gives false, a default Vector2 or no change.
 */
#include "engine/input/input_event.h"

namespace tarvik {

namespace {

// Merges several lambdas into one visitor; on an equally good match a lambda naming its type beats
// the generic auto one.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

bool InputEvent::is_pressed() const {
    if (const auto* key = as<KeyEvent>()) return key->pressed;
    if (const auto* button = as<MouseButtonEvent>()) return button->pressed;
    if (const auto* touch = as<TouchEvent>()) return touch->pressed;
    if (const auto* pad = as<GamepadButtonEvent>()) return pad->pressed;
    return false;
}

// Not the negation of is_pressed(): motion, drag, axis and text events return false from both.
bool InputEvent::is_released() const {
    if (const auto* key = as<KeyEvent>()) return !key->pressed;
    if (const auto* button = as<MouseButtonEvent>()) return !button->pressed;
    if (const auto* touch = as<TouchEvent>()) return !touch->pressed;
    if (const auto* pad = as<GamepadButtonEvent>()) return !pad->pressed;
    return false;
}

// A repeat whose pressed flag is set also satisfies is_pressed(), so finding the first press takes
// both checks.
bool InputEvent::is_echo() const {
    const auto* key = as<KeyEvent>();
    return key && key->echo;
}

bool InputEvent::has_position() const {
    return is<MouseButtonEvent>() || is<MouseMotionEvent>() || is<TouchEvent>() || is<DragEvent>();
}

Vector2 InputEvent::position() const {
    return std::visit(Overloaded{[](const MouseButtonEvent& e) { return e.position; },
                                 [](const MouseMotionEvent& e) { return e.position; },
                                 [](const TouchEvent& e) { return e.position; },
                                 [](const DragEvent& e) { return e.position; },
                                 [](const auto&) { return Vector2{}; }},
                      _payload);
}

// Handlers take references so the stored payload changes, not a copy; the empty generic one covers
// the remaining kinds, which std::visit requires.
void InputEvent::set_position(Vector2 position) {
    std::visit(Overloaded{[&](MouseButtonEvent& e) { e.position = position; },
                          [&](MouseMotionEvent& e) { e.position = position; },
                          [&](TouchEvent& e) { e.position = position; },
                          [&](DragEvent& e) { e.position = position; }, [](auto&) {}},
               _payload);
}

}  // namespace tarvik
