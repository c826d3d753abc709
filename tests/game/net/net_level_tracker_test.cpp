// NetLevelTracker: catching the level root of a load and numbering it, run-time entities with
// their spawn message (and the nodes that are not replicated), nodes that leave for good or only
// move, the resync list, and a new load forgetting the last level.
#include "game/net/net_level_tracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../level/level_rig.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "game/net/net.h"
#include "game/net/net_event_list.h"
#include "game/wire/net_protocol.h"

namespace tarvik::testing {
namespace {

constexpr const char* PICKUP = "scenes/pickups/grenade_pickup";

/// An entity root as a spawn makes it: a 2D node with a "Visual" holding a sprite.
std::unique_ptr<Transformable> entity(const std::string& name, Vector2 at,
                                      const std::string& scene = PICKUP) {
    auto root = std::make_unique<Transformable>();
    root->set_name(name);
    root->set_position(at);
    root->set_scene_file_path(scene);
    auto* visual = root->add_new_child<Transformable>();
    visual->set_name("Visual");
    visual->add_new_child<Sprite>()->set_name("Sprite");
    return root;
}

/// A level (LevelRig's, with a crate among its entities) and a tracker that a room node owns.
struct Tracked {
    Tracked() {
        owner = rig.graph.root()->add_new_child<Node>();
        owner->set_name("Room");
        tracker.emplace(*owner, NetLevelTracker::Listener{
                                    [this](Level& level) {
                                        caught.push_back(&level);
                                        numbered_when_caught = tracker->registry().size();
                                    },
                                    [this](const Array& spawn) { spawned.push_back(spawn); },
                                    [this](int id) { gone.push_back(id); },
                                });
        rig.graph.node_added.connect([this](Node* node) { tracker->node_added(node); }, owner);
        crate = rig.entities()->add_child(entity("Crate", {300.0f, 200.0f}, ""));
    }
    /// Loads the rig's level as the room's and lets the frame run out.
    void load() {
        tracker->begin_load("sandbox", "scenes/test/level_sandbox", 5.0);
        rig.start();
    }
    void frame() { rig.graph.step_frame(1.0 / 60.0); }
    int id_of(const Node* node) const { return tracker->registry().id_of(node); }

