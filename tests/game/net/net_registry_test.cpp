// NetRegistry: which nodes of a level get ids and in which order, the tracks of an entity, the
// checksum both ends compare, run-time ids and their wrap, removal and lookups of freed nodes.
#include "game/net/net_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/overlap_area.h"
#include "engine/render/sprite.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"
#include "game/net/net_entity.h"
#include "game/player/player.h"
#include "game/register_game_classes.h"
#include "game/wire/net_protocol.h"

namespace tarvik {
namespace {

template <class T>
T* add(Node& parent, const std::string& name) {
    T* made = parent.add_new_child<T>();
    made->set_name(name);
    return made;
}

/// An entity root: a 2D node with a "Visual" holding `sprites` sprites.
Transformable* add_entity(Node& parent, const std::string& name, int sprites = 1) {
    auto* root = add<Transformable>(parent, name);
    auto* visual = add<Transformable>(*root, "Visual");
    for (int i = 0; i < sprites; ++i) add<Sprite>(*visual, "Sprite" + std::to_string(i));
    return root;
}

// A small level: every kind of node the numbering treats differently.
struct LevelFixture {
    LevelFixture() {
        register_game_classes();
        level = graph.root()->add_new_child<Node>();
        level->set_name("Level");
        add<OverlapArea>(*level, "Zone");
        add<HealthComponent>(*level, "alpha");
        Node* props = add<Node>(*level, "Props");  // a bare grouping node: no id
        barrel = add_entity(*props, "Barrel");
        add<HealthComponent>(*barrel, "Inner");  // below an entity root: no id
        auto* group = add<Transformable>(*level, "Group");
        add<OverlapArea>(*group, "Area");
        Node* generated = add<HealthComponent>(*level, "@Generated");
        add<OverlapArea>(*generated, "Hidden");
        hud = add<HealthComponent>(*level, "Hud");
        hud->set_scene_file_path("scenes/ui/hud");
        for (int slot : {0, 1}) {
            auto p = std::make_unique<Player>();
            p->slot = slot;
            p->set_name("Player" + std::to_string(slot));
            players.push_back(level->add_child(std::move(p)));
        }
    }
    std::vector<std::string> numbered(const NetRegistry& registry) const {
        std::vector<std::string> out;
        for (const NetRegistry::Entry* e : registry.entries()) {
            out.push_back(std::to_string(e->id) + " " + level->path_to(e->node.get()));
        }
        return out;
    }

