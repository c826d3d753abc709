// Input: the input map (named actions bound to keys and gamepads) and the state the game reads
// from it: held, just pressed and just released, per physics step and per frame, with strength
// and dead zone. The platform backend queues events here; the frame loop flushes them once per
// frame, which updates the actions and hands each event to the event handler (the UI's routing).
// Input belongs to a graph, not to the process: Input::of(graph) is the one its nodes read, so
// two graphs in one process never share a press.
//
// "Just pressed" inside a physics step means pressed since the previous step began; outside
// one it means pressed since the previous frame began. A tap that goes down and up between two
// steps still counts as just pressed (and just released) in the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_id.h"
#include "engine/input/input_binding.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class InputGraphLink;

class Input {
public:
    static constexpr float DEFAULT_DEAD_ZONE = 0.5f;
    /// Events beyond this many between two flushes are dropped (with a warning), so a flood
    /// from the platform cannot grow the queue without bound.
    static constexpr size_t MAX_QUEUED_EVENTS = 1024;
    /// Longest single vibration passed to the platform.
    static constexpr int MAX_VIBRATION_MS = 10000;

    using EventHandler = std::function<void(InputEvent&)>;
    using VibrationHandler = std::function<void(int duration_ms, float amplitude)>;
    using TextInputHandler = std::function<void(bool active)>;

    /// The graph's input: the one attached to it (the frame loop's, a test's), else one the
    /// graph owns, made on first use.
    static Input& of(SceneGraph& graph);
    /// The input of the graph the node runs in; nullptr while it is in none.
    static Input* of(const Node& node);

    Input() = default;
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- the input map ---------------------------------------------------------------------------
    /// False (and nothing changes) when the action exists already.
    bool add_action(std::string_view name, float dead_zone = DEFAULT_DEAD_ZONE);
    void erase_action(std::string_view name);
    bool has_action(std::string_view name) const;
    /// Action names, sorted.
    std::vector<std::string> actions() const;
    void action_add_binding(std::string_view name, const InputBinding& binding);
    void action_erase_bindings(std::string_view name);
    std::vector<InputBinding> action_bindings(std::string_view name) const;
    /// Clamped to 0..1.
    void action_set_dead_zone(std::string_view name, float dead_zone);
    float action_dead_zone(std::string_view name) const;
    /// Forgets every action (and its state).
    void clear_actions();

    // --- action state ----------------------------------------------------------------------------
    bool is_action_pressed(std::string_view name) const;
    bool is_action_just_pressed(std::string_view name) const;
    bool is_action_just_released(std::string_view name) const;
    /// 0..1: past the dead zone, rescaled; 0 while released.
    float get_action_strength(std::string_view name) const;
    /// 0..1 as the device reports it.
    float get_action_raw_strength(std::string_view name) const;
    /// strength(positive) - strength(negative).
    float get_axis(std::string_view negative, std::string_view positive) const;
    /// A direction from four actions with a round dead zone (the mean of the four actions'
    /// dead zones when `dead_zone` is negative), its length rescaled to 0..1.
    Vector2 get_vector(std::string_view negative_x, std::string_view positive_x,
                       std::string_view negative_y, std::string_view positive_y,
                       float dead_zone = -1.0f) const;

    /// Holds the action as if an input pressed it (touch controls, autopilots). The synthetic
    /// hold is one more source: a key holding the same action keeps it down after release.
    void action_press(std::string_view name, float strength = 1.0f);
    void action_release(std::string_view name);

    // --- action state by id ----------------------------------------------------------------------
    /// The id of the action named `name`, whether or not it exists yet; the empty name has none.
    /// Queries by id answer exactly as the same queries by name, without looking the name up.
    static InputActionId action_id(std::string_view name);
    bool is_action_pressed(InputActionId id) const;
    bool is_action_just_pressed(InputActionId id) const;
    bool is_action_just_released(InputActionId id) const;
    float get_action_strength(InputActionId id) const;
    float get_action_raw_strength(InputActionId id) const;
    float get_axis(InputActionId negative, InputActionId positive) const;

