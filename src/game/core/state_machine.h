// StateMachine: keeps exactly one State child current, steps it every frame and physics step
// (unless its owner steps it, auto_process false), hands it unconsumed input events and
// switches states by name. The first state is entered at the end of the frame in which the
// machine became ready, so the actor and its other children are ready by then.
#pragma once

#include <map>
#include <string>

#include "engine/core/variant.h"
#include "engine/input/input_fwd.h"
#include "engine/scene/node.h"
#include "engine/signal/signal.h"

namespace tarvik {

class State;

class StateMachine : public Node {
    TARVIK_CLASS(StateMachine, Node)

public:
    StateMachine();
    ~StateMachine() override;
    static void bind(ClassBuilder<StateMachine>& b);

    // --- settings -----------------------------------------------------------------------------
    /// Entered at start; null means the first state child.
    State* initial_state() const;
    void set_initial_state(State* state);
    /// Handed to every state; null means the machine's parent.
    Node* actor() const { return _actor.get(); }
    void set_actor(Node* actor) { _actor = actor; }
    /// False: the owner calls update and physics_update itself (predicted bodies replay ticks).
    bool auto_process = true;

    // --- state --------------------------------------------------------------------------------
    State* current() const;
    /// Every state child registered at start-up, by node name.
    const std::map<std::string, Ref<State>, std::less<>>& states() const { return _states; }
    State* state(const std::string& name) const;

    /// Switches to the named state: exit of the current one, enter(msg) of the new one, then
    /// state_changed. An unknown name is an error line and changes nothing.
    void transition_to(const std::string& state_name, const Dictionary& msg = {});
    void update(double delta);
    void physics_update(double delta);
    /// Passes an unconsumed input event to the current state, whatever auto_process says.
    void handle_input(InputEvent& event);
    bool is_in(const std::string& state_name) const;
    /// The current state's node name, "" without one.
    std::string current_name() const;

    Signal<const std::string&, const std::string&> state_changed;  ///< from, to

protected:
    void _ready() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;

private:
    void _deferred_start();

    Ref<State> _initial_state;
    Ref<Node> _actor;
    Ref<State> _current;
    std::map<std::string, Ref<State>, std::less<>> _states;
    /// Registration order, for "the first state child".
    Ref<State> _first_state;
};

}  // namespace tarvik
