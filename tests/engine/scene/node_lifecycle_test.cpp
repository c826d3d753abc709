// Enter, ready and exit order, node_added, and the tree staying sound when callbacks change it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

using Trace = std::vector<std::string>;

// Writes "enter:A", "ready:A", "exit:A" into a shared log and runs an optional hook after.
class Probe : public Node {
public:
    // The log isn't owned. It must outlive the probe, whose exit may run as late as the graph's
    // shutdown.
    Probe(std::string name, Trace* log) : Node(std::move(name)), _log(log) {}
    // Each hook gets the probe itself, so it can be set before the node is placed and still reach
    // its parent and siblings later.
    std::function<void(Probe*)> on_enter, on_ready, on_exit;

protected:
    void _enter_tree() override { step("enter", on_enter); }
    void _ready() override { step("ready", on_ready); }
    void _exit_tree() override { step("exit", on_exit); }

private:
    // Writes the entry before calling the hook, so everything the hook sets off is logged behind
    // it. The expected orders below rely on this.
    void step(const char* what, const std::function<void(Probe*)>& hook) {
        _log->push_back(std::string(what) + ":" + name());
        if (hook) hook(this);
    }
    Trace* _log;
};

// The parent owns the new probe. The pointer keeps the type Probe so that a test can set hooks on
// it.
Probe* add_probe(Node* parent, const std::string& name, Trace* log) {
    return parent->add_child(std::make_unique<Probe>(name, log));
}

// A{B{C}, D} built off the tree, so adding A enters it all at once.
std::unique_ptr<Probe> make_abcd(Trace* log) {
    auto a = std::make_unique<Probe>("A", log);
    Probe* b = add_probe(a.get(), "B", log);
    add_probe(b, "C", log);
    add_probe(a.get(), "D", log);
    return a;
}