    // --- events ----------------------------------------------------------------------------------
    /// Queues an event for the next flush; false when the queue is full.
    bool push_event(InputEvent event);
    size_t queued_event_count() const { return _queue.size(); }
    /// Applies every queued event in order and hands each to the handler. Events queued
    /// meanwhile wait for the next flush.
    void flush_events();
    /// Applies one event to the actions now and hands it to the handler.
    void parse_event(InputEvent& event);
    void set_event_handler(EventHandler handler) { _event_handler = std::move(handler); }

    /// Whether the event is one of the action's bindings (pressing or releasing it).
    bool is_action_event(const InputEvent& event, std::string_view action) const;
    /// A binding of the action going down (for an axis: pushed past the dead zone toward the
    /// binding's direction). Key repeats count only with `allow_echo`.
    bool is_action_pressed_event(const InputEvent& event, std::string_view action,
                                 bool allow_echo = false) const;
    bool is_action_released_event(const InputEvent& event, std::string_view action) const;

    // --- steps -----------------------------------------------------------------------------------
    /// Called at the start of each physics step and each frame's per-frame callbacks; follow()
    /// connects them to a graph.
    void begin_physics_step();
    void begin_frame();
    bool is_in_physics_step() const { return _in_physics; }
    /// Counts this graph's physics steps and frames (replacing any graph followed before)
    /// until the graph or this Input goes away, or unfollow().
    void follow(SceneGraph& graph);
    void unfollow();

    // --- the platform ----------------------------------------------------------------------------
    /// Vibrates the handheld device (or the gamepads that rumble) for `duration_ms` at
    /// `amplitude` 0..1; nothing where the platform has no vibration.
    void vibrate_handheld(int duration_ms, float amplitude = 0.5f);
    bool is_touchscreen_available() const { return _touchscreen; }
    /// Text events arrive only while text input is on (a line edit has the focus).
    void set_text_input_active(bool active);
    bool is_text_input_active() const { return _text_input_active; }

    /// Set by the platform backend when it opens, cleared when it closes.
    void set_touchscreen_available(bool available) { _touchscreen = available; }
    void set_vibration_handler(VibrationHandler handler) { _vibrate = std::move(handler); }
    void set_text_input_handler(TextInputHandler handler);

private:
    friend class InputGraphLink;

    /// Whether an edge stamp belongs to the step (or frame) running now; 0 never does.
    bool _is_current(uint64_t stamp) const;
    InputAction* _find(std::string_view name);
    const InputAction* _find(std::string_view name) const;
    /// _find that warns once per unknown name, for the state queries.
    const InputAction* _lookup(std::string_view name) const;
    void _apply(const InputEvent& event);
    void _apply_key(const KeyEvent& key);
    void _apply_gamepad_button(const GamepadButtonEvent& button);
    void _apply_gamepad_axis(const GamepadAxisEvent& axis);
    /// Runs `change` on the action and stamps a press or release edge when its state flips.
    template <class Change>
    void _change(InputAction& action, Change change);
    /// The binding of `action` that `event` matches, with the strength it gives; null when
    /// none does.
    const InputBinding* _matching_binding(const InputEvent& event, const InputAction& action,
                                          float* raw_strength) const;

    /// The action an id names here, null when this Input has none of that name (a query by
    /// name then warns as it would).
    const InputAction* _lookup(InputActionId id) const;
    /// Keeps _by_id in step with _actions.
    void _index_action(InputAction* action);

    std::map<std::string, InputAction, std::less<>> _actions;
    /// By id value: the action of that name, or null.
    std::vector<InputAction*> _by_id;
    mutable std::set<std::string, std::less<>> _warned_unknown;
    std::vector<InputEvent> _queue;
    bool _queue_overflow_warned = false;
    EventHandler _event_handler;

    uint64_t _physics_tick = 0;
    uint64_t _frame = 0;
    bool _in_physics = false;
    InputGraphLink* _link = nullptr;

    bool _touchscreen = false;
    bool _text_input_active = true;
    VibrationHandler _vibrate;
    TextInputHandler _text_input;
};

}  // namespace tarvik
