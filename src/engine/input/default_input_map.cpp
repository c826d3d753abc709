/*
 * Fills an Input from a fixed table: install adds each action that is not there yet and then
 * attaches its bindings. A name already present is skipped whole, so install can run after a
 * custom map has been set up, or run twice, without changing it. Some keys and buttons serve
 * several actions, and one press then drives them all.
 */
#include "engine/input/default_input_map.h"

#include <initializer_list>

#include "engine/input/input.h"

namespace tarvik {

namespace {

using B = InputBinding;

// `bindings` refers to an array that lives as long as the table in install. Copying an entry does
// not copy that array, so a copy must not outlive the table.
struct DefaultAction {
    const char* name;
    float dead_zone;
    std::initializer_list<InputBinding> bindings;
};

constexpr float BUTTON_DEAD_ZONE = Input::DEFAULT_DEAD_ZONE;
// With 0.25, a stick at -0.2 on LEFT_X leaves move_left released, and -0.6 presses it.
constexpr float MOVE = DefaultInputMap::MOVE_DEAD_ZONE;

}  // namespace

void DefaultInputMap::install(Input& input) {
    using K = Key;
    using P = GamepadButton;
    using A = GamepadAxis;
    // The second argument of gamepad_axis is the side that counts: -1 on LEFT_X presses move_left
    // when the axis goes negative. Overlaps to keep in mind when editing: Space is both jump and
    // ui_accept, and Escape is pause, ui_cancel and ui_back.
    const DefaultAction table[] = {
        {"move_left",
         MOVE,
         {B::key(K::LEFT), B::key(K::A), B::gamepad_button(P::DPAD_LEFT),
          B::gamepad_axis(A::LEFT_X, -1)}},
        {"move_right",
         MOVE,
         {B::key(K::RIGHT), B::key(K::D), B::gamepad_button(P::DPAD_RIGHT),
          B::gamepad_axis(A::LEFT_X, 1)}},
        {"move_up",
         MOVE,
         {B::key(K::UP), B::key(K::W), B::gamepad_button(P::DPAD_UP),
          B::gamepad_axis(A::LEFT_Y, -1)}},
        {"move_down",
         MOVE,
         {B::key(K::DOWN), B::key(K::S), B::gamepad_button(P::DPAD_DOWN),
          B::gamepad_axis(A::LEFT_Y, 1)}},
        {"jump",
         BUTTON_DEAD_ZONE,
         {B::key(K::SPACE), B::key(K::Z), B::key(K::K), B::gamepad_button(P::SOUTH)}},
        {"fire",
         BUTTON_DEAD_ZONE,
         {B::key(K::X), B::key(K::J), B::gamepad_button(P::WEST),
          B::gamepad_axis(A::TRIGGER_RIGHT, 1)}},
        {"grenade",
         BUTTON_DEAD_ZONE,
         {B::key(K::C), B::key(K::L), B::gamepad_button(P::NORTH),
          B::gamepad_axis(A::TRIGGER_LEFT, 1)}},
        {"vehicle_exit",
         BUTTON_DEAD_ZONE,
         {B::key(K::V), B::key(K::E), B::gamepad_button(P::EAST)}},
        {"pause", BUTTON_DEAD_ZONE, {B::key(K::ESCAPE), B::key(K::P), B::gamepad_button(P::START)}},
        {"ui_accept",
         BUTTON_DEAD_ZONE,
         {B::key(K::ENTER), B::key(K::KP_ENTER), B::key(K::SPACE), B::gamepad_button(P::SOUTH)}},
        {"ui_cancel", BUTTON_DEAD_ZONE, {B::key(K::ESCAPE), B::gamepad_button(P::EAST)}},
        {"ui_back",
         BUTTON_DEAD_ZONE,
         {B::key(K::ESCAPE), B::key(K::BACKSPACE), B::gamepad_button(P::EAST),
          B::gamepad_button(P::BACK)}},
        {"ui_up",
         BUTTON_DEAD_ZONE,
         {B::key(K::UP), B::gamepad_button(P::DPAD_UP), B::gamepad_axis(A::LEFT_Y, -1)}},
        {"ui_down",
         BUTTON_DEAD_ZONE,
         {B::key(K::DOWN), B::gamepad_button(P::DPAD_DOWN), B::gamepad_axis(A::LEFT_Y, 1)}},
        {"ui_left",
         BUTTON_DEAD_ZONE,
         {B::key(K::LEFT), B::gamepad_button(P::DPAD_LEFT), B::gamepad_axis(A::LEFT_X, -1)}},
        {"ui_right",
         BUTTON_DEAD_ZONE,
         {B::key(K::RIGHT), B::gamepad_button(P::DPAD_RIGHT), B::gamepad_axis(A::LEFT_X, 1)}},
        // Tab and Shift+Tab must not both move the focus, so both ask for exact modifiers.
        {"ui_focus_next", BUTTON_DEAD_ZONE, {B::key(K::TAB, MODIFIER_NONE, true)}},
        {"ui_focus_prev", BUTTON_DEAD_ZONE, {B::key(K::TAB, MODIFIER_SHIFT, true)}},
        {"debug_toggle_touch", BUTTON_DEAD_ZONE, {B::key(K::F2)}},
    };
    for (const DefaultAction& entry : table) {
        // False means the name is taken, even if its bindings were all removed, so an action left
        // unbound on purpose stays unbound.
        if (!input.add_action(entry.name, entry.dead_zone)) continue;
        for (const InputBinding& binding : entry.bindings) {
            input.action_add_binding(entry.name, binding);
        }
    }
}

}  // namespace tarvik
