/*
 * Registers the State children when the machine becomes ready, then forwards steps and input to
 * whichever one is current. Start-up has two stages: _ready fills the name map and hands each
 * state its machine and actor, and a deferred call enters the first state. After that only
 * transition_to changes the current state, and while there is none the forwarding calls do
 * nothing.
 */
#include "game/core/state_machine.h"

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"
#include "game/core/state.h"

namespace tarvik {

StateMachine::StateMachine() = default;
StateMachine::~StateMachine() = default;

void StateMachine::bind(ClassBuilder<StateMachine>& b) {
    constexpr uint32_t NODE_REFERENCE = PROPERTY_STORED | PROPERTY_NODE_PATH;
    b.property("initial_state", &StateMachine::initial_state, &StateMachine::set_initial_state,
               NODE_REFERENCE)
        .property("actor", &StateMachine::actor, &StateMachine::set_actor, NODE_REFERENCE)
        .property("auto_process", &StateMachine::auto_process);
}

State* StateMachine::initial_state() const {
    return _initial_state.get();
}

void StateMachine::set_initial_state(State* initial) {
    _initial_state = initial;
}

State* StateMachine::current() const {
    return _current.get();
}

State* StateMachine::state(const std::string& name) const {
    const auto it = _states.find(name);
    return it != _states.end() ? it->second.get() : nullptr;
}

void StateMachine::_ready() {
    if (!_actor) _actor = parent();
    for (const std::unique_ptr<Node>& child : children()) {
        auto* s = dynamic_cast<State*>(child.get());
        if (!s) continue;
        s->_machine = this;
        s->_actor = _actor.get();
        // emplace keeps the entry already there, so of two children with the same name only the
        // first can be reached by name.
        _states.emplace(s->name(), s);
        if (!_first_state) _first_state = s;
    }
    // auto_process is copied into the node's process flags here, so it has to be set before the
    // machine becomes ready.
    set_process(auto_process);
    set_physics_process(auto_process);
    graph()->call_deferred([this] { _deferred_start(); }, this);
}

void StateMachine::_deferred_start() {
    if (_current) return;  // someone chose a state while the actor got ready
    State* initial = _initial_state ? _initial_state.get() : _first_state.get();
    if (!initial) return;
    _current = initial;
    initial->enter(Dictionary());
}

void StateMachine::transition_to(const std::string& state_name, const Dictionary& msg) {
    State* next = state(state_name);
    if (!next) {
        Log::error("StateMachine %s: unknown state '%s'", path().c_str(), state_name.c_str());
        return;
    }
    // Taken before _current changes, since state_changed has to report the state being left; it is
    // "" when there was none.
    const std::string from = current_name();
    if (State* previous = current()) previous->exit();
    // exit has run with the old state still current; enter runs with the new one, so
    // current_name() and is_in() called from enter already answer for it. Naming the current state
    // runs its exit and enter again.
    _current = next;
    next->enter(msg);
    state_changed.emit(from, state_name);
}

void StateMachine::update(double delta) {
    if (State* s = current()) s->update(delta);
}

void StateMachine::physics_update(double delta) {
    if (State* s = current()) s->physics_update(delta);
}

void StateMachine::handle_input(InputEvent& event) {
    if (State* s = current()) s->handle_input(event);
}

bool StateMachine::is_in(const std::string& state_name) const {
    const State* s = current();
    return s && s->name() == state_name;
}

std::string StateMachine::current_name() const {
    const State* s = current();
    return s ? s->name() : std::string();
}

void StateMachine::_process(double delta) {
    update(delta);
}

void StateMachine::_physics_process(double delta) {
    physics_update(delta);
}

}  // namespace tarvik