    SceneGraph graph;
    Node* level = nullptr;
    Transformable* barrel = nullptr;
    Node* hud = nullptr;
    std::vector<Player*> players;
};

TEST(NetRegistry, NumbersPlayersThenTheLevelsOwnNodesBySortedPath) {
    LevelFixture f;
    NetRegistry server;
    server.scan(*f.level, f.players, {});
    EXPECT_EQ(f.numbered(server), (std::vector<std::string>{
                                      "1 Player0",
                                      "2 Player1",
                                      "16 Group/Area",
                                      "17 Hud",
                                      "18 Props/Barrel",
                                      "19 Zone",
                                      "20 alpha",
                                  }));
    EXPECT_EQ(server.level(), f.level);
    EXPECT_TRUE(server.entry(18)->is_entity());
    EXPECT_FALSE(server.entry(19)->is_entity());
    EXPECT_TRUE(server.is_inside_entity(f.barrel->get_node("Visual/Sprite0")));
    EXPECT_FALSE(server.is_inside_entity(f.level->get_node("Group/Area")));
}

TEST(NetRegistry, BothEndsAgreeOnTheChecksumAndAChangedLevelChangesIt) {
    LevelFixture f;
    // The client has made the interface scene and leaves it out; the server has none.
    NetRegistry client;
    client.scan(*f.level, f.players, {"scenes/ui/hud"});
    f.hud->set_name("@Hud");  // as if it were absent on the server
    NetRegistry server;
    server.scan(*f.level, f.players, {});
    EXPECT_EQ(f.numbered(client), f.numbered(server));
    EXPECT_EQ(client.checksum(), server.checksum());

    NetRegistry again;
    again.scan(*f.level, f.players, {});
    EXPECT_EQ(again.checksum(), server.checksum());
    add<OverlapArea>(*f.level, "Added");
    again.scan(*f.level, f.players, {});
    EXPECT_NE(again.checksum(), server.checksum());
}

TEST(NetRegistry, TracksOfAnEntity) {
    struct Case {
        const char* what;
        int sprites;       ///< sprites under "Visual" (0: no "Visual" child)
        int listed_paths;  ///< paths named by NetEntity (-1: no NetEntity)
        size_t tracks;
    };
    const Case cases[] = {
        {"Visual and its sprites", 3, -1, 5},
        {"settings without paths use Visual", 2, 0, 4},
        {"settings without paths nor Visual", 0, 0, 1},
        {"forty listed items are capped at 32", 40, 40, 32},
        {"listed paths that name nothing are skipped", 2, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneGraph graph;
        Node* root = c.sprites > 0 ? static_cast<Node*>(add_entity(*graph.root(), "E", c.sprites))
                                   : add<Transformable>(*graph.root(), "E");
        if (c.listed_paths >= 0) {
            auto* settings = add<NetEntity>(*root, "NetEntity");
            for (int i = 0; i < c.listed_paths; ++i) {
                settings->net_paths.push_back("Visual/Sprite" + std::to_string(i));
            }
        }
        EXPECT_TRUE(NetRegistry::is_entity_root(root));
        EXPECT_EQ(NetRegistry::tracks_of(*root).size(), c.tracks);
        EXPECT_EQ(NetRegistry::tracks_of(*root).front().get(), root);
    }
}

TEST(NetRegistry, TheVisualWalkSkipsGeneratedNamesAndGoesThroughPlainNodes) {
    SceneGraph graph;
    Transformable* root = add_entity(*graph.root(), "E", 1);
    Node* visual = root->get_node("Visual");
    add<Sprite>(*add<Node>(*visual, "Plain"), "Deep");
    add<Sprite>(*add<Transformable>(*visual, "@Auto"), "Hidden");
    std::vector<std::string> names;
    for (const Ref<Drawable>& track : NetRegistry::tracks_of(*root)) names.push_back(track->name());
    EXPECT_EQ(names, (std::vector<std::string>{"E", "Visual", "Sprite0", "Deep"}));
}

TEST(NetRegistry, RunTimeIdsCountUpWrapAndEndWhenFull) {
    SceneGraph graph;
    Node* a = add<Node>(*graph.root(), "A");
    Node* b = add<Node>(*graph.root(), "B");
    NetRegistry registry;
    EXPECT_EQ(registry.add_dynamic(*a)->id, 32768);
    EXPECT_EQ(registry.add_dynamic(*b)->id, 32769);
    ASSERT_NE(registry.add_with_id(65535, *a), nullptr);
    registry.remove(32768);
    // The search goes on from 32770, wraps after 65535 and skips what is taken.
    for (int id = 32770; id < 65535; ++id) ASSERT_NE(registry.add_with_id(id, *b), nullptr);
    EXPECT_EQ(registry.add_dynamic(*a)->id, 32768);
    EXPECT_TRUE(registry.entry(32768)->dynamic);

    LogCapture log;
    EXPECT_EQ(registry.add_dynamic(*b), nullptr);
    EXPECT_TRUE(log.contains("every run-time id is taken"));
}

TEST(NetRegistry, TheWalkGoesInOrderOfInsertionPastRemovedAndReplacedEntries) {
    SceneGraph graph;
    std::vector<Node*> nodes;
    for (const char* name : {"A", "B", "C", "D"}) nodes.push_back(add<Node>(*graph.root(), name));
    NetRegistry registry;
    for (Node* n : nodes) ASSERT_NE(registry.add_dynamic(*n), nullptr);
    registry.remove(32769);                                      // B gone
    ASSERT_NE(registry.add_with_id(32768, *nodes[1]), nullptr);  // A's id now names B
    // Enough churn that the order list is compacted on the way.
    for (int i = 0; i < 100; ++i) {
        ASSERT_NE(registry.add_with_id(40000, *nodes[2]), nullptr);
        registry.remove(40000);
    }
    const auto walked = [&] {
        std::vector<std::string> out;
        registry.for_each([&](const NetRegistry::Entry& e) {
            out.push_back(std::to_string(e.id) + " " + e.node->name());
        });
        return out;
    };
    const std::vector<std::string> expected{"32770 C", "32771 D", "32768 B"};
    EXPECT_EQ(walked(), expected);
    std::vector<std::string> listed;
    for (const NetRegistry::Entry* e : registry.entries()) {
        listed.push_back(std::to_string(e->id) + " " + e->node->name());
    }
    EXPECT_EQ(listed, expected);
}

TEST(NetRegistry, IdsOutsideTheRangesAreRefused) {
    SceneGraph graph;
    Node* a = add<Node>(*graph.root(), "A");
    NetRegistry registry;
    LogCapture log;
    for (int id : {0, -1, 3, 15, 65536, 100000}) {
        EXPECT_EQ(registry.add_with_id(id, *a), nullptr) << id;
    }
    EXPECT_EQ(registry.size(), 0u);
    EXPECT_NE(registry.add_with_id(2, *a), nullptr);
    EXPECT_FALSE(registry.entry(2)->dynamic);
}

TEST(NetRegistry, RemovingALevelNodeIsRememberedAndFreedNodesAreNotFound) {
    LevelFixture f;
    NetRegistry registry;
    registry.scan(*f.level, f.players, {});
    Node* zone = f.level->get_node("Zone");
    const int zone_id = registry.id_of(zone);
    Node* spawned = add_entity(*f.level, "Spawned");
    const int dynamic_id = registry.add_dynamic(*spawned)->id;

    registry.remove(zone_id);
    registry.remove(1);           // a player
    registry.remove(dynamic_id);  // a run-time entity
    registry.remove(999);         // nothing there
    EXPECT_EQ(registry.gone_static(), (std::vector<int>{zone_id}));
    EXPECT_EQ(registry.id_of(zone), 0);
    EXPECT_EQ(registry.node_of(zone_id), nullptr);

    const int barrel_id = registry.id_of(f.barrel);
    ASSERT_GT(barrel_id, 0);
    f.barrel->parent()->remove_child(f.barrel);  // freed
    EXPECT_EQ(registry.node_of(barrel_id), nullptr);
    EXPECT_TRUE(registry.has(barrel_id));
    EXPECT_EQ(registry.id_of(nullptr), 0);
}

TEST(NetRegistry, MoreLevelNodesThanIdsNumbersTheFirstAndNamesTheFirstLeftOver) {
    SceneGraph graph;
    register_game_classes();
    Node* level = graph.root()->add_new_child<Node>();
    constexpr int COUNT = NetProtocol::DYNAMIC_ID_BASE - NetProtocol::STATIC_ID_BASE + 2;
    // Spread over plain groups, so no node holds thousands of siblings.
    Node* group = nullptr;
    for (int i = 0; i < COUNT; ++i) {
        if (i % 256 == 0) group = add<Node>(*level, "G" + std::to_string(100 + i / 256));
        char name[16];
        std::snprintf(name, sizeof name, "Z%05d", i);
        add<HealthComponent>(*group, name);
    }
    LogCapture log;
    NetRegistry registry;
    registry.scan(*level, {}, {});
    EXPECT_EQ(registry.size(), static_cast<size_t>(COUNT - 2));
    EXPECT_EQ(registry.node_of(NetProtocol::DYNAMIC_ID_BASE - 1)->name(), "Z32751");
    EXPECT_TRUE(log.contains("too many level nodes, G227/Z32752 not replicated"));
}

}  // namespace
}  // namespace tarvik
