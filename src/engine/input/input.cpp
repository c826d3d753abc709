/*
 * Turns device events into named actions and answers whether an action is pressed, how strongly,
 * and whether that has just changed. Events wait in a queue until flush_events applies each one to
 * the actions and then passes it to the event handler. An action is held by sources, such as a key
 * or one side of an axis, and _change compares its state before and after to stamp the edges.
 * begin_physics_step and begin_frame advance two counters and select the one the "just" queries
 * use, so they belong at the start of each step and frame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input_graph_link.h"
#include "engine/scene/node.h"

namespace tarvik {

namespace {

using Source = InputAction::Source;

// Keys carry device 0, so the same key on two keyboards is one source. Modifiers are not part of
// it, which lets a release find its press whatever else is held.
Source key_source(Key physical) {
    return {Source::Kind::KEY, 0, static_cast<int>(physical), 0};
}

Source button_source(int device, GamepadButton button) {
    return {Source::Kind::GAMEPAD_BUTTON, device, static_cast<int>(button), 0};
}

// The direction is part of the source, so the two sides of one axis are held and let go
// separately.
Source axis_source(int device, GamepadAxis axis, int direction) {
    return {Source::Kind::GAMEPAD_AXIS, device, static_cast<int>(axis), direction};
}

constexpr Source SYNTHETIC_SOURCE{Source::Kind::SYNTHETIC, 0, 0, 0};

// Action names by id, shared by every Input so that one id serves them all; ids are handed out
// once per name and never reused.
struct ActionNames {
    // `ids` and `names` mirror each other and grow together in action_id. The empty name in slot 0
    // makes the first real id 1.
    std::map<std::string, uint32_t, std::less<>> ids;
    std::vector<std::string> names{std::string()};  // id 0 is the empty name
};

ActionNames& action_names() {
    // Built on first use, so static initialisers in other source files can already ask for ids.
    static ActionNames table;
    return table;
}

}  // namespace

Input& Input::of(SceneGraph& graph) {
    return InputGraphLink::of(graph).current();
}

// Null while the node is in no graph, so the result has to be checked.
Input* Input::of(const Node& node) {
    SceneGraph* graph = node.graph();
    return graph ? &of(*graph) : nullptr;
}

Input::~Input() {
    // follow gave the graph's link a pointer to this object, which must not stay there once the
    // object is gone.
    unfollow();
}

// --- the input map -------------------------------------------------------------------------------

bool Input::add_action(std::string_view name, float dead_zone) {
    // A taken name keeps its action, dead zone and bindings; false tells the caller that nothing
    // changed.
    if (_find(name)) return false;
    InputAction action;
    action.name = std::string(name);
    action.dead_zone = std::clamp(dead_zone, 0.0f, 1.0f);
    // The pair builds its key first, so the name is copied before the move empties `action`.
    // _by_id then keeps a raw pointer to the stored action, which relies on _actions not moving
    // its elements.
    const auto added = _actions.emplace(action.name, std::move(action));
    _index_action(&added.first->second);
    return true;
}

void Input::erase_action(std::string_view name) {
    if (auto it = _actions.find(name); it != _actions.end()) {
        const uint32_t id = action_id(name).value;
        // Cleared before the action is destroyed, or a query by id would follow a dangling
        // pointer. The id stays reserved for the name and serves again if the action is added
        // later.
        if (id < _by_id.size()) _by_id[id] = nullptr;
        _actions.erase(it);
    }
}

bool Input::has_action(std::string_view name) const {
    return _find(name) != nullptr;
}

std::vector<std::string> Input::actions() const {
    std::vector<std::string> names;
    names.reserve(_actions.size());
    for (const auto& [name, action] : _actions) names.push_back(name);
    return names;
}

void Input::action_add_binding(std::string_view name, const InputBinding& binding) {
    InputAction* action = _find(name);
    if (!action) {
        Log::error("Input: no action named %.*s to bind", static_cast<int>(name.size()),
                   name.data());
        return;
    }
    // Bindings keep the order they were added in, without duplicates. The order counts in
    // _matching_binding, which takes the first match.
    if (std::find(action->bindings.begin(), action->bindings.end(), binding) ==
        action->bindings.end()) {
        action->bindings.push_back(binding);
    }
}

void Input::action_erase_bindings(std::string_view name) {
    // A key or button that is down can still let go of the action afterwards, since releases go by
    // source and not by binding.
    if (InputAction* action = _find(name)) action->bindings.clear();
}

std::vector<InputBinding> Input::action_bindings(std::string_view name) const {
    const InputAction* action = _find(name);
    return action ? action->bindings : std::vector<InputBinding>{};
}

void Input::action_set_dead_zone(std::string_view name, float dead_zone) {
    // An axis that already holds the action is compared with the new value at its next event.
    if (InputAction* action = _find(name)) action->dead_zone = std::clamp(dead_zone, 0.0f, 1.0f);
}

float Input::action_dead_zone(std::string_view name) const {
    const InputAction* action = _find(name);
    // No warning for an unknown name; get_vector averages these values and still gets a usable
    // number.
    return action ? action->dead_zone : DEFAULT_DEAD_ZONE;
}

void Input::clear_actions() {
    _actions.clear();
    // _by_id points into _actions, so the two are cleared together.
    _by_id.clear();
}

InputAction* Input::_find(std::string_view name) {
    auto it = _actions.find(name);
    return it == _actions.end() ? nullptr : &it->second;
}

const InputAction* Input::_find(std::string_view name) const {
    auto it = _actions.find(name);
    return it == _actions.end() ? nullptr : &it->second;
}

const InputAction* Input::_lookup(std::string_view name) const {
    const InputAction* action = _find(name);
    // insert reports whether the name is new, so a query repeated every frame warns once.
    if (!action && _warned_unknown.insert(std::string(name)).second) {
        Log::warning("Input: no action named %.*s", static_cast<int>(name.size()), name.data());
    }
    return action;
}

// --- action state --------------------------------------------------------------------------------

bool Input::is_action_pressed(std::string_view name) const {
    const InputAction* action = _lookup(name);
    return action && action->is_pressed();
}

bool Input::_is_current(uint64_t stamp) const {
    // A stamp of 0 means no edge so far, so an action that was never pressed does not count as
    // current even while a counter is still 0.
    return stamp != 0 && stamp == (_in_physics ? _physics_tick : _frame);
}

bool Input::is_action_just_pressed(std::string_view name) const {
    const InputAction* action = _lookup(name);
    if (!action) return false;
    // Stamp and counter must come from the same clock, so both are chosen by _in_physics.
    return _is_current(_in_physics ? action->pressed_physics_tick : action->pressed_frame);
}

bool Input::is_action_just_released(std::string_view name) const {
    const InputAction* action = _lookup(name);
    if (!action) return false;
    return _is_current(_in_physics ? action->released_physics_tick : action->released_frame);
}

float Input::get_action_strength(std::string_view name) const {
    const InputAction* action = _lookup(name);
    return action ? action->strength() : 0.0f;
}

float Input::get_action_raw_strength(std::string_view name) const {
    const InputAction* action = _lookup(name);
    return action ? action->raw_strength() : 0.0f;
}

// Two opposite actions held equally cancel out to 0.
float Input::get_axis(std::string_view negative, std::string_view positive) const {
    return get_action_strength(positive) - get_action_strength(negative);
}

Vector2 Input::get_vector(std::string_view negative_x, std::string_view positive_x,
                          std::string_view negative_y, std::string_view positive_y,
                          float dead_zone) const {
    // Raw strengths, because the dead zone is rescaled below on the length of the vector;
    // strengths that were already rescaled would go through it twice.
    const Vector2 raw{get_action_raw_strength(positive_x) - get_action_raw_strength(negative_x),
                      get_action_raw_strength(positive_y) - get_action_raw_strength(negative_y)};
    // A negative dead zone asks for the mean of the four actions' own.
    if (dead_zone < 0.0f) {
        dead_zone = (action_dead_zone(negative_x) + action_dead_zone(positive_x) +
                     action_dead_zone(negative_y) + action_dead_zone(positive_y)) *
                    0.25f;
    }
    const float length = raw.length();
    if (length <= dead_zone || length <= 0.0f) return {};
    // Maps lengths from the dead zone up to 1 onto 0 to 1 and keeps the direction. Raw (0.3, 0.4)
    // has length 0.5; with a dead zone of 0.25 that scales to 0.25 / 0.75 = 0.333, giving about
    // (0.2, 0.267). Two keys give (1, 1), length 1.414, capped at 1, so a diagonal is about
    // (0.707, 0.707). The test for 1 avoids dividing by zero.
    const float scaled =
        dead_zone >= 1.0f ? 1.0f : std::min(1.0f, (length - dead_zone) / (1.0f - dead_zone));
    return raw * (scaled / length);
}

template <class Change>
void Input::_change(InputAction& action, Change change) {
    // Changes to what holds an action go through here, because edges are found by comparing
    // is_pressed before and after. A second key on an action that stays pressed stamps nothing.
    const bool was_pressed = action.is_pressed();
    change(action);
    const bool now_pressed = action.is_pressed();
    // Stamped for the next step and frame: an edge is "just" from the start of the step or
    // frame that follows it until the one after.
    if (!was_pressed && now_pressed) {
        // Pressed during tick 10 and frame 4, the stamps are 11 and 5, so the press is "just" in
        // step 11 and in frame 5, however many frames pass before that step. A press and release
        // between two steps leave both stamps, so a quick tap is still seen.
        action.pressed_physics_tick = _physics_tick + 1;
        action.pressed_frame = _frame + 1;
    } else if (was_pressed && !now_pressed) {
        action.released_physics_tick = _physics_tick + 1;
        action.released_frame = _frame + 1;
    }
}

void Input::action_press(std::string_view name, float strength) {
    InputAction* action = _find(name);
    if (!action) {
        // Called only for its warning.
        _lookup(name);
        return;
    }
    const float s = std::clamp(strength, 0.0f, 1.0f);
    // Takes effect at once, without the queue or the event handler. Code has a source of its own,
    // so action_release ends this hold and not that of a key.
    _change(*action, [&](InputAction& a) { a.hold(SYNTHETIC_SOURCE, s, s); });
}

void Input::action_release(std::string_view name) {
    InputAction* action = _find(name);
    if (!action) {
        _lookup(name);
        return;
    }
    _change(*action, [](InputAction& a) { a.let_go(SYNTHETIC_SOURCE); });
}

// --- action state by id -------------------------------------------------------------------------

InputActionId Input::action_id(std::string_view name) {
    // Needs no action of that name: an id can be fetched before the action is added and stays the
    // same after it is erased. An empty name registers nothing.
    if (name.empty()) return {};
    ActionNames& table = action_names();
    if (auto it = table.ids.find(name); it != table.ids.end()) return {it->second};
    // The id is the index the name is about to take, so the size is read before the name is
    // appended.
    const auto id = static_cast<uint32_t>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return {id};
}

void Input::_index_action(InputAction* action) {
    const uint32_t id = action_id(action->name).value;
    // Ids are shared by all Inputs, so names that have no action in this one leave null gaps.
    if (_by_id.size() <= id) _by_id.resize(id + 1, nullptr);
    _by_id[id] = action;
}

const InputAction* Input::_lookup(InputActionId id) const {
    if (id.value < _by_id.size() && _by_id[id.value]) return _by_id[id.value];
    // Missing here: the query by name says so, once per name.
    const std::vector<std::string>& names = action_names().names;
    // An id beyond the table stands for the empty name.
    return _lookup(std::string_view(id.value < names.size() ? names[id.value] : names[0]));
}

bool Input::is_action_pressed(InputActionId id) const {
    const InputAction* action = _lookup(id);
    return action && action->is_pressed();
}

bool Input::is_action_just_pressed(InputActionId id) const {
    const InputAction* action = _lookup(id);
    if (!action) return false;
    return _is_current(_in_physics ? action->pressed_physics_tick : action->pressed_frame);
}

bool Input::is_action_just_released(InputActionId id) const {
    const InputAction* action = _lookup(id);
    if (!action) return false;
    return _is_current(_in_physics ? action->released_physics_tick : action->released_frame);
}

float Input::get_action_strength(InputActionId id) const {
    const InputAction* action = _lookup(id);
    return action ? action->strength() : 0.0f;
}

float Input::get_action_raw_strength(InputActionId id) const {
    const InputAction* action = _lookup(id);
    return action ? action->raw_strength() : 0.0f;
}

float Input::get_axis(InputActionId negative, InputActionId positive) const {
    return get_action_strength(positive) - get_action_strength(negative);
}

// --- events --------------------------------------------------------------------------------------

bool Input::push_event(InputEvent event) {
    // When the queue is full the new event is dropped and the queued ones stay. The warning comes
    // once until the next flush, and false tells the caller that the event was lost.
    if (_queue.size() >= MAX_QUEUED_EVENTS) {
        if (!_queue_overflow_warned) {
            Log::warning("Input: more than %zu events in one frame, dropping the rest",
                         MAX_QUEUED_EVENTS);
            _queue_overflow_warned = true;
        }
        return false;
    }
    _queue.push_back(std::move(event));
    return true;
}

void Input::flush_events() {
    std::vector<InputEvent> events;
    // Swapped out so that a handler may push events while the loop runs: they go into the fresh
    // queue and wait for the next flush instead of growing the vector being walked.
    events.swap(_queue);
    _queue_overflow_warned = false;
    for (InputEvent& event : events) parse_event(event);
}

void Input::parse_event(InputEvent& event) {
    // State first, so a handler that asks is_action_pressed sees this event already applied. The
    // "just" queries do not answer to it yet, as its edge is stamped for the next step and frame.
    _apply(event);
    if (_event_handler) _event_handler(event);
}

void Input::_apply(const InputEvent& event) {
    if (const auto* key = event.as<KeyEvent>()) {
        _apply_key(*key);
    } else if (const auto* button = event.as<GamepadButtonEvent>()) {
        _apply_gamepad_button(*button);
    } else if (const auto* axis = event.as<GamepadAxisEvent>()) {
        _apply_gamepad_axis(*axis);
    }
}

void Input::_apply_key(const KeyEvent& key) {
    // A repeat changes nothing, since the first press already holds the action.
    if (key.echo) return;
    const Source source = key_source(key.physical);
    for (auto& [name, action] : _actions) {
        if (!key.pressed) {
            // Whatever the modifiers are now: the key held the action by its place alone.
            _change(action, [&](InputAction& a) { a.let_go(source); });
            continue;
        }
        // The first matching binding is enough: further ones would hold the same source again.
        for (const InputBinding& b : action.bindings) {
            if (b.kind == InputBinding::Kind::KEY && b.physical_key == key.physical &&
                b.matches_modifiers(key.modifiers)) {
                _change(action, [&](InputAction& a) { a.hold(source, 1.0f, 1.0f); });
                break;
            }
        }
    }
}

void Input::_apply_gamepad_button(const GamepadButtonEvent& button) {
    // The device is part of the source, so the same button on two pads gives two separate holds.
    const Source source = button_source(button.device, button.button);
    for (auto& [name, action] : _actions) {
        if (!button.pressed) {
            _change(action, [&](InputAction& a) { a.let_go(source); });
            continue;
        }
        for (const InputBinding& b : action.bindings) {
            if (b.kind == InputBinding::Kind::GAMEPAD_BUTTON && b.button == button.button &&
                b.matches_device(button.device)) {
                _change(action, [&](InputAction& a) { a.hold(source, 1.0f, 1.0f); });
                break;
            }
        }
    }
}

void Input::_apply_gamepad_axis(const GamepadAxisEvent& axis) {
    // NaN or infinity counts as a centred stick, so a bad reading lets go instead of holding an
    // action.
    const float value = std::isfinite(axis.value) ? std::clamp(axis.value, -1.0f, 1.0f) : 0.0f;
    for (auto& [name, action] : _actions) {
        for (const InputBinding& b : action.bindings) {
            if (b.kind != InputBinding::Kind::GAMEPAD_AXIS || b.axis != axis.axis ||
                !b.matches_device(axis.device)) {
                continue;
            }
            const Source source = axis_source(axis.device, axis.axis, b.axis_direction);
            // One event serves both sides. At -0.6 a binding with direction -1 gets raw 0.6 and
            // one with direction 1 gets 0, so with a dead zone of 0.25 move_left is held and
            // move_right let go. A value exactly on the dead zone lets go as well.
            const float raw = std::max(0.0f, value * static_cast<float>(b.axis_direction));
            _change(action, [&](InputAction& a) {
                if (raw > a.dead_zone) {
                    a.hold(source, raw, a.rescaled(raw));
                } else {
                    a.let_go(source);
                }
            });
        }
    }
}

const InputBinding* Input::_matching_binding(const InputEvent& event, const InputAction& action,
                                             float* raw_strength) const {
    // `raw_strength` is written only on a match. The returned pointer goes into action.bindings
    // and is good until those change.
    for (const InputBinding& b : action.bindings) {
        if (const auto* key = event.as<KeyEvent>()) {
            // A release matches by the key's place alone, like the held state.
            if (b.kind == InputBinding::Kind::KEY && b.physical_key == key->physical &&
                (!key->pressed || b.matches_modifiers(key->modifiers))) {
                *raw_strength = key->pressed ? 1.0f : 0.0f;
                return &b;
            }
        } else if (const auto* button = event.as<GamepadButtonEvent>()) {
            if (b.kind == InputBinding::Kind::GAMEPAD_BUTTON && b.button == button->button &&
                b.matches_device(button->device)) {
                *raw_strength = button->pressed ? 1.0f : 0.0f;
                return &b;
            }
        } else if (const auto* axis = event.as<GamepadAxisEvent>()) {
            // Matches whichever way the axis points: a stick pushed right also matches a leftward
            // binding, with strength 0. is_action_released_event needs this to see the stick leave
            // its side.
            if (b.kind == InputBinding::Kind::GAMEPAD_AXIS && b.axis == axis->axis &&
                b.matches_device(axis->device)) {
                *raw_strength = std::max(0.0f, axis->value * static_cast<float>(b.axis_direction));
                return &b;
            }
        }
    }
    return nullptr;
}

bool Input::is_action_event(const InputEvent& event, std::string_view action) const {
    const InputAction* a = _lookup(action);
    float raw = 0.0f;
    // Presses, releases and repeats all count here; the two queries below tell them apart.
    return a && _matching_binding(event, *a, &raw);
}

bool Input::is_action_pressed_event(const InputEvent& event, std::string_view action,
                                    bool allow_echo) const {
    const InputAction* a = _lookup(action);
    float raw = 0.0f;
    if (!a || !_matching_binding(event, *a, &raw)) return false;
    if (event.is_echo() && !allow_echo) return false;
    // A key gives exactly 1, which is not above a dead zone of 1; the second test still lets a
    // full press count there.
    return raw > a->dead_zone || (raw >= 1.0f && a->dead_zone >= 1.0f);
}

bool Input::is_action_released_event(const InputEvent& event, std::string_view action) const {
    const InputAction* a = _lookup(action);
    float raw = 0.0f;
    if (!a || !_matching_binding(event, *a, &raw)) return false;
    // True for each matching axis event at or under the dead zone, not only for the first one
    // after a press.
    if (event.is<GamepadAxisEvent>()) return raw <= a->dead_zone;
    return event.is_released();
}

// --- steps ---------------------------------------------------------------------------------------

void Input::begin_physics_step() {
    // When several steps run before the next frame, each gets its own tick, so an edge is "just"
    // in only one of them.
    ++_physics_tick;
    _in_physics = true;
}

void Input::begin_frame() {
    ++_frame;
    // Switches the "just" queries back to the frame counter; until then they answer for the last
    // physics step.
    _in_physics = false;
}

void Input::follow(SceneGraph& graph) {
    // The old link is dropped first, so an Input is attached to one graph at a time and following
    // the same graph again works.
    unfollow();
    InputGraphLink& link = InputGraphLink::of(graph);
    link.attach(this);
    _link = &link;
}

void Input::unfollow() {
    if (_link) _link->detach();
    _link = nullptr;
}

// --- the platform --------------------------------------------------------------------------------

void Input::vibrate_handheld(int duration_ms, float amplitude) {
    // Written as !(amplitude > 0) so that NaN is refused along with zero and negative values.
    if (!_vibrate || duration_ms <= 0 || !(amplitude > 0.0f)) return;
    _vibrate(std::min(duration_ms, MAX_VIBRATION_MS), std::min(amplitude, 1.0f));
}

void Input::set_text_input_active(bool active) {
    // Remembered even without a handler, so one installed later can be told.
    _text_input_active = active;
    if (_text_input) _text_input(active);
}

void Input::set_text_input_handler(TextInputHandler handler) {
    _text_input = std::move(handler);
    // A new handler hears the current state at once, so the order of the two setters does not
    // matter.
    if (_text_input) _text_input(_text_input_active);
}

}  // namespace tarvik
