// Order of per-frame and physics callbacks: priority across the whole tree, ties in tree order,
// and what happens to nodes added, removed or freed during a step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

using Trace = std::vector<std::string>;

// Logs "p:Name" from _process and "f:Name" from _physics_process, then runs an optional hook.
class Stepper : public Node {
public:
    // Both callbacks start switched on. A test that wants a silent node switches one off after
    // adding it. The trace is borrowed, must not be null and has to outlive the node.
    Stepper(std::string name, Trace* trace) : Node(std::move(name)), _trace(trace) {
        set_process(true);
        set_physics_process(true);
    }
    // Runs inside the physics callback, after the node has logged itself, so a hook can change the
    // tree in the middle of a step while its own entry is already in the trace.
    std::function<void(Stepper*)> on_physics;

protected:
    void _process(double) override { _trace->push_back("p:" + name()); }
    void _physics_process(double) override {
        _trace->push_back("f:" + name());
        if (on_physics) on_physics(this);
    }

private:
    Trace* _trace;
};

// The node is added first and given its priorities afterwards, so for non-zero values the order
// has to follow a priority changed on a node already in the tree. Returns a borrowed pointer, as
// the parent owns the node.
Stepper* add_stepper(Node* parent, const std::string& name, Trace* trace, int process_priority = 0,
                     int physics_priority = 0) {
    Stepper* s = parent->add_child(std::make_unique<Stepper>(name, trace));
    s->set_process_priority(process_priority);
    s->set_physics_process_priority(physics_priority);
    return s;
}

// Keeps the entries of one kind and cuts the two-character prefix: with kind 'f', "f:A1" becomes
// "A1" and "p:A1" is left out.
Trace only(const Trace& trace, char kind) {
    Trace out;
    for (const std::string& s : trace) {
        if (s[0] == kind) out.push_back(s.substr(2));
    }
    return out;
}

