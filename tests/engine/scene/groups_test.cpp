// Groups: members in tree order whatever order they joined in, and only while in the graph.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

using Names = std::vector<std::string>;

// Keeps the order of the nodes, so comparing the result checks tree order as well as membership.
Names names_of(const std::vector<Node*>& nodes) {
    Names out;
    for (const Node* n : nodes) out.push_back(n->name());
    return out;
}

// root/{A/{A1, A2}, B/{B1}}; nodes join "enemy" in the order of `joins`.
struct Tree {
    // Declared first because the node pointers below are initialised from it, each parent before
    // its children.
    SceneGraph graph;
    Node* a = graph.root()->add_new_child<Node>("A");
    Node* a1 = a->add_new_child<Node>("A1");
    Node* a2 = a->add_new_child<Node>("A2");
    Node* b = graph.root()->add_new_child<Node>("B");
    Node* b1 = b->add_new_child<Node>("B1");
};

TEST(Groups, MembersComeInTreeOrder) {
    struct Case {
        const char* name;
        Names joins;
        std::function<void(Tree&)> then;
        Names expected;
    };
    const Case cases[] = {
        {"joined in tree order", {"A", "A1", "A2", "B1"}, nullptr, {"A", "A1", "A2", "B1"}},
        {"joined backwards", {"B1", "A2", "A1", "B"}, nullptr, {"A1", "A2", "B", "B1"}},
        {"a moved child moves in the group",
         {"A1", "A2"},
         [](Tree& t) { t.a->move_child(t.a2, 0); },
         {"A2", "A1"}},
        {"a moved parent carries its children",
         {"A1", "B1"},
         [](Tree& t) { t.graph.root()->move_child(t.b, 0); },
         {"B1", "A1"}},
        {"a node that leaves the graph leaves the group",
         {"A1", "A2", "B1"},
         [](Tree& t) { t.a2->queue_free(); },
         {"A1", "B1"}},
        {"a node that joins outside the graph counts once it enters",
         {"A1"},
         [](Tree& t) {
             // The node joins while it has no graph and counts from add_child on. It lands behind
             // A1 and A2 under A. Moving B to the front then changes nothing in the result, as
             // neither B nor B1 is a member in this case.
             auto n = std::make_unique<Node>("New");
             n->add_to_group("enemy");
             t.a->add_child(std::move(n));
             t.graph.root()->move_child(t.b, 0);
         },
         {"A1", "New"}},
        {"leaving the group",
         {"A1", "A2"},
         [](Tree& t) { t.a1->remove_from_group("enemy"); },
         {"A2"}},
        {"reparented members follow",
         {"A1", "B1"},
         [](Tree& t) { t.b1->reparent(t.a); },
         {"A1", "B1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        // find_child looks below the direct children by default, so it reaches A1 from the root.
        // Its result is used unchecked: each name in joins must exist in the tree.
        for (const std::string& n : c.joins) t.graph.root()->find_child(n)->add_to_group("enemy");
        if (c.then) c.then(t);
        // Needed for the queue_free case, where A2 stays a member until the frame ends.
        t.graph.step_physics(1);
        EXPECT_EQ(names_of(t.graph.nodes_in_group("enemy")), c.expected);
        // Both sides need at least one member: front() of an empty list is undefined, so a case
        // that expects nobody can't go in this table.
        EXPECT_EQ(t.graph.first_node_in_group("enemy")->name(), c.expected.front());
    }
}

TEST(Groups, MembershipQueriesAndUnknownGroups) {
    Tree t;
    t.a1->add_to_group("enemy");
    // Joining twice is the same as joining once: one entry in groups() and one in the graph's
    // list.
    t.a1->add_to_group("enemy");
    EXPECT_TRUE(t.a1->is_in_group("enemy"));
    EXPECT_FALSE(t.a2->is_in_group("enemy"));
    EXPECT_EQ(t.a1->groups(), (Names{"enemy"}));
    EXPECT_EQ(t.graph.nodes_in_group("enemy").size(), 1u);
    EXPECT_TRUE(t.graph.nodes_in_group("nobody").empty());
    EXPECT_EQ(t.graph.first_node_in_group("nobody"), nullptr);
    // The node remembers its group but the graph no longer lists it, so it would count again on
    // coming back.
    std::unique_ptr<Node> out = t.a->remove_child(t.a1);
    EXPECT_TRUE(out->is_in_group("enemy")) << "membership stays with the node";
    EXPECT_TRUE(t.graph.nodes_in_group("enemy").empty());
}

TEST(Groups, ForEachVisitsASnapshotAndSkipsMembersTakenOutMeanwhile) {
    Tree t;
    // The snapshot is A1, A2, B1. While A1 is visited, A2 leaves and Extra joins below B. A2 is
    // skipped although kept holds it alive, so leaving is what counts, not being destroyed. Extra
    // came after the snapshot and has to wait for another pass.
    for (Node* n : {t.a1, t.a2, t.b1}) n->add_to_group("enemy");
    Names visited;
    std::unique_ptr<Node> kept;
    t.graph.for_each_in_group("enemy", [&](Node* n) {
        visited.push_back(n->name());
        if (n == t.a1) {
            kept = t.a->remove_child(t.a2);
            auto extra = std::make_unique<Node>("Extra");
            extra->add_to_group("enemy");
            t.b->add_child(std::move(extra));
        }
    });
    EXPECT_EQ(visited, (Names{"A1", "B1"}));
}

}  // namespace
}  // namespace tarvik