    LevelRig rig;
    Node* owner = nullptr;
    Transformable* crate = nullptr;
    std::optional<NetLevelTracker> tracker;
    std::vector<Level*> caught;
    size_t numbered_when_caught = 0;
    std::vector<Array> spawned;
    std::vector<int> gone;
};

TEST(NetLevelTracker, CatchesTheLevelRootOfALoadOnceAndNumbersIt) {
    {
        Tracked idle;
        idle.rig.start();
        EXPECT_EQ(idle.tracker->level(), nullptr) << "no load was under way";
        EXPECT_TRUE(idle.caught.empty());
    }
    Tracked t;
    LogCapture log;
    t.load();
    ASSERT_EQ(t.caught, (std::vector<Level*>{t.rig.level}));
    EXPECT_EQ(t.numbered_when_caught, 0u) << "told before the numbering";
    EXPECT_EQ(t.tracker->level(), t.rig.level);
    EXPECT_EQ(t.id_of(t.rig.player(0)), NetProtocol::PLAYER_ID_BASE);
    EXPECT_GE(t.id_of(t.crate), NetProtocol::STATIC_ID_BASE);
    EXPECT_EQ(t.tracker->checksum(), t.tracker->registry().checksum());
    EXPECT_NE(t.tracker->checksum(), 0);
    EXPECT_TRUE(
        log.contains("level scanned: " + std::to_string(t.tracker->registry().size()) + " nodes"));
    EXPECT_EQ(t.tracker->id(), "sandbox");
    EXPECT_EQ(t.tracker->path(), "scenes/test/level_sandbox");
    EXPECT_EQ(t.tracker->load_started(), 5.0);

    // Another level root after the catch is not the room's level.
    t.rig.graph.root()->add_new_child<Level>();
    EXPECT_EQ(t.caught.size(), 1u);
    EXPECT_EQ(t.tracker->level(), t.rig.level);
}

TEST(NetLevelTracker, ARunTimeEntityIsNumberedAndItsSpawnTold) {
    Tracked t;
    t.load();
    auto made = entity("Pickup", {320.0f, 100.0f});
    made->set_meta(Net::PROPS_META, Dictionary{{"owner_slot", 1}});
    Node* pickup = t.rig.entities()->add_child(std::move(made));
    const int id = t.id_of(pickup);
    EXPECT_GE(id, NetProtocol::DYNAMIC_ID_BASE);
    ASSERT_EQ(t.spawned.size(), 1u);
    const std::optional<NetEventList::Spawn> spawn = NetEventList::read_spawn(t.spawned[0]);
    ASSERT_TRUE(spawn.has_value());
    EXPECT_EQ(spawn->id, id);
    EXPECT_EQ(spawn->scene, PICKUP);
    EXPECT_EQ(spawn->parent, "Entities");
    EXPECT_EQ(spawn->position, Vector2(320.0f, 100.0f));
    EXPECT_EQ(spawn->props, (Dictionary{{"owner_slot", 1}}));

    // Not replicated: a part of an entity, a node outside the level, a node of no scene file.
    pickup->add_child(entity("Part", {0.0f, 0.0f}));
    t.owner->add_child(entity("Elsewhere", {0.0f, 0.0f}));
    LogCapture log;
    Node* handmade = t.rig.entities()->add_child(entity("Handmade", {0.0f, 0.0f}, ""));
    EXPECT_EQ(t.id_of(handmade), 0);
    EXPECT_TRUE(
        log.contains("NetServer: run-time entity Handmade has no scene file, not "
                     "replicated"));
    EXPECT_EQ(t.spawned.size(), 1u);
}

TEST(NetLevelTracker, ANodeThatLeavesIsGoneAtTheEndOfTheFrameUnlessItWasOnlyMoved) {
    Tracked t;
    t.load();
    Node* pickup = t.rig.entities()->add_child(entity("Pickup", {320.0f, 100.0f}));
    const int pickup_id = t.id_of(pickup);
    const int crate_id = t.id_of(t.crate);
    pickup->queue_free();
    t.crate->reparent(t.rig.triggers());
    EXPECT_TRUE(t.gone.empty()) << "not before the frame ends";
    t.frame();
    EXPECT_EQ(t.gone, (std::vector<int>{pickup_id}));
    EXPECT_FALSE(t.tracker->registry().has(pickup_id));
    EXPECT_EQ(t.id_of(t.crate), crate_id) << "moved within the frame: still there";

    // The level itself going takes its nodes with it, but they are not gone from the level the
    // clients will load next.
    t.gone.clear();
    t.rig.level->queue_free();
    t.frame();
    EXPECT_TRUE(t.gone.empty());
}

TEST(NetLevelTracker, TheResyncListRemovesGoneLevelNodesThenSpawnsTheLivingEntities) {
    Tracked t;
    t.load();
    Node* kept = t.rig.entities()->add_child(entity("Kept", {320.0f, 100.0f}));
    Node* lost = t.rig.entities()->add_child(entity("Lost", {340.0f, 100.0f}));
    const int crate_id = t.id_of(t.crate);
    t.crate->queue_free();
    lost->queue_free();
    t.frame();
    const Array list = t.tracker->resync_list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], Variant(NetEventList::despawn(crate_id)));
    const std::optional<NetEventList::Spawn> spawn = NetEventList::read_spawn(list[1]);
    ASSERT_TRUE(spawn.has_value());
    EXPECT_EQ(spawn->id, t.id_of(kept));
}

TEST(NetLevelTracker, ANewLoadForgetsTheLastLevelAndItsNumbering) {
    Tracked t;
    t.load();
    t.tracker->select("level2");
    EXPECT_EQ(t.tracker->id(), "level2");
    t.tracker->begin_load("level2", "levels/level2/level2", 9.0);
    EXPECT_EQ(t.tracker->level(), nullptr);
    EXPECT_EQ(t.tracker->registry().size(), 0u);
    EXPECT_EQ(t.tracker->checksum(), 0);
    EXPECT_EQ(t.tracker->path(), "levels/level2/level2");
    EXPECT_EQ(t.tracker->load_started(), 9.0);
    // The old level's nodes leaving now are nobody's business.
    t.crate->queue_free();
    t.frame();
    EXPECT_TRUE(t.gone.empty());
}

}  // namespace
}  // namespace tarvik::testing