// Lower priorities run first, whatever the depth. In the second case A1 has process priority -5
// and leads, then A, B1 and C tie at 0 and follow depth-first tree order, and B with 5 comes last.
// Their physics priorities are all 0, so that order is plain tree order.
TEST(ProcessOrder, PriorityOrdersAcrossTheTreeAndTiesFollowTreeOrder) {
    struct NodeSpec {
        const char* parent;  // path from the root
        const char* name;
        int process_priority;
        int physics_priority;
    };
    struct Case {
        const char* name;
        std::vector<NodeSpec> nodes;
        Trace process;
        Trace physics;
    };
    const Case cases[] = {
        {"equal priorities run depth first in child order",
         {{".", "A", 0, 0}, {"A", "A1", 0, 0}, {".", "B", 0, 0}, {"B", "B1", 0, 0}},
         {"A", "A1", "B", "B1"},
         {"A", "A1", "B", "B1"}},
        {"a low priority deep in the tree runs before shallow nodes",
         {{".", "A", 0, 0},
          {"A", "A1", -5, 0},
          {".", "B", 5, 0},
          {"B", "B1", 0, 0},
          {".", "C", 0, 0}},
         {"A1", "A", "B1", "C", "B"},
         {"A", "A1", "B", "B1", "C"}},
        {"process and physics priorities are independent",
         {{".", "A", 10, -10}, {".", "B", 0, 0}, {".", "C", -10, 10}},
         {"C", "B", "A"},
         {"A", "B", "C"}},
        {"a parent's priority does not carry to its children",
         {{".", "A", 100, 0}, {"A", "A1", 0, 0}, {".", "B", 0, 0}},
         {"A1", "B", "A"},
         {"A", "A1", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace trace;
        SceneGraph graph;
        // The parent is looked up by path while the tree is being built, so a spec has to come
        // after the one that makes its parent. "." stands for the root itself.
        for (const NodeSpec& n : c.nodes) {
            add_stepper(graph.root()->get_node(n.parent), n.name, &trace, n.process_priority,
                        n.physics_priority);
        }
        graph.step_physics(1);
        EXPECT_EQ(only(trace, 'p'), c.process);
        EXPECT_EQ(only(trace, 'f'), c.physics);
    }
}

TEST(ProcessOrder, PhysicsCallbacksRunBeforeFrameCallbacks) {
    Trace trace;
    SceneGraph graph;
    add_stepper(graph.root(), "A", &trace);
    graph.step_physics(1);
    EXPECT_EQ(trace, (Trace{"f:A", "p:A"}));
}

// Each change is made between two steps, on a graph that has already run once, so an order kept
// from the first step has to be brought up to date before the second.
TEST(ProcessOrder, ChangesTakeEffectFromTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(Node* root, Stepper* a, Stepper* b, Trace* trace)> change;
        Trace after;  // physics order of the step after the change
    };
    const Case cases[] = {
        {"a raised priority moves the node back",
         [](Node*, Stepper* a, Stepper*, Trace*) { a->set_physics_process_priority(1); },
         {"B", "A"}},
        {"moving a child changes the tie order",
         [](Node* root, Stepper*, Stepper* b, Trace*) { root->move_child(b, 0); },
         {"B", "A"}},
        {"switching a callback off stops it",
         [](Node*, Stepper* a, Stepper*, Trace*) { a->set_physics_process(false); },
         {"B"}},
        {"switching it back on restores its place",
         [](Node*, Stepper* a, Stepper*, Trace*) {
             // Off and on again between steps leaves the node where it was. If switching on simply
             // appended it, the result would be B, A.
             a->set_physics_process(false);
             a->set_physics_process(true);
         },
         {"A", "B"}},
        {"a node added between steps is inserted at its place in tree order",
         [](Node*, Stepper* a, Stepper*, Trace* trace) { add_stepper(a, "A1", trace); },
         {"A", "A1", "B"}},
        {"a node added between steps with a low priority goes first",
         [](Node* root, Stepper*, Stepper*, Trace* trace) { add_stepper(root, "C", trace, 0, -1); },
         {"C", "A", "B"}},
        {"a node moved between steps takes its new place",
         [](Node*, Stepper* a, Stepper* b, Trace*) { a->reparent(b); },
         {"B", "A"}},
        {"a node moved and added between steps joins in tree order",
         [](Node* root, Stepper*, Stepper*, Trace* trace) {
             // C arrives as the last child and is then moved to the front, both before the next
             // step. Its place must come from the tree at that step, not from where it stood on
             // arrival, which would give A, B, C.
             Stepper* c = add_stepper(root, "C", trace);
             root->move_child(c, 0);
         },
         {"C", "A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace trace;
        SceneGraph graph;
        Stepper* a = add_stepper(graph.root(), "A", &trace);
        Stepper* b = add_stepper(graph.root(), "B", &trace);
        graph.step_physics(1);
        c.change(graph.root(), a, b, &trace);
        // The first step logged A and B in their old order. Only the step after the change may
        // count.
        trace.clear();
        graph.step_physics(1);
        EXPECT_EQ(only(trace, 'f'), c.after);
    }
}

// The hook runs from A's callback, before B and C had their turn. What stops or leaves must be
// skipped at once, while what joins waits: even B, removed and put straight back, is not called
// until the next step.
TEST(ProcessOrder, ChangesDuringAStep) {
    struct Case {
        const char* name;
        // Run from A's physics callback, A being first of A, B, C.
        std::function<void(Stepper* a, Trace* trace, std::unique_ptr<Node>* keep)> during;
        Trace same_step;
        Trace next_step;
    };
    const Case cases[] = {
        {"a node added during a step starts in the next one",
         [](Stepper* a, Trace* trace, std::unique_ptr<Node>*) {
             // D would come after C in tree order, so its absence from this step shows that
             // arrivals wait even when their place has not been passed yet.
             add_stepper(a->parent(), "D", trace);
         },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
        {"a node removed during a step is not called afterwards",
         [](Stepper* a, Trace*, std::unique_ptr<Node>* keep) {
             *keep = a->parent()->remove_child(a->parent()->get_node("B"));
         },
         {"A", "C"},
         {"A", "C"}},
        {"a node destroyed during a step is not called afterwards",
         [](Stepper* a, Trace*, std::unique_ptr<Node>*) {
             // The reset destroys B at once, while the step that was about to call it is still
             // under way. The step must not touch the freed node.
             a->parent()->remove_child(a->parent()->get_node("B")).reset();
         },
         {"A", "C"},
         {"A", "C"}},
        {"a subtree removed during a step is not called afterwards",
         [](Stepper* a, Trace*, std::unique_ptr<Node>*) {
             // C1 sits below C, so this takes a parent and its child away together.
             a->parent()->remove_child(a->parent()->get_node("C")).reset();
         },
         {"A", "B"},
         {"A", "B"}},
        {"a callback switched off during a step is not called afterwards",
         [](Stepper* a, Trace*, std::unique_ptr<Node>*) {
             static_cast<Stepper*>(a->parent()->get_node("C"))->set_physics_process(false);
         },
         {"A", "B"},
         {"A", "B"}},
        {"a callback switched off and on again during a step still runs in it",
         [](Stepper* a, Trace*, std::unique_ptr<Node>*) {
             // The cast holds because the setup below creates C through add_stepper(). Only the
             // callback is toggled and C never leaves the tree, so it keeps its turn, unlike a
             // node removed and added back.
             auto* c = static_cast<Stepper*>(a->parent()->get_node("C"));
             c->set_physics_process(false);
             c->set_physics_process(true);
         },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"a node disabled during a step is not called afterwards",
         [](Stepper* a, Trace*, std::unique_ptr<Node>*) {
             a->parent()->get_node("B")->set_process_mode(ProcessMode::DISABLED);
         },
         {"A", "C"},
         {"A", "C"}},
        {"a node disabled and enabled again during a step still runs in it",
         [](Stepper* a, Trace*, std::unique_ptr<Node>*) {
             Node* b = a->parent()->get_node("B");
             // INHERIT is the mode B started with, so by the time its turn comes it can run again
             // and must not have lost its place.
             b->set_process_mode(ProcessMode::DISABLED);
             b->set_process_mode(ProcessMode::INHERIT);
         },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"a child switched on under a parent disabled meanwhile stays still with it",
         [](Stepper* a, Trace*, std::unique_ptr<Node>*) {
             Node* c = a->parent()->get_node("C");
             // C1 starts with its physics callback off, so it has to join before its parent is
             // disabled. It inherits from C, so neither may run in this step or in the next.
             static_cast<Stepper*>(c->get_node("C1"))->set_physics_process(true);
             c->set_process_mode(ProcessMode::DISABLED);
         },
         {"A", "B"},
         {"A", "B"}},
        {"a parent disabled during a step stops the children that inherit from it",
         [](Stepper* a, Trace*, std::unique_ptr<Node>*) {
             // Disables Holder, from which A, B and C all inherit. A is already in the trace
             // because its callback is running, so this step ends with A alone and the next one is
             // empty.
             a->parent()->set_process_mode(ProcessMode::DISABLED);
         },
         {"A"},
         {}},
        {"a node removed and added back waits for the next step",
         [](Stepper* a, Trace*, std::unique_ptr<Node>*) {
             Node* parent = a->parent();
             // remove_child() hands over ownership and add_child() takes it straight back, now as
             // the last child. That is why the next step gives A, C, B.
             parent->add_child(parent->remove_child(parent->get_node("B")));
         },
         {"A", "C"},
         {"A", "C", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace trace;
        // Keeps the removed B alive, so that case shows a living node being skipped, apart from
        // the cases that destroy it. Declared after the trace, which B points to, so B is
        // destroyed first.
        std::unique_ptr<Node> kept;
        SceneGraph graph;
        // The tested nodes sit below an extra parent so that a case can disable all of them
        // without changing the root.
        Node* holder = graph.root()->add_new_child<Node>("Holder");
        Stepper* a = add_stepper(holder, "A", &trace);
        add_stepper(holder, "B", &trace);
        Stepper* cc = add_stepper(holder, "C", &trace);
        // C1 is silent in physics by default, so it appears in none of the expected orders.
        add_stepper(cc, "C1", &trace)->set_physics_process(false);
        bool once = true;
        // A's callback runs in both steps, but the change may happen only once. A second run
        // would, for example, look for a B that is already gone, or add another D.
        a->on_physics = [&](Stepper* self) {
            if (once) c.during(self, &trace, &kept);
            once = false;
        };
        graph.step_physics(1);
        EXPECT_EQ(only(trace, 'f'), c.same_step);
        trace.clear();
        graph.step_physics(1);
        EXPECT_EQ(only(trace, 'f'), c.next_step);
    }
}

// Compares two ways to the same order: the one kept up while nodes come and go, and the one built
// from the tree after a priority change. They have to agree after every round.
TEST(ProcessOrder, InsertingArrivalsGivesTheSameOrderAsARebuild) {
    // A scripted mix of arrivals (one or many between steps) and removals; after each step the
    // order must equal what a rebuild from the tree gives.
    Trace trace;
    SceneGraph graph;
    Stepper* anchor = add_stepper(graph.root(), "Anchor", &trace);  // never freed
    // Weak handles: an entry reads as null once its node is freed. Entries are never erased, so
    // later draws can hit dead ones and each get() has to be checked.
    std::vector<Ref<Stepper>> nodes{add_stepper(graph.root(), "N0", &trace)};
    // The fixed seed makes each run follow the same script, so a failure in a given round can be
    // repeated.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // Unsigned arithmetic wraps, which this kind of generator relies on. The shift drops the
        // low bits, which repeat after short cycles and would make small remainders regular.
        return (seed >> 8) % n;
    };
    int made = 1;
    for (int round = 0; round < 40; ++round) {
        // Rounds 9, 19, 29 and 39 add 50 nodes at once, the others one to three.
        const uint32_t arrivals = round % 10 == 9 ? 50 : 1 + next(3);  // sometimes past the cap
        for (uint32_t i = 0; i < arrivals; ++i) {
            Node* parent = graph.root();
            // A dead entry falls back to the root. As new nodes join the list at once, a node can
            // also go below one made earlier in the same round, before either has run.
            if (Stepper* p = nodes[next(uint32_t(nodes.size()))].get()) parent = p;
            // Gives -2 to 2. The cast comes first because subtracting 2 from an unsigned 0 would
            // wrap to a huge number.
            const int priority = int(next(5)) - 2;
            nodes.emplace_back(
                add_stepper(parent, "N" + std::to_string(made++), &trace, 0, priority));
        }
        // The victim is drawn in every round but freed only in each third one, starting with round
        // 0.
        if (Stepper* victim = nodes[next(uint32_t(nodes.size()))].get(); victim && round % 3 == 0) {
            victim->queue_free();
        }
        // This step takes in the arrivals and carries out the queued free. The next one runs on a
        // settled tree, and only that one is recorded.
        graph.step_physics(1);
        trace.clear();
        graph.step_physics(1);
        const Trace incremental = trace;
        // A priority change forces a rebuild from the tree.
        anchor->set_physics_process_priority(1);
        // Back to 0, so both recordings are made with equal priorities and a difference can only
        // come from how the order was reached.
        anchor->set_physics_process_priority(0);
        trace.clear();
        graph.step_physics(1);
        // Compares the full trace, frame callbacks included, and stops at the first round that
        // differs, since later rounds would build on the same state.
        ASSERT_EQ(trace, incremental) << "round " << round;
        trace.clear();
    }
}

}  // namespace
}  // namespace tarvik
