// Process modes under pause, switched at run time, and the notifications that tell nodes their
// running state changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

using Trace = std::vector<std::string>;
using PM = ProcessMode;

// Counts its callbacks and logs the run-state notifications as "disabled:Name" and so on.
class Watcher : public Node {
public:
    // Both callbacks are switched on here, so a count of zero comes from the process mode or the
    // pause and not from a callback that was never enabled. The trace is borrowed and may be null
    // for tests that only count.
    Watcher(std::string name, Trace* trace) : Node(std::move(name)), _trace(trace) {
        set_process(true);
        set_physics_process(true);
    }
    int frames = 0;
    int physics_steps = 0;

protected:
    void _process(double) override { ++frames; }
    void _physics_process(double) override { ++physics_steps; }
    void _notification(int what) override {
        const char* label = what == NOTIFICATION_DISABLED   ? "disabled"
                            : what == NOTIFICATION_ENABLED  ? "enabled"
                            : what == NOTIFICATION_PAUSED   ? "paused"
                            : what == NOTIFICATION_UNPAUSED ? "unpaused"
                                                            : nullptr;
        // Any other notification leaves the label null and is dropped, so a trace holds run-state
        // changes alone.
        if (label && _trace) _trace->push_back(std::string(label) + ":" + name());
    }

private:
    Trace* _trace;
};

// Each row gives the modes of a parent and its child, the pause state and whether the child runs.
// Only INHERIT looks upward: under a DISABLED parent an inheriting child stands still, while a
// PAUSABLE child runs as long as nothing is paused. WHEN_PAUSED is the reverse of PAUSABLE, so an
// unpaused graph holds it still.
TEST(ProcessMode, ModeAndPauseDecideWhetherANodeRuns) {
    struct Case {
        PM parent;
        PM child;
        bool paused;
        bool runs;
    };
    const Case cases[] = {
        {PM::INHERIT, PM::INHERIT, false, true},      {PM::INHERIT, PM::INHERIT, true, false},
        {PM::PAUSABLE, PM::INHERIT, false, true},     {PM::PAUSABLE, PM::INHERIT, true, false},
        {PM::WHEN_PAUSED, PM::INHERIT, false, false}, {PM::WHEN_PAUSED, PM::INHERIT, true, true},
        {PM::ALWAYS, PM::INHERIT, false, true},       {PM::ALWAYS, PM::INHERIT, true, true},
        {PM::DISABLED, PM::INHERIT, false, false},    {PM::DISABLED, PM::INHERIT, true, false},
        {PM::DISABLED, PM::PAUSABLE, false, true},    {PM::DISABLED, PM::ALWAYS, true, true},
        {PM::ALWAYS, PM::PAUSABLE, true, false},      {PM::WHEN_PAUSED, PM::PAUSABLE, true, false},
        {PM::ALWAYS, PM::DISABLED, false, false},     {PM::INHERIT, PM::WHEN_PAUSED, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "parent " << int(c.parent) << ", child "
                                          << int(c.child) << (c.paused ? ", paused" : ""));
        SceneGraph graph;
        Node* parent = graph.root()->add_new_child<Node>("Parent");
        parent->set_process_mode(c.parent);
        Watcher* child = parent->add_child(std::make_unique<Watcher>("Child", nullptr));
        child->set_process_mode(c.child);
        graph.set_paused(c.paused);
        // Three steps by hand give three physics and three frame callbacks to a running node, so
        // each counter is 3 or 0 and nothing in between.
        graph.step_physics(3);
        EXPECT_EQ(child->can_process(), c.runs);
        EXPECT_EQ(child->frames, c.runs ? 3 : 0);
        EXPECT_EQ(child->physics_steps, c.runs ? 3 : 0);
        // The root keeps its default mode here, and a chain of INHERIT up to it resolves to
        // PAUSABLE. A child on INHERIT below an ALWAYS parent gives ALWAYS, and a child with its
        // own mode ignores this value.
        const PM inherited = c.parent == PM::INHERIT ? PM::PAUSABLE : c.parent;
        EXPECT_EQ(child->effective_process_mode(), c.child == PM::INHERIT ? inherited : c.child);
    }
}

