// State: one named behaviour of an actor, a child of the actor's StateMachine. The machine sets
// `machine` and `actor` at start-up and calls the hooks; each state family overrides the ones
// it needs (every hook does nothing here).
#pragma once

#include "engine/core/variant.h"
#include "engine/input/input_fwd.h"
#include "engine/scene/node.h"
#include "game/core/core_fwd.h"

namespace tarvik {

class State : public Node {
    TARVIK_CLASS(State, Node)

public:
    State() = default;

    /// The machine that owns the state; null before the machine's start-up.
    StateMachine* machine() const { return _machine.get(); }
    /// The body or boss the state drives; null before the machine's start-up.
    Node* actor() const { return _actor.get(); }

    /// The state became current; `msg` holds values chosen by the caller of transition_to.
    virtual void enter(const Dictionary& /*msg*/) {}
    /// The state stops being current, before the next one enters.
    virtual void exit() {}
    virtual void update(double /*delta*/) {}
    virtual void physics_update(double /*delta*/) {}
    /// An input event that nothing else consumed, while the state is current.
    virtual void handle_input(InputEvent& /*event*/) {}

private:
    friend class StateMachine;

    Ref<StateMachine> _machine;
    Ref<Node> _actor;
};

}  // namespace tarvik
