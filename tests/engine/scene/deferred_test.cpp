// Deferred calls and frees at the end of the frame, and weak handles turning null.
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

// Logs "exit:Name" when it leaves the graph and "delete:Name" when it is about to be freed.
class Mortal : public Node {
public:
    // The trace isn't owned and must outlive the node, which still writes to it while it is being
    // torn down.
    Mortal(std::string name, Trace* trace) : Node(std::move(name)), _trace(trace) {}
    std::function<void()> on_exit;

protected:
    // The entry is written before the hook runs, so whatever the hook causes shows up after it in
    // the trace.
    void _exit_tree() override {
        _trace->push_back("exit:" + name());
        if (on_exit) on_exit();
    }
    void _notification(int what) override {
        if (what == NOTIFICATION_PREDELETE) _trace->push_back("delete:" + name());
    }

private:
    Trace* _trace;
};

// root/{P/C, Q}
struct World {
    // Declared before the graph so that it is destroyed after it: the graph's shutdown runs exit
    // callbacks that still write here.
    Trace trace;
    SceneGraph graph;
    // Members are initialised in the order they are declared, so p must come after graph and c
    // after p. The parents own the nodes; these pointers dangle once a node is freed.
    Mortal* p = graph.root()->add_child(std::make_unique<Mortal>("P", &trace));
    Mortal* c = p->add_child(std::make_unique<Mortal>("C", &trace));
    Mortal* q = graph.root()->add_child(std::make_unique<Mortal>("Q", &trace));
    // The tag is captured by value because the call runs long after this function has returned. If
    // bound is given and that object is gone by then, the call is skipped.
    void call(const std::string& tag, const Object* bound = nullptr) {
        graph.call_deferred([this, tag] { trace.push_back(tag); }, bound);
    }
};