TEST(ProcessMode, SwitchingModesNotifiesEveryNodeWhoseStateChanges) {
    struct Case {
        const char* name;
        PM before;
        bool paused;
        PM after;
        Trace expected;
    };
    // Parent P with children I (inherits) and O (ALWAYS, its own mode).
    const Case cases[] = {
        {"disabling reaches inheriting children only",
         PM::INHERIT,
         false,
         PM::DISABLED,
         {"disabled:P", "disabled:I"}},
        {"enabling again", PM::DISABLED, false, PM::INHERIT, {"enabled:P", "enabled:I"}},
        {"a switch that keeps it running says nothing", PM::INHERIT, false, PM::ALWAYS, {}},
        {"running through a pause", PM::INHERIT, true, PM::ALWAYS, {"unpaused:P", "unpaused:I"}},
        {"stopped by the pause", PM::ALWAYS, true, PM::PAUSABLE, {"paused:P", "paused:I"}},
        {"leaving disabled into a paused mode is only enabled",
         PM::DISABLED,
         true,
         PM::PAUSABLE,
         {"enabled:P", "enabled:I"}},
        {"leaving disabled while paused into a running mode",
         PM::DISABLED,
         true,
         PM::WHEN_PAUSED,
         {"enabled:P", "enabled:I"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the graph so that it outlives the watchers, which keep a raw pointer to
        // it.
        Trace trace;
        SceneGraph graph;
        Watcher* p = graph.root()->add_child(std::make_unique<Watcher>("P", &trace));
        p->set_process_mode(c.before);
        p->add_child(std::make_unique<Watcher>("I", &trace));
        // O has its own mode, so no switch on P changes its state. Its name is missing from every
        // expected trace, which catches a walk that notifies children without asking whether they
        // inherit.
        p->add_child(std::make_unique<Watcher>("O", &trace))->set_process_mode(PM::ALWAYS);
        graph.set_paused(c.paused);
        // Drops whatever the setup and the pause logged, leaving only the effect of the switch
        // below.
        trace.clear();
        p->set_process_mode(c.after);
        // The comparison is exact, so it also fixes the order: the parent hears of the change
        // before its child.
        EXPECT_EQ(trace, c.expected);
    }
}

// Four siblings cover the four reactions to a pause: Game inherits and stops, Menu starts, Service
// runs in both states and Off in neither. The last two must therefore stay silent.
TEST(ProcessMode, PausingNotifiesNodesThatStopOrStartRunning) {
    Trace trace;
    SceneGraph graph;
    graph.root()->add_child(std::make_unique<Watcher>("Game", &trace));
    graph.root()
        ->add_child(std::make_unique<Watcher>("Menu", &trace))
        ->set_process_mode(PM::WHEN_PAUSED);
    graph.root()
        ->add_child(std::make_unique<Watcher>("Service", &trace))
        ->set_process_mode(PM::ALWAYS);
    graph.root()
        ->add_child(std::make_unique<Watcher>("Off", &trace))
        ->set_process_mode(PM::DISABLED);
    trace.clear();
    graph.set_paused(true);
    EXPECT_EQ(trace, (Trace{"paused:Game", "unpaused:Menu"}));
    trace.clear();
    // Setting the value the graph already has is no change and must not notify anyone a second
    // time.
    graph.set_paused(true);
    EXPECT_TRUE(trace.empty());
    graph.set_paused(false);
    EXPECT_EQ(trace, (Trace{"unpaused:Game", "paused:Menu"}));
}

// Sprite inherits through Enemy from Level, so one switch two levels up decides for both. Over the
// four steps Enemy runs in the first and last, giving 2. Sprite misses only the second, because
// its own mode frees it from Level before the third, giving 3.
TEST(ProcessMode, ModesSwitchedAtRunTimeApplyToTheNextStep) {
    SceneGraph graph;
    Node* level = graph.root()->add_new_child<Node>("Level");
    Watcher* enemy = level->add_child(std::make_unique<Watcher>("Enemy", nullptr));
    Watcher* sprite = enemy->add_child(std::make_unique<Watcher>("Sprite", nullptr));
    graph.step_physics(1);
    level->set_process_mode(PM::DISABLED);
    EXPECT_TRUE(sprite->is_disabled());
    graph.step_physics(1);
    sprite->set_process_mode(PM::PAUSABLE);  // keeps animating below a disabled ancestor
    graph.step_physics(1);
    level->set_process_mode(PM::INHERIT);
    graph.step_physics(1);
    EXPECT_EQ(enemy->physics_steps, 2);
    EXPECT_EQ(sprite->physics_steps, 3);
    EXPECT_EQ(sprite->frames, 3);
}

TEST(ProcessMode, TheCachedModeFollowsReparentingAndNodesOutsideTheGraph) {
    SceneGraph graph;
    Node* off = graph.root()->add_new_child<Node>("Off");
    off->set_process_mode(PM::DISABLED);
    Node* on = graph.root()->add_new_child<Node>("On");
    Watcher* w = off->add_child(std::make_unique<Watcher>("W", nullptr));
    EXPECT_TRUE(w->is_disabled());
    // W keeps INHERIT throughout. Only its parent changes, so a mode cached under Off would be
    // stale here and W would wrongly stay disabled.
    w->reparent(on);
    EXPECT_FALSE(w->is_disabled());
    graph.step_physics(1);
    EXPECT_EQ(w->physics_steps, 1);

    // Ownership passes to loose, so the node behind w stays alive outside the graph.
    std::unique_ptr<Node> loose = on->remove_child(w);
    // With no parent left to inherit from, INHERIT resolves to PAUSABLE, just as it does at the
    // top of a graph.
    EXPECT_EQ(loose->effective_process_mode(), PM::PAUSABLE);
    EXPECT_FALSE(loose->can_process());  // outside the graph nothing runs
    Node* holder = loose->add_new_child<Node>("Holder");
    loose->set_process_mode(PM::DISABLED);
    // Holder joined before the switch, so the new mode must travel down to existing children even
    // when the subtree belongs to no graph.
    EXPECT_TRUE(holder->is_disabled());
}

}  // namespace
}  // namespace tarvik