TEST(NodeLifecycle, EnterReadyAndExitRunInTreeOrder) {
    struct Case {
        const char* name;
        std::function<void(SceneGraph&, Trace*)> act;
        Trace expected;
    };
    const Case cases[] = {
        {"subtree enters top-down and is ready bottom-up",
         [](SceneGraph& g, Trace* log) { g.root()->add_child(make_abcd(log)); },
         {"enter:A", "enter:B", "enter:C", "enter:D", "ready:C", "ready:B", "ready:D", "ready:A"}},
        {"subtree exits bottom-up, last child first",
         [](SceneGraph& g, Trace* log) {
             // The log is cleared so that only the exits remain. The result of remove_child is
             // dropped, which destroys the subtree right away, yet each node exits just once.
             Node* a = g.root()->add_child(make_abcd(log));
             log->clear();
             g.root()->remove_child(a);
         },
         {"exit:D", "exit:C", "exit:B", "exit:A"}},
        {"child added in the parent's enter is ready before the parent and its siblings",
         [](SceneGraph& g, Trace* log) {
             auto a = std::make_unique<Probe>("A", log);
             add_probe(a.get(), "B", log);
             // X is added while A is still in its enter callback, before the walk reaches B. A
             // already counts as inside, so add_child enters X and makes it ready at once. The
             // walk goes on with B and does not enter X again.
             a->on_enter = [log](Probe* self) { add_probe(self, "X", log); };
             g.root()->add_child(std::move(a));
         },
         {"enter:A", "enter:X", "ready:X", "enter:B", "ready:B", "ready:A"}},
        {"child added in the parent's ready is ready before that ready returns",
         [](SceneGraph& g, Trace* log) {
             auto a = std::make_unique<Probe>("A", log);
             add_probe(a.get(), "B", log);
             // By now B is ready and A's own callback is running. X enters and becomes ready
             // inside add_probe, so both entries come before "ready-done:A".
             a->on_ready = [log](Probe* self) {
                 add_probe(self, "X", log);
                 log->push_back("ready-done:A");
             };
             g.root()->add_child(std::move(a));
         },
         {"enter:A", "enter:B", "ready:B", "ready:A", "enter:X", "ready:X", "ready-done:A"}},
        {"a node added again enters again but is not ready a second time",
         [](SceneGraph& g, Trace* log) {
             auto a = std::make_unique<Probe>("A", log);
             add_probe(a.get(), "B", log);
             Node* placed = g.root()->add_child(std::move(a));
             // The nodes stay alive in taken and remember that they were ready, so the second
             // add_child brings only the enter callbacks.
             std::unique_ptr<Node> taken = g.root()->remove_child(placed);
             g.root()->add_child(std::move(taken));
         },
         {"enter:A", "enter:B", "ready:B", "ready:A", "exit:B", "exit:A", "enter:A", "enter:B"}},
        {"a sibling taken out by an enter callback is skipped",
         [](SceneGraph& g, Trace* log) {
             auto a = std::make_unique<Probe>("A", log);
             Probe* b = add_probe(a.get(), "B", log);
             add_probe(a.get(), "C", log);
             add_probe(a.get(), "D", log);
             // A std::function must be copyable and a unique_ptr isn't, hence the shared_ptr
             // around it. Holding C alive shows that it is skipped for having left, not for being
             // destroyed.
             auto kept = std::make_shared<std::unique_ptr<Node>>();
             b->on_enter = [kept](Probe* self) {
                 *kept = self->parent()->remove_child(self->parent()->get_node("C"));
             };
             // Taking C out while B enters moves D from index 2 to 1. The walk must neither visit
             // C nor jump over D.
             g.root()->add_child(std::move(a));
         },
         {"enter:A", "enter:B", "enter:D", "ready:B", "ready:D", "ready:A"}},
        {"a sibling destroyed by an exit callback exits once and is not visited again",
         [](SceneGraph& g, Trace* log) {
             auto a = std::make_unique<Probe>("A", log);
             add_probe(a.get(), "B", log);
             Probe* c = add_probe(a.get(), "C", log);
             // Exits run from the last child to the first, so C's hook comes while B is still to
             // be visited. remove_child makes B exit, and gone destroys it when the hook returns.
             // The walk must not touch B after that.
             c->on_exit = [](Probe* self) {
                 std::unique_ptr<Node> gone =
                     self->parent()->remove_child(self->parent()->get_node("B"));
             };
             Node* placed = g.root()->add_child(std::move(a));
             log->clear();
             g.root()->remove_child(placed);
         },
         {"exit:C", "exit:B", "exit:A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace log;  // before the graph: its shutdown still writes exits
        SceneGraph graph;
        // The graph is new for each case, and the log is compared before its shutdown can add more
        // exits.
        c.act(graph, &log);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(NodeLifecycle, NodeAddedReportsParentsFirstAndNodeRemovedChildrenFirst) {
    // Both are declared before the graph, as the probes and the signal handlers write to them for
    // as long as it lives.
    Trace log, events;
    SceneGraph graph;
    graph.node_added.connect([&](Node* n) { events.push_back("added:" + n->name()); });
    graph.node_removed.connect([&](Node* n) { events.push_back("removed:" + n->name()); });
    Node* a = graph.root()->add_child(make_abcd(&log));
    graph.root()->remove_child(a);
    // A parent is reported before its children on the way in and after them on the way out, so a
    // listener that keeps its own copy of the tree always has the parent at hand.
    EXPECT_EQ(events, (Trace{"added:A", "added:B", "added:C", "added:D", "removed:D", "removed:C",
                             "removed:B", "removed:A"}));
}

TEST(NodeLifecycle, ReadyIsReportedOnceAndSignalsFollowTheCallbacks) {
    Trace log, signals;
    SceneGraph graph;
    auto a = std::make_unique<Probe>("A", &log);
    // Connected before add_child, because the first enter and ready happen inside that call.
    a->tree_entered.connect([&] { signals.push_back("tree_entered"); });
    a->ready_signal.connect([&] { signals.push_back("ready"); });
    a->tree_exiting.connect([&] { signals.push_back("tree_exiting"); });
    a->tree_exited.connect([&] { signals.push_back("tree_exited"); });
    Probe* placed = graph.root()->add_child(std::move(a));
    EXPECT_TRUE(placed->is_ready());
    EXPECT_TRUE(placed->is_inside_tree());
    // Holding the node in taken keeps placed valid for the checks that follow.
    std::unique_ptr<Node> taken = graph.root()->remove_child(placed);
    EXPECT_FALSE(placed->is_inside_tree());
    // Being ready outlasts the removal, which is why the second entry below adds "tree_entered"
    // but no second "ready".
    EXPECT_TRUE(placed->is_ready());
    graph.root()->add_child(std::move(taken));
    EXPECT_EQ(signals,
              (Trace{"tree_entered", "ready", "tree_exiting", "tree_exited", "tree_entered"}));
}

TEST(NodeLifecycle, NodesOutsideTheGraphGetNoCallbacksUntilTheyEnter) {
    Trace log;
    std::unique_ptr<Probe> a = make_abcd(&log);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a->is_inside_tree());
    EXPECT_EQ(a->graph(), nullptr);
    SceneGraph graph;
    Node* placed = graph.root()->add_child(std::move(a));
    // Adding A gives the graph to the whole subtree, here checked two levels below it.
    EXPECT_EQ(placed->get_node("B/C")->graph(), &graph);
}

TEST(NodeLifecycle, ReparentExitsAndEntersWithoutAnotherReady) {
    Trace log;
    SceneGraph graph;
    Probe* a = add_probe(graph.root(), "A", &log);
    Probe* b = add_probe(graph.root(), "B", &log);
    Probe* c = add_probe(a, "C", &log);
    log.clear();
    // C goes straight from one parent to the other and stays owned by the tree, so c is still
    // valid. It was ready before the move and gets no second ready.
    c->reparent(b);
    EXPECT_EQ(log, (Trace{"exit:C", "enter:C"}));
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(c->path(), "/root/B/C");
}

TEST(NodeLifecycle, CyclesAndForeignChildrenAreRefused) {
    SceneGraph graph;
    LogCapture capture;
    Node* a = graph.root()->add_new_child<Node>("A");
    Node* b = a->add_new_child<Node>("B");
    // Moving B below itself, or A below its own child B, would cut the branch off from the root
    // and leave a cycle. Both are refused and the parents stay as they were.
    b->reparent(b);
    a->reparent(b);
    EXPECT_EQ(a->parent(), graph.root());
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(capture.contains("Node A: cannot move a node below itself"));
    Node stranger("Stranger");
    // stranger is a local variable. Handing it out in a unique_ptr would destroy it twice, so the
    // answer for a node that isn't a child is null.
    EXPECT_EQ(a->remove_child(&stranger), nullptr);
    EXPECT_TRUE(capture.contains("Node A: remove_child of a node that is not its child"));
}

TEST(NodeLifecycle, GraphShutdownRunsExitCallbacks) {
    Trace log;
    {
        SceneGraph graph;
        graph.root()->add_child(make_abcd(&log));
        // The enter and ready entries are dropped here. Closing the scope destroys the graph while
        // the log is still alive, and the exits come in the same order as for remove_child.
        log.clear();
    }
    EXPECT_EQ(log, (Trace{"exit:D", "exit:C", "exit:B", "exit:A"}));
}

}  // namespace
}  // namespace tarvik
