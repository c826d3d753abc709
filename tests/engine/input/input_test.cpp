/*
 * Drives an input object by hand, without a scene graph, and checks the action states that come
 * out. Events go in at once through parse_event, or through push_event and a later flush. Pressed
 * state and strength change as an event is applied, while the just-pressed and just-released
 * answers change when begin_physics_step or begin_frame is called. Synthetic presses, combined
 * axes and action ids are checked against the same states. Tests that need the game's actions
 * install the default map first, and those that need exact dead zones add actions of their own.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/default_input_map.h"

namespace tarvik {
namespace {

// Fills both key fields with the same value, so these tests do not tell apart which of the two a
// binding is matched against. An echo is the repeat of a key that is held down.
KeyEvent key(Key physical, bool pressed, uint8_t modifiers = MODIFIER_NONE, bool echo = false) {
    KeyEvent e;
    e.physical = physical;
    e.key = physical;
    e.pressed = pressed;
    e.modifiers = modifiers;
    e.echo = echo;
    return e;
}

GamepadButtonEvent pad(GamepadButton button, bool pressed, int device = 0) {
    return {device, button, pressed};
}

GamepadAxisEvent stick(GamepadAxis axis, float value, int device = 0) {
    return {device, axis, value};
}

// One line of a script: feed an event, begin a physics step or a frame, or check an action.
struct Op {
    // The kind decides which other fields count: the event for EVENT, the action name and the
    // three flags for EXPECT, and none for the other two.
    enum Kind { EVENT, PHYSICS, FRAME, EXPECT } kind;
    InputEvent event{};
    const char* action = "";
    bool pressed = false;
    bool just_pressed = false;
    bool just_released = false;
};

Op feed(InputEvent e) {
    return {Op::EVENT, std::move(e)};
}
Op physics() {
    return {Op::PHYSICS};
}
Op frame() {
    return {Op::FRAME};
}
// The flags stand in the order pressed, just pressed, just released. More than one can be true: a
// tap that ended before the step reads as false, true, true.
Op expect(const char* action, bool pressed, bool just_pressed, bool just_released) {
    return {Op::EXPECT, {}, action, pressed, just_pressed, just_released};
}

struct Case {
    const char* name;
    std::vector<Op> script;
};

// A step or frame reports what changed since the one before it, and the answer holds until the
// next begins. Traced for a release: press, step, release gives pressed false at once but just
// pressed still true; the next step turns that into just released, and the one after clears it.
// Steps and frames keep separate counts, so a frame that runs without a step shows the press, and
// the next step shows it again.
TEST(Input, EventsDriveActionStatesAcrossPhysicsStepsAndFrames) {
    // The scripts need a hold to belong to the key that made it, not to a plain flag on the
    // action. That is why Space can go up while Z still holds jump, and why a Tab press made with
    // Shift ends on a Tab release without Shift: matching the release by its modifiers would leave
    // ui_focus_prev held.
    const Case cases[] = {
        {"a key press is just pressed in the next step only",
         {feed(key(Key::SPACE, true)), expect("jump", true, false, false), physics(),
          expect("jump", true, true, false), physics(), expect("jump", true, false, false)}},
        {"a release is just released in the next step",
         {feed(key(Key::SPACE, true)), physics(), feed(key(Key::SPACE, false)),
          expect("jump", false, true, false), physics(), expect("jump", false, false, true),
          physics(), expect("jump", false, false, false)}},
        {"a tap between two steps still counts in the next one",
         {physics(), feed(key(Key::SPACE, true)), feed(key(Key::SPACE, false)), physics(),
          expect("jump", false, true, true), physics(), expect("jump", false, false, false)}},
        {"a held key's repeats change nothing",
         {feed(key(Key::SPACE, true)), physics(), physics(),
          feed(key(Key::SPACE, true, MODIFIER_NONE, true)), physics(),
          expect("jump", true, false, false)}},
        {"the frame sees the press in its own step of time",
         {feed(key(Key::SPACE, true)), physics(), expect("jump", true, true, false), frame(),
          expect("jump", true, true, false), physics(), expect("jump", true, false, false), frame(),
          expect("jump", true, false, false)}},
        {"a frame without a physics step leaves the press for the next step",
         {feed(key(Key::SPACE, true)), frame(), expect("jump", true, true, false), frame(),
          expect("jump", true, false, false), physics(), expect("jump", true, true, false)}},
        {"two keys of one action: releasing one keeps it held",
         {feed(key(Key::SPACE, true)), feed(key(Key::Z, true)), physics(),
          feed(key(Key::SPACE, false)), physics(), expect("jump", true, false, false),
          feed(key(Key::Z, false)), physics(), expect("jump", false, false, true)}},
        {"a gamepad button presses and releases",
         {feed(pad(GamepadButton::SOUTH, true, 1)), physics(), expect("jump", true, true, false),
          feed(pad(GamepadButton::SOUTH, false, 1)), physics(),
          expect("jump", false, false, true)}},
        {"a stick past the dead zone presses the action of its direction only",
         {feed(stick(GamepadAxis::LEFT_X, -0.8f)), physics(),
          expect("move_left", true, true, false), expect("move_right", false, false, false),
          feed(stick(GamepadAxis::LEFT_X, 0.9f)), physics(),
          expect("move_left", false, false, true), expect("move_right", true, true, false),
          feed(stick(GamepadAxis::LEFT_X, 0.1f)), physics(),
          expect("move_right", false, false, true)}},
        {"a stick moving inside the pressed half is no new press",
         {feed(stick(GamepadAxis::LEFT_Y, 0.5f)), physics(), feed(stick(GamepadAxis::LEFT_Y, 1.0f)),
          physics(), expect("move_down", true, false, false)}},
        {"Tab and Shift+Tab are different actions",
         {feed(key(Key::TAB, true, MODIFIER_SHIFT)), physics(),
          expect("ui_focus_prev", true, true, false), expect("ui_focus_next", false, false, false),
          feed(key(Key::TAB, false)), physics(), expect("ui_focus_prev", false, false, true),
          feed(key(Key::TAB, true)), physics(), expect("ui_focus_next", true, true, false),
          expect("ui_focus_prev", false, false, false)}},
        {"a key released after its modifier was let go still releases",
         {feed(key(Key::TAB, true, MODIFIER_SHIFT)), feed(key(Key::TAB, false, MODIFIER_NONE)),
          physics(), physics(), expect("ui_focus_prev", false, false, false)}},
        {"a key held with a modifier still presses an action bound without one",
         {feed(key(Key::D, true, MODIFIER_CTRL)), physics(),
          expect("move_right", true, true, false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input input;
        DefaultInputMap::install(input);
        for (const Op& op : c.script) {
            switch (op.kind) {
                case Op::EVENT: {
                    InputEvent e = op.event;
                    input.parse_event(e);
                    break;
                }
                case Op::PHYSICS:
                    input.begin_physics_step();
                    break;
                case Op::FRAME:
                    input.begin_frame();
                    break;
                case Op::EXPECT:
                    EXPECT_EQ(input.is_action_pressed(op.action), op.pressed) << op.action;
                    EXPECT_EQ(input.is_action_just_pressed(op.action), op.just_pressed)
                        << op.action;
                    EXPECT_EQ(input.is_action_just_released(op.action), op.just_released)
                        << op.action;
                    break;
            }
        }
    }
}

// Strength is the part of the travel beyond the dead zone, scaled back to 0..1: with a dead zone
// of 0.25, a value of 0.625 gives (0.625 - 0.25) / 0.75 = 0.5. Raw strength keeps the 0.625 as it
// is, yet reads 0 while the action is not pressed. A value equal to the dead zone is no press; it
// has to be exceeded. Values out of range, such as 5.0, are cut to 1 in both.
TEST(Input, DeadZoneAndStrengthOfAxes) {
    struct AxisCase {
        float dead_zone;
        float value;
        bool pressed;
        float strength;
        float raw_strength;
    };
    const AxisCase cases[] = {
        {0.25f, 0.24f, false, 0.0f, 0.0f},   {0.25f, 0.25f, false, 0.0f, 0.0f},
        {0.25f, 0.625f, true, 0.5f, 0.625f}, {0.25f, 1.0f, true, 1.0f, 1.0f},
        {0.0f, 0.3f, true, 0.3f, 0.3f},      {0.5f, -0.9f, false, 0.0f, 0.0f},
        {0.5f, 5.0f, true, 1.0f, 1.0f},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dead zone " << c.dead_zone << ", value " << c.value);
        Input input;
        input.add_action("right", c.dead_zone);
        // The sign picks the half of the axis: with 1, the case that feeds -0.9 must leave the
        // action untouched, even though it is far past the dead zone of 0.5.
        input.action_add_binding("right", InputBinding::gamepad_axis(GamepadAxis::LEFT_X, 1));
        InputEvent e = stick(GamepadAxis::LEFT_X, c.value);
        input.parse_event(e);
        EXPECT_EQ(input.is_action_pressed("right"), c.pressed);
        EXPECT_NEAR(input.get_action_strength("right"), c.strength, 1e-5);
        EXPECT_NEAR(input.get_action_raw_strength("right"), c.raw_strength, 1e-5);
    }
}

TEST(Input, StrongestHoldGivesTheStrength) {
    Input input;
    DefaultInputMap::install(input);
    InputEvent half = stick(GamepadAxis::LEFT_X, 0.625f);  // 0.5 past the move dead zone
    input.parse_event(half);
    EXPECT_NEAR(input.get_axis("move_left", "move_right"), 0.5f, 1e-5);
    InputEvent right_key = key(Key::RIGHT, true);
    input.parse_event(right_key);
    EXPECT_FLOAT_EQ(input.get_axis("move_left", "move_right"), 1.0f);
    InputEvent release = key(Key::RIGHT, false);
    input.parse_event(release);
    // The stick sent no new event, so its 0.5 must have been remembered beneath the key's full
    // strength.
    EXPECT_NEAR(input.get_axis("move_left", "move_right"), 0.5f, 1e-5);
}

// A synthetic press is one more hold beside the keys and pads, and the action is released when the
// last hold goes.
TEST(Input, SyntheticPressesActLikeAnotherInput) {
    Input input;
    DefaultInputMap::install(input);
    input.action_press("fire", 0.7f);
    EXPECT_TRUE(input.is_action_pressed("fire"));
    EXPECT_FLOAT_EQ(input.get_action_strength("fire"), 0.7f);
    input.begin_physics_step();
    EXPECT_TRUE(input.is_action_just_pressed("fire"));

    // A key joining and the synthetic press leaving: the key keeps the action down.
    InputEvent down = key(Key::X, true);
    input.parse_event(down);
    // The key has to go down before the synthetic press is let go. In the other order the action
    // would be free in between, and this would no longer test a handover.
    input.action_release("fire");
    input.begin_physics_step();
    EXPECT_TRUE(input.is_action_pressed("fire"));
    EXPECT_FALSE(input.is_action_just_released("fire"));
    EXPECT_FLOAT_EQ(input.get_action_strength("fire"), 1.0f);

    InputEvent up = key(Key::X, false);
    input.parse_event(up);
    input.begin_physics_step();
    EXPECT_TRUE(input.is_action_just_released("fire"));

    // Strength is clamped to 0..1; a press during a step shows in the next one.
    input.action_press("grenade", 3.0f);
    EXPECT_FLOAT_EQ(input.get_action_strength("grenade"), 1.0f);
    EXPECT_FALSE(input.is_action_just_pressed("grenade"));
    input.begin_physics_step();
    EXPECT_TRUE(input.is_action_just_pressed("grenade"));
}

// The dead zone is measured on the length of the combined vector, so the direction survives. (0.2,
// 0.2) has length 0.28, below 0.5, and gives zero; (0.6, 0.8) has length 1 and comes back
// unchanged. Cutting the axes one by one would turn that last vector into (0.2, 0.6) and bend its
// direction.
TEST(Input, GetVectorHasARoundDeadZone) {
    struct VectorCase {
        float x;
        float y;
        Vector2 expected;
    };
    const VectorCase cases[] = {
        {0.2f, 0.2f, {0.0f, 0.0f}},  // inside 0.5 once the axes are combined
        {1.0f, 0.0f, {1.0f, 0.0f}},
        {0.0f, -0.75f, {0.0f, -0.5f}},  // (0.75 - 0.5) / 0.5
        {0.6f, 0.8f, {0.6f, 0.8f}},     // length 1 stays 1
    };
    for (const VectorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Input input;
        // Zero here leaves the whole dead zone to get_vector; one on the actions would reshape the
        // axes before they are combined.
        for (const char* name : {"l", "r", "u", "d"}) input.add_action(name, 0.0f);
        input.action_add_binding("l", InputBinding::gamepad_axis(GamepadAxis::LEFT_X, -1));
        input.action_add_binding("r", InputBinding::gamepad_axis(GamepadAxis::LEFT_X, 1));
        input.action_add_binding("u", InputBinding::gamepad_axis(GamepadAxis::LEFT_Y, -1));
        input.action_add_binding("d", InputBinding::gamepad_axis(GamepadAxis::LEFT_Y, 1));
        InputEvent x = stick(GamepadAxis::LEFT_X, c.x);
        InputEvent y = stick(GamepadAxis::LEFT_Y, c.y);
        input.parse_event(x);
        input.parse_event(y);
        const Vector2 v = input.get_vector("l", "r", "u", "d", 0.5f);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4);
    }
}

// The handler records the action state it finds along with the event. The queue holds a press and
// a release, so "down held" proves that events are applied and handed over one at a time: had both
// been applied first, the handler would have read free on the first call.
TEST(Input, FlushAppliesEventsInOrderBeforeTheHandlerSeesThem) {
    Input input;
    DefaultInputMap::install(input);
    std::vector<std::string> seen;
    input.set_event_handler([&](InputEvent& e) {
        if (e.is<KeyEvent>()) {
            seen.push_back(std::string(e.is_pressed() ? "down" : "up") +
                           (input.is_action_pressed("jump") ? " held" : " free"));
        }
        if (e.is<TextEvent>()) seen.push_back("text " + e.as<TextEvent>()->text);
    });
    input.push_event(key(Key::SPACE, true));
    input.push_event(TextEvent{"é"});
    input.push_event(key(Key::SPACE, false));
    EXPECT_FALSE(input.is_action_pressed("jump"));  // nothing applies before the flush
    input.flush_events();
    EXPECT_EQ(seen, (std::vector<std::string>{"down held", "text é", "up free"}));
    EXPECT_EQ(input.queued_event_count(), 0u);
}

// Pushes 50 more events than the queue takes. The surplus is refused, with false as the answer and
// a line in the log, and a flush makes room again.
TEST(Input, QueueIsBoundedBetweenFlushes) {
    Input input;
    LogCapture log;
    size_t accepted = 0;
    for (size_t i = 0; i < Input::MAX_QUEUED_EVENTS + 50; ++i) {
        accepted += input.push_event(MouseMotionEvent{}) ? 1 : 0;
    }
    EXPECT_EQ(accepted, Input::MAX_QUEUED_EVENTS);
    EXPECT_TRUE(log.contains("Input: more than"));
    input.flush_events();
    EXPECT_TRUE(input.push_event(MouseMotionEvent{}));
}

TEST(Input, EventsAreMatchedAgainstActions) {
    Input input;
    DefaultInputMap::install(input);
    const InputEvent enter = key(Key::ENTER, true);
    const InputEvent enter_repeat = key(Key::ENTER, true, MODIFIER_NONE, true);
    const InputEvent enter_up = key(Key::ENTER, false);
    const InputEvent stick_down = stick(GamepadAxis::LEFT_Y, 0.9f);
    const InputEvent stick_rest = stick(GamepadAxis::LEFT_Y, 0.1f);
    EXPECT_TRUE(input.is_action_pressed_event(enter, "ui_accept"));
    EXPECT_FALSE(input.is_action_pressed_event(enter, "ui_cancel"));
    EXPECT_FALSE(input.is_action_pressed_event(enter_repeat, "ui_accept"));
    EXPECT_TRUE(input.is_action_pressed_event(enter_repeat, "ui_accept", true));
    EXPECT_TRUE(input.is_action_released_event(enter_up, "ui_accept"));
    EXPECT_TRUE(input.is_action_event(enter_up, "ui_accept"));
    EXPECT_TRUE(input.is_action_pressed_event(stick_down, "ui_down"));
    EXPECT_FALSE(input.is_action_pressed_event(stick_down, "ui_up"));
    // An axis event inside the dead zone counts as a release of the action, even though no press
    // was fed before it.
    EXPECT_TRUE(input.is_action_released_event(stick_rest, "ui_down"));
    EXPECT_FALSE(input.is_action_event(InputEvent(MouseMotionEvent{}), "ui_down"));
}

// Four calls name the unknown action and one log line is expected, so a query repeated in a loop
// does not flood the log. Pressing the action does not create it either.
TEST(Input, UnknownActionsReadAsReleasedAndWarnOnce) {
    Input input;
    LogCapture log;
    EXPECT_FALSE(input.is_action_pressed("nope"));
    EXPECT_FALSE(input.is_action_just_pressed("nope"));
    input.action_press("nope");
    EXPECT_FALSE(input.is_action_pressed("nope"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Input: no action named nope"));
}

// Ids are resolved once, possibly before the action exists; they must never reach a record
// that was erased, and must answer on every Input exactly as the name does.
TEST(Input, ActionIdsAnswerLikeNamesThroughEraseReAddAndOnEveryInput) {
    const InputActionId late = Input::action_id("late_action");
    EXPECT_EQ(Input::action_id("late_action"), late);
    EXPECT_FALSE(Input::action_id("").is_valid());
    EXPECT_NE(Input::action_id("other_action"), late);

    Input input;
    {
        LogCapture log;
        EXPECT_FALSE(input.is_action_pressed(late));
        EXPECT_FALSE(input.is_action_pressed("late_action"));
        EXPECT_EQ(log.lines().size(), 1u) << "an unknown action warns once, by id or name";
        EXPECT_TRUE(log.contains("Input: no action named late_action"));
    }
    input.add_action("late_action");
    input.action_press("late_action", 0.6f);
    EXPECT_TRUE(input.is_action_pressed(late));
    EXPECT_FLOAT_EQ(input.get_action_strength(late), 0.6f);
    EXPECT_FLOAT_EQ(input.get_action_raw_strength(late), 0.6f);
    EXPECT_FLOAT_EQ(input.get_axis(Input::action_id("other_action"), late), 0.6f);
    input.begin_physics_step();
    EXPECT_TRUE(input.is_action_just_pressed(late));
    input.action_release("late_action");
    input.begin_physics_step();
    EXPECT_TRUE(input.is_action_just_released(late));

    LogCapture quiet;
    // Left pressed on purpose, so that an id still tied to the old record would read true after
    // the erase.
    input.action_press("late_action");
    input.erase_action("late_action");
    EXPECT_FALSE(input.is_action_pressed(late)) << "the erased record is not read";
    input.add_action("late_action");
    EXPECT_FALSE(input.is_action_pressed(late)) << "the new action starts released";
    input.action_press("late_action");
    EXPECT_TRUE(input.is_action_pressed(late));
    input.clear_actions();
    EXPECT_FALSE(input.is_action_pressed(late));

    Input another;
    another.add_action("late_action");
    another.action_press("late_action");
    EXPECT_TRUE(another.is_action_pressed(late));
    EXPECT_FALSE(input.is_action_pressed(late)) << "each Input keeps its own state";
}

// Five calls are made and two arrive. The one before a handler is set is dropped, not kept for
// later; zero time or zero amplitude is not passed on; and 999999 ms at 4.0 is cut to the maximum
// time and an amplitude of 1.
TEST(Input, VibrationReachesThePlatformClampedAndOnlyWhenThereIsSome) {
    Input input;
    input.vibrate_handheld(80, 0.5f);  // no platform vibration: nothing happens
    std::vector<std::pair<int, float>> calls;
    input.set_vibration_handler(
        [&](int ms, float amplitude) { calls.emplace_back(ms, amplitude); });
    input.vibrate_handheld(80, 0.5f);
    input.vibrate_handheld(0, 1.0f);
    input.vibrate_handheld(50, 0.0f);
    input.vibrate_handheld(999999, 4.0f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(80, 0.5f));
    EXPECT_EQ(calls[1], std::make_pair(Input::MAX_VIBRATION_MS, 1.0f));
    EXPECT_FALSE(input.is_touchscreen_available());
}

TEST(DefaultInputMap, EveryGameActionHasAKeyAndAGamepadBinding) {
    Input input;
    DefaultInputMap::install(input);
    const char* names[] = {"move_left", "move_right", "move_up",   "move_down",
                           "jump",      "fire",       "grenade",   "vehicle_exit",
                           "pause",     "ui_accept",  "ui_cancel", "ui_back",
                           "ui_up",     "ui_down",    "ui_left",   "ui_right"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(input.has_action(name));
        bool has_key = false, has_pad = false;
        for (const InputBinding& b : input.action_bindings(name)) {
            has_key |= b.kind == InputBinding::Kind::KEY;
            // Whatever is not a key counts as gamepad, so a stick direction satisfies this as well
            // as a button does.
            has_pad |= b.kind != InputBinding::Kind::KEY;
        }
        EXPECT_TRUE(has_key);
        EXPECT_TRUE(has_pad);
    }
    for (const char* name : {"ui_focus_next", "ui_focus_prev", "debug_toggle_touch"}) {
        EXPECT_TRUE(input.has_action(name)) << name;
    }
}

// The action gets its binding before install runs. The map must then leave it alone and not add
// its own keys beside Q, hence exactly one binding afterwards.
TEST(DefaultInputMap, KeepsBindingsAlreadyThere) {
    Input input;
    input.add_action("jump");
    input.action_add_binding("jump", InputBinding::key(Key::Q));
    DefaultInputMap::install(input);
    ASSERT_EQ(input.action_bindings("jump").size(), 1u);
    EXPECT_EQ(input.action_bindings("jump")[0].physical_key, Key::Q);
}

}  // namespace
}  // namespace tarvik
