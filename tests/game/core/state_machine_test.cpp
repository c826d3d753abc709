/*
 * Runs a StateMachine inside a live SceneGraph and judges it by a journal of text lines. Each Rig
 * builds the graph, an actor and a machine whose states append to one shared list; a state_changed
 * handler appends there too, so a single comparison covers which hooks ran and in what order. Left
 * to itself, the machine enters its first state only when the graph steps, so several tests step
 * once and clear the journal before they act.
 */
#include "game/core/state_machine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/scene/scene_graph.h"
#include "game/core/state.h"

namespace tarvik {
namespace {

using Lines = std::vector<std::string>;

/// Writes every hook it receives into a shared journal.
class JournalState : public State {
public:
    JournalState(std::string name, Lines& journal) : State(), _journal(journal) { set_name(name); }
    // The message is written out behind the hook's name, so an empty one reads "Idle.enter{}" and
    // the tests can tell what was passed.
    void enter(const Dictionary& msg) override {
        _journal.push_back(name() + ".enter" + Variant(msg).to_string());
    }
    void exit() override { _journal.push_back(name() + ".exit"); }
    void update(double) override { _journal.push_back(name() + ".update"); }
    void physics_update(double) override { _journal.push_back(name() + ".physics"); }
    void handle_input(InputEvent&) override { _journal.push_back(name() + ".input"); }

private:
    Lines& _journal;
};

// Builds the machine completely, states and signal handler included, before it joins the actor.
// The raw machine pointer is taken before the move and stays usable because the actor then owns
// the node. The handler captures this, so a Rig must stay where it was built. The states argument
// takes names from the front of a list of three, so it may be 0 to 3.
struct Rig {
    explicit Rig(bool auto_process = true, int states = 2) {
        actor = graph.root()->add_new_child<Node>("Actor");
        auto owned = std::make_unique<StateMachine>();
        owned->set_name("StateMachine");
        owned->auto_process = auto_process;
        const char* names[] = {"Idle", "Run", "Jump"};
        for (int i = 0; i < states; ++i) {
            owned->add_child(std::make_unique<JournalState>(names[i], journal));
        }
        // A plain Node among the states: the machine must leave it out of states() and refuse it
        // as a target.
        owned->add_new_child<Node>("NotAState");
        machine = owned.get();
        machine->state_changed.connect([this](const std::string& from, const std::string& to) {
            journal.push_back("changed " + from + "->" + to);
        });
        actor->add_child(std::move(owned));
    }

    SceneGraph graph;
    Lines journal;
    Node* actor = nullptr;
    StateMachine* machine = nullptr;
};

TEST(StateMachine, EntersTheFirstStateAtTheEndOfTheFrameWithoutASignal) {
    Rig rig;
    EXPECT_EQ(rig.machine->current(), nullptr);
    EXPECT_FALSE(rig.machine->is_in("Idle"));
    EXPECT_EQ(rig.machine->current_name(), "");
    EXPECT_TRUE(rig.journal.empty());
    rig.graph.step_physics(1);
    // Reading the front line also shows that no other hook ran before the enter.
    EXPECT_EQ(rig.journal.front(), "Idle.enter{}");
    EXPECT_TRUE(rig.machine->is_in("Idle"));
    EXPECT_EQ(rig.machine->states().size(), 2u);
    EXPECT_EQ(rig.machine->state("Run")->actor(), rig.actor);
    EXPECT_EQ(rig.machine->state("Run")->machine(), rig.machine);
}

TEST(StateMachine, InitialStateSettingWins) {
    Rig rig;
    // The machine is already in the tree here, but its start is still pending, so the setting
    // counts.
    rig.machine->set_initial_state(rig.machine->state("Run"));
    rig.graph.step_physics(1);
    EXPECT_TRUE(rig.machine->is_in("Run"));
}

TEST(StateMachine, TransitionBeforeTheDeferredStartWins) {
    Rig rig;
    rig.machine->transition_to("Run", Dictionary{{"speed", 2}});
    rig.graph.step_physics(1);
    EXPECT_EQ(rig.journal[0], "Run.enter{\"speed\": 2}");
    // No state was current before, so the name on the left is empty.
    EXPECT_EQ(rig.journal[1], "changed ->Run");
    for (const std::string& line : rig.journal) EXPECT_NE(line, "Idle.enter{}");
}

TEST(StateMachine, TransitionsExitEnterThenSignal) {
    Rig rig;
    rig.graph.step_physics(1);
    rig.journal.clear();
    rig.machine->transition_to("Run");
    // Going to the current state is not skipped: it exits, enters again with the new message and
    // signals with the same name on both sides.
    rig.machine->transition_to("Run", Dictionary{{"again", true}});
    EXPECT_EQ(rig.journal, (Lines{"Idle.exit", "Run.enter{}", "changed Idle->Run", "Run.exit",
                                  "Run.enter{\"again\": true}", "changed Run->Run"}));
}

TEST(StateMachine, UnknownStateChangesNothing) {
    Rig rig;
    rig.graph.step_physics(1);
    rig.journal.clear();
    rig.machine->transition_to("Fly");
    // This child exists but is no State, so it is refused just like a missing name.
    rig.machine->transition_to("NotAState");
    EXPECT_TRUE(rig.journal.empty());
    EXPECT_TRUE(rig.machine->is_in("Idle"));
}

TEST(StateMachine, WithoutStatesNothingRuns) {
    Rig rig(true, 0);
    rig.graph.step_physics(2);
    rig.machine->transition_to("Idle");
    EXPECT_EQ(rig.machine->current(), nullptr);
    EXPECT_TRUE(rig.journal.empty());
}

TEST(StateMachine, StepsItselfOnlyWithAutoProcess) {
    struct Case {
        bool auto_process;
        Lines expected;
    };
    const Case cases[] = {
        {true, {"Idle.physics", "Idle.update", "Idle.input"}},
        {false, {"Idle.input"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auto_process);
        Rig rig(c.auto_process);
        // This step only gets the machine into Idle. The journal is then cleared, so the expected
        // lines come from the next step and the direct input call alone.
        rig.graph.step_physics(1);
        rig.journal.clear();
        rig.graph.step_physics(1);
        InputEvent event;
        rig.machine->handle_input(event);
        EXPECT_EQ(rig.journal, c.expected);
    }
}

TEST(StateMachine, OwnerStepsAMachineWithoutAutoProcess) {
    Rig rig(false);
    rig.graph.step_physics(1);
    rig.journal.clear();
    rig.machine->physics_update(1.0 / 60.0);
    rig.machine->update(1.0 / 60.0);
    EXPECT_EQ(rig.journal, (Lines{"Idle.physics", "Idle.update"}));
}

}  // namespace
}  // namespace tarvik