TEST(Deferred, CallsThenFreesInRequestOrder) {
    struct Case {
        const char* name;
        std::function<void(World&)> requests;
        Trace expected;
    };
    const Case cases[] = {
        {"calls run in request order, frees after every call",
         [](World& w) {
             w.call("a");
             w.q->queue_free();
             w.call("b");
         },
         {"a", "b", "exit:Q", "delete:Q"}},
        {"a call requested during the flush runs in the same flush, before the frees",
         [](World& w) {
             // This call and "b" are already queued when the flush starts, so "c" goes behind "b".
             // The free of Q waits until no call is left.
             w.graph.call_deferred([&w] {
                 w.trace.push_back("a");
                 w.call("c");
             });
             w.q->queue_free();
             w.call("b");
         },
         {"a", "b", "c", "exit:Q", "delete:Q"}},
        {"a call bound to a node freed meanwhile is skipped",
         [](World& w) {
             // Resetting the returned pointer destroys Q on the spot, in the middle of the flush,
             // so the next call finds its bound object gone.
             w.graph.call_deferred([&w] { w.graph.root()->remove_child(w.q).reset(); });
             w.call("bound to Q", w.q);
             w.call("unbound");
         },
         {"exit:Q", "unbound"}},  // destroyed directly, so no PREDELETE
        {"freeing a parent frees its children: exits bottom-up, deletes top-down",
         [](World& w) {
             // C goes together with P, so its own request has nothing left to free and adds no
             // second exit or delete.
             w.p->queue_free();
             w.c->queue_free();
         },
         {"exit:C", "exit:P", "delete:P", "delete:C"}},
        {"a child freed before its parent goes first; asking twice is harmless",
         [](World& w) {
             // C is freed first and P then has no child left to take along. The repeated requests,
             // through the node or through the graph, add nothing.
             w.c->queue_free();
             w.p->queue_free();
             w.p->queue_free();
             w.graph.queue_free(w.c);
         },
         {"exit:C", "delete:C", "exit:P", "delete:P"}},
        {"work asked for by an exit callback runs in the same end of frame",
         [](World& w) {
             // The hook runs while the frees are being carried out, and its requests start another
             // round: again the call first, then P with its child.
             w.q->on_exit = [&w] {
                 w.call("from exit");
                 w.p->queue_free();
             };
             w.q->queue_free();
         },
         {"exit:Q", "delete:Q", "from exit", "exit:C", "exit:P", "delete:P", "delete:C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        c.requests(w);
        EXPECT_EQ(w.trace, Trace{}) << "nothing may run before the end of the frame";
        // The end of this step is where the queued calls and frees run.
        w.graph.step_physics(1);
        EXPECT_EQ(w.trace, c.expected);
    }
}

TEST(Deferred, WeakHandlesTurnNullWhenTheNodeIsFreed) {
    Trace trace;
    SceneGraph graph;
    Mortal* p = graph.root()->add_child(std::make_unique<Mortal>("P", &trace));
    Mortal* c = p->add_child(std::make_unique<Mortal>("C", &trace));
    Ref<Node> parent_ref(p);
    Ref<Mortal> child_ref(c);
    p->queue_free();
    // The mark is set at once, but the node stays alive and usable until the frame ends.
    EXPECT_TRUE(p->is_queued_for_deletion());
    EXPECT_EQ(parent_ref.get(), p) << "still alive until the end of the frame";
    graph.step_physics(1);
    EXPECT_FALSE(parent_ref);
    // C was never queued itself; its handle turns null because it was destroyed along with its
    // parent.
    EXPECT_EQ(child_ref.get(), nullptr);
    EXPECT_EQ(graph.root()->child_count(), 0u);
}

TEST(Deferred, FreeOutsideTheGraphAndOfTheRoot) {
    LogCapture capture;
    SceneGraph graph;
    // The request for the root is refused with a log line, and the one for null does nothing.
    graph.queue_free(graph.root());
    graph.queue_free(nullptr);
    graph.step_physics(1);
    EXPECT_NE(graph.root(), nullptr);
    EXPECT_TRUE(capture.contains("SceneGraph: the root cannot be freed"));

    // Outside a graph there is no frame end: a child is freed at once, a lone node is kept.
    Node loose("Loose");
    Ref<Node> child(loose.add_new_child<Node>("Child"));
    child->queue_free();
    EXPECT_FALSE(child);
    // This node is a local variable that nothing else owns, so deleting it would be undefined
    // behaviour. The request is only logged.
    loose.queue_free();
    EXPECT_TRUE(capture.contains("Node Loose: queue_free of a node outside any tree"));

    // A node taken out of the tree after being queued belongs to whoever took it.
    Node* taken = graph.root()->add_new_child<Node>("Taken");
    taken->queue_free();
    // The request is still queued while held now owns the node. Freeing it at the end of the frame
    // would have it deleted a second time by held, so the graph logs and leaves it alone.
    std::unique_ptr<Node> held = graph.root()->remove_child(taken);
    graph.step_physics(1);
    EXPECT_EQ(held.get(), taken);
    EXPECT_TRUE(capture.contains("SceneGraph: cannot free Taken"));
}

TEST(Deferred, ACallThatKeepsRequestingItselfDoesNotHangTheFrame) {
    LogCapture capture;
    SceneGraph graph;
    int calls = 0;
    // Each run queues one more, so a flush that went on until the queue was empty would never end.
    std::function<void()> again = [&] {
        ++calls;
        graph.call_deferred(again);
    };
    graph.call_deferred(again);
    graph.step_physics(1);
    // More than one run shows that new requests join the current flush. The exact limit is left
    // open here.
    EXPECT_GT(calls, 1);
    EXPECT_TRUE(capture.contains("SceneGraph: deferred calls keep asking for more"));
    const int after_first = calls;
    graph.step_physics(1);
    EXPECT_GT(calls, after_first) << "the rest runs in the next frame";
}

}  // namespace
}  // namespace tarvik
