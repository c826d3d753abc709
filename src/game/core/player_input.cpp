/*
 * Answers control queries from one of two sources, chosen by whether the reader holds an Input
 * pointer. A live reader passes the query to the engine's actions; a frame reader tests the bits
 * and signed bytes of a packed integer. Sampling turns the live actions into such a frame through
 * encode, and decode_axis undoes the axis part. A frame reader needs advance once a step, because
 * its just-pressed answers compare the current frame with the previous one.
 */
#include "game/core/player_input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace tarvik {

namespace {

constexpr float AXIS_SCALE = 127.0f;
constexpr uint32_t BYTE_MASK = 0xFF;

// Resolved once: a live reader asks for these several times every step.
const InputActionId MOVE_LEFT = Input::action_id("move_left");
const InputActionId MOVE_RIGHT = Input::action_id("move_right");
const InputActionId MOVE_UP = Input::action_id("move_up");
const InputActionId MOVE_DOWN = Input::action_id("move_down");
const InputActionId JUMP_ACTION = Input::action_id("jump");
const InputActionId FIRE_ACTION = Input::action_id("fire");
const InputActionId GRENADE_ACTION = Input::action_id("grenade");
const InputActionId VEHICLE_EXIT_ACTION = Input::action_id("vehicle_exit");

uint32_t axis_byte(float axis) {
    // NaN would pass through std::clamp, and converting it to an integer is undefined, so a
    // non-finite axis counts as 0.
    const float clamped = std::clamp(std::isfinite(axis) ? axis : 0.0f, -1.0f, 1.0f);
    // std::round takes halves away from zero; two's complement keeps the sign in the byte.
    const auto steps = static_cast<int32_t>(std::round(clamped * AXIS_SCALE));
    // For example, -0.5 scales to -63.5, rounds to -64 and is masked to 0xC0. Without the mask the
    // sign bits would spill into the fields above.
    return static_cast<uint32_t>(steps) & BYTE_MASK;
}

}  // namespace

PlayerInput::PlayerInput(const Input* live, uint32_t frame)
    : _input(live), _frame(frame & FRAME_MASK), _previous(frame & FRAME_MASK) {}

std::shared_ptr<PlayerInput> PlayerInput::from_input_map(const Node& node) {
    const Input* input = Input::of(node);
    return input ? from_input_map(*input) : from_frame();
}

std::shared_ptr<PlayerInput> PlayerInput::from_input_map(const Input& input) {
    return std::make_shared<PlayerInput>(&input);
}

std::shared_ptr<PlayerInput> PlayerInput::from_frame(uint32_t frame) {
    return std::make_shared<PlayerInput>(nullptr, frame);
}

// For example, JUMP with axes 1 and -1 packs as 0x04, 0x7F and 0x81 from the low byte up, giving
// 0x817F04.
uint32_t PlayerInput::encode(uint32_t buttons, float axis_x, float axis_y) {
    return (buttons & BUTTONS_MASK) | (axis_byte(axis_x) << AXIS_X_SHIFT) |
           (axis_byte(axis_y) << AXIS_Y_SHIFT);
}

float PlayerInput::decode_axis(uint32_t frame, int shift) {
    const auto byte = static_cast<int32_t>((frame >> shift) & BYTE_MASK);
    // Restores the sign: byte 0xC0 is 192, becomes -64 and reads as about -0.504.
    const int32_t steps = byte > 127 ? byte - 256 : byte;
    // 0x80 never comes out of encode but may arrive from a peer; it would read below -1.
    return std::clamp(static_cast<float>(steps) / AXIS_SCALE, -1.0f, 1.0f);
}

uint32_t PlayerInput::sample_input_map(const Node& node) {
    const Input* input = Input::of(node);
    return input ? sample_input_map(*input) : 0;
}

uint32_t PlayerInput::sample_input_map(const Input& input) {
    struct Held {
        Bit bit;
        InputActionId action;
    };
    // These pairs must agree with the ones the button methods pass to _held and _just, or a
    // sampled frame would answer differently from the live reader.
    static const Held BUTTONS[] = {
        {UP, MOVE_UP},       {DOWN, MOVE_DOWN},         {JUMP, JUMP_ACTION},
        {FIRE, FIRE_ACTION}, {GRENADE, GRENADE_ACTION}, {VEHICLE_EXIT, VEHICLE_EXIT_ACTION},
    };
    uint32_t buttons = 0;
    for (const Held& held : BUTTONS) {
        if (input.is_action_pressed(held.action)) buttons |= held.bit;
    }
    return encode(buttons, input.get_axis(MOVE_LEFT, MOVE_RIGHT),
                  input.get_axis(MOVE_UP, MOVE_DOWN));
}

void PlayerInput::advance(uint32_t frame) {
    // The old frame has to be saved before it is overwritten. A second call in the same step with
    // the same frame would clear the just-pressed answers.
    _previous = _frame;
    _frame = frame & FRAME_MASK;
}

uint32_t PlayerInput::current_frame() const {
    return _input ? sample_input_map(*_input) : _frame;
}

// The live axis skips the rounding to 1/127 steps: 0.5 stays 0.5 here, but comes back from a frame
// as 64/127.
float PlayerInput::move_axis() const {
    if (_input) return _input->get_axis(MOVE_LEFT, MOVE_RIGHT);
    return decode_axis(_frame, AXIS_X_SHIFT);
}

float PlayerInput::aim_axis() const {
    if (_input) return _input->get_axis(MOVE_UP, MOVE_DOWN);
    return decode_axis(_frame, AXIS_Y_SHIFT);
}

bool PlayerInput::_held(Bit bit, InputActionId action) const {
    if (_input) return _input->is_action_pressed(action);
    return (_frame & bit) != 0;
}

bool PlayerInput::_just(Bit bit, InputActionId action) const {
    if (_input) return _input->is_action_just_pressed(action);
    // With previous 0 and current 4, jump counts as just pressed; advancing to 4 again makes it
    // merely held.
    return (_frame & bit) != 0 && (_previous & bit) == 0;
}

bool PlayerInput::up() const {
    return _held(UP, MOVE_UP);
}
bool PlayerInput::down() const {
    return _held(DOWN, MOVE_DOWN);
}
bool PlayerInput::jump() const {
    return _held(JUMP, JUMP_ACTION);
}
bool PlayerInput::fire() const {
    return _held(FIRE, FIRE_ACTION);
}
bool PlayerInput::grenade() const {
    return _held(GRENADE, GRENADE_ACTION);
}
bool PlayerInput::vehicle_exit() const {
    return _held(VEHICLE_EXIT, VEHICLE_EXIT_ACTION);
}
bool PlayerInput::jump_just() const {
    return _just(JUMP, JUMP_ACTION);
}
bool PlayerInput::fire_just() const {
    return _just(FIRE, FIRE_ACTION);
}
bool PlayerInput::grenade_just() const {
    return _just(GRENADE, GRENADE_ACTION);
}
bool PlayerInput::vehicle_exit_just() const {
    return _just(VEHICLE_EXIT, VEHICLE_EXIT_ACTION);
}

}  // namespace tarvik
