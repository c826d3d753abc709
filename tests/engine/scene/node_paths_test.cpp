// Automatic names, paths, lookups and wildcard search.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/scene_graph.h"
#include "engine/scene/timer.h"

namespace tarvik {
namespace {

TEST(NodeNames, ChildrenGetUniqueNamesAmongSiblings) {
    struct Case {
        const char* name;
        std::vector<std::string> siblings;  // added first, in order
        std::string wanted;
        // Adds a Timer instead of a plain Node, to show where the automatic name gets its middle
        // part.
        bool as_timer;
        std::string expected;
    };
    const Case cases[] = {
        {"a free name is kept", {"A"}, "B", false, "B"},
        {"an unnamed child gets an automatic name", {}, "", false, "@Node@1"},
        {"a taken name gets an automatic name", {"A"}, "A", false, "@Node@1"},
        {"automatic names skip names already taken", {"@Node@1"}, "", false, "@Node@2"},
        {"the automatic name carries the class", {}, "", true, "@Timer@1"},
        {"a slash cannot split the name into a path", {}, "a/b", false, "a_b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is in no graph: names are kept unique among siblings without one.
        Node parent("P");
        for (const std::string& s : c.siblings) parent.add_new_child<Node>(s);
        std::unique_ptr<Node> child = c.as_timer ? std::unique_ptr<Node>(std::make_unique<Timer>())
                                                 : std::make_unique<Node>();
        // The child has no siblings yet, so a clash can't show here. It is settled when add_child
        // puts it next to the others.
        child->set_name(c.wanted);
        EXPECT_EQ(parent.add_child(std::move(child))->name(), c.expected);
    }
}

TEST(NodeNames, ManyUnnamedSiblingsAllDifferAndBeginWithAt) {
    Node parent("P");
    std::set<std::string> names;
    // A set drops duplicates, so a size of 200 proves that no two names were equal.
    for (int i = 0; i < 200; ++i) names.insert(parent.add_new_child<Node>()->name());
    EXPECT_EQ(names.size(), 200u);
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // test for the prefix.
    for (const std::string& n : names) EXPECT_EQ(n.rfind("@Node@", 0), 0u) << n;
}

TEST(NodeNames, RenamingIntoASiblingsNameGivesAnAutomaticName) {
    Node parent("P");
    parent.add_new_child<Node>("A");
    Node* b = parent.add_new_child<Node>("B");
    // A node doesn't clash with itself, so setting the name it already has keeps it.
    b->set_name("B");
    EXPECT_EQ(b->name(), "B");
    b->set_name("A");
    EXPECT_EQ(b->name(), "@Node@1");
    // The node that had the name first keeps it; the one being renamed gets the automatic name.
    EXPECT_EQ(parent.get_node("A")->index(), 0);
}

// root/Level/{Player/Gun, Enemies/E1}
struct Level {
    // The nodes below are created from the graph and from each other, so the order of these
    // members matters.
    SceneGraph graph;
    Node* level = graph.root()->add_new_child<Node>("Level");
    Node* player = level->add_new_child<Node>("Player");
    Node* gun = player->add_new_child<Node>("Gun");
    Node* enemies = level->add_new_child<Node>("Enemies");
    Node* e1 = enemies->add_new_child<Node>("E1");
};

TEST(NodePaths, GetNodeResolvesRelativeAndAbsolutePaths) {
    Level t;
    struct Case {
        Node* from;
        const char* path;
        Node* expected;
    };
    // An absolute path begins with the name of the root itself, so "/other/Level" finds nothing. A
    // slash at the end is ignored, going above the root gives null, and the empty path is not
    // another way to write ".".
    const Case cases[] = {
        {t.player, "Gun", t.gun},
        {t.player, "../Enemies/E1", t.e1},
        {t.player, ".", t.player},
        {t.gun, "../../Enemies/./E1", t.e1},
        {t.gun, "/root/Level", t.level},
        {t.gun, "/root", t.graph.root()},
        {t.level, "Player/Gun/", t.gun},
        {t.player, "Missing", nullptr},
        {t.player, "Gun/Deeper", nullptr},
        {t.graph.root(), "..", nullptr},
        {t.player, "/other/Level", nullptr},
        {t.player, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from->name()) + " -> '" + c.path + "'");
        EXPECT_EQ(c.from->get_node(c.path), c.expected);
        // has_node must agree with get_node in each case, the failing ones included.
        EXPECT_EQ(c.from->has_node(c.path), c.expected != nullptr);
    }
}

TEST(NodePaths, PathAndPathToAreTheInverseOfGetNode) {
    Level t;
    struct Case {
        Node* from;
        Node* to;
        const char* expected;
    };
    // The path climbs to the nearest common ancestor and goes down from there. From E1 to Gun that
    // is Level: ".." is Enemies, "../.." is Level, then Player/Gun.
    const Case cases[] = {
        {t.player, t.e1, "../Enemies/E1"}, {t.gun, t.level, "../.."},
        {t.level, t.gun, "Player/Gun"},    {t.gun, t.gun, "."},
        {t.e1, t.gun, "../../Player/Gun"}, {t.graph.root(), t.e1, "Level/Enemies/E1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.from->path_to(c.to), c.expected);
        EXPECT_EQ(c.from->get_node(c.from->path_to(c.to)), c.to);
    }
    EXPECT_EQ(t.e1->path(), "/root/Level/Enemies/E1");
    EXPECT_EQ(t.graph.root()->path(), "/root");
    // An absolute path leads to the same node wherever the lookup starts.
    EXPECT_EQ(t.gun->get_node(t.e1->path()), t.e1);

    Node stray("Stray");
    // Nodes without a common ancestor have no path between them. The empty string stands for that,
    // and get_node turns it into null rather than into some node.
    EXPECT_EQ(t.gun->path_to(&stray), "");
    EXPECT_EQ(t.gun->path_to(nullptr), "");
}

TEST(NodePaths, NodesOutsideAGraphPathFromTheirTopmostAncestor) {
    Node top("Top");
    Node* a = top.add_new_child<Node>("A");
    Node* b = a->add_new_child<Node>("B");
    // With no graph the topmost ancestor takes the place of the root, and its name is the first
    // part of the path.
    EXPECT_EQ(b->path(), "/Top/A/B");
    EXPECT_EQ(b->get_node("/Top/A"), a);
    EXPECT_EQ(top.get_node("A/B"), b);
}

TEST(NodePaths, FindChildMatchesWildcardsDepthFirst) {
    Level t;
    struct Case {
        const char* pattern;
        bool recursive;
        Node* expected;
    };
    // The search visits Player, Gun, Enemies, E1 and gives the first match. A ? stands for exactly
    // one character, so "E?" passes over Enemies and finds E1. Without recursion only Player and
    // Enemies are looked at, so "*1" finds nothing. The pattern must cover the whole name, and an
    // empty one matches no node.
    const Case cases[] = {
        {"E*", true, t.enemies},  // Player's subtree is searched first but has no match
        {"E?", true, t.e1},       {"G*n", true, t.gun},    {"?un", true, t.gun},
        {"*", false, t.player},   {"Gun", false, nullptr}, {"*1", false, nullptr},
        {"*1", true, t.e1},       {"", true, nullptr},     {"Pl*er", true, t.player},
        {"Pl*ex", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(t.level->find_child(c.pattern, c.recursive), c.expected);
    }
}

}  // namespace
}  // namespace tarvik
