// NetLevelCopy in a client's world without a network: the scene change that waits for the
// loader, catching the level as it enters and preparing it once ready, the run-time entities
// the server spawns and removes, and the ids of numbered nodes that leave.
#include "game/net/net_level_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/transformable.h"
#include "game/level/level.h"
#include "game/player/player.h"
#include "game/services/scene_loader.h"
#include "net_client_rig.h"

namespace tarvik {
namespace {

using testing::NetClientRig;

// Taken from the dynamic range, which is for entities spawned during the run, apart from those
// numbered in the level itself.
constexpr int64_t ENTITY = NetProtocol::DYNAMIC_ID_BASE + 7;

/// Holds the copy as the client does: a node whose world the copy works in.
class CopyOwner : public Node {
public:
    // The copy keeps its owner as the node whose world it works in; as a member it cannot outlive
    // that node.
    NetLevelCopy copy{*this};
};

// Mirrors the client's order of calls: a scene is ordered, each node that enters is offered to
// catch_level, and the level is prepared once it is reported ready.
struct Copying : ::testing::Test {
    void SetUp() override {
        owner = rig.graph.root()->add_child(std::make_unique<CopyOwner>());
        owner->copy.forgotten = [this](int64_t id) { forgotten.push_back(id); };
        // Connected before a scene is ordered, or the level's entry would be missed. Every added
        // node is offered, and catch_level itself picks the ordered level out of them.
        rig.graph.node_added.connect(
            [this](Node* node) {
                owner->copy.catch_level(*node, [this](Level& level) { ready.push_back(&level); });
            },
            owner);
    }
    /// Orders the test level and prepares it once it is ready.
    Level* load() {
        owner->copy.change_scene(testing::TEST_LEVEL);
        // Null when the level does not become ready within the rig's limit, so callers assert on
        // the result before using it.
        if (!rig.run_until([&] { return !ready.empty(); })) return nullptr;
        owner->copy.prepare(*ready.back(), nullptr);
        return owner->copy.level.get();
    }
    // The parent path is left at its default; tests change single fields to get the case they
    // need.
    NetEventList::Spawn crate(int64_t id) const {
        NetEventList::Spawn spawn;
        spawn.id = id;
        spawn.scene = "scenes/props/crate";
        spawn.position = {400.0f, 120.0f};
        return spawn;
    }

    std::vector<int64_t> forgotten;  // before the rig: heard while its world comes down
    std::vector<Level*> ready;
    NetClientRig rig;
    CopyOwner* owner = nullptr;
};

TEST_F(Copying, CatchesTheOrderedLevelAndPreparesItFrozenAndNumbered) {
    Level* level = load();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(ready.size(), 1u) << "handed over once";
    EXPECT_TRUE(level->is_disabled()) << "frozen until the run starts";
    const NetLevelCopy& copy = owner->copy;
    EXPECT_GT(copy.registered, 2);
    EXPECT_EQ(copy.registered, static_cast<int>(copy.registry.size()));
    EXPECT_EQ(copy.checksum(), copy.registry.checksum());
    EXPECT_EQ(copy.node_of(NetProtocol::PLAYER_ID_BASE), level->players[0].get());
    // Ids outside the valid range, below or above, give null like an unused id, so an id from a
    // message can be looked up without a check beforehand.
    EXPECT_EQ(copy.node_of(-1), nullptr);
    EXPECT_EQ(copy.node_of(NetProtocol::MAX_ID + 1), nullptr);

    // While one is held nothing else is caught, and clearing forgets it.
    owner->copy.catch_level(*level, [this](Level& again) { ready.push_back(&again); });
    // The ready report comes later than the catch, so a few frames must pass before its absence
    // means anything.
    rig.frame(3);
    EXPECT_EQ(ready.size(), 1u);
    owner->copy.clear();
    EXPECT_EQ(owner->copy.level.get(), nullptr);
    EXPECT_EQ(owner->copy.registry.size(), 0u);
}

TEST_F(Copying, WaitsForASceneChangeUnderWayBeforeItsOwn) {
    SceneLoader* loader = Services::of(rig.graph).scene_loader();
    ASSERT_NE(loader, nullptr);
    // The change with a duration of 0.5 keeps the loader busy, so the copy's own order cannot
    // start right away.
    loader->change_scene("scenes/test/empty", 0.5);
    ASSERT_TRUE(loader->is_busy());
    owner->copy.change_scene(testing::TEST_LEVEL);
    ASSERT_TRUE(rig.run_until([&] { return !loader->is_busy(); }));
    // The order was neither carried out nor lost; it waits to be taken up by the call below, now
    // that the loader is idle.
    EXPECT_TRUE(ready.empty());
    owner->copy.change_scene_when_free();
    ASSERT_TRUE(rig.run_until([&] { return !ready.empty(); }));
    EXPECT_EQ(ready.back()->scene_file_path(), testing::TEST_LEVEL);
}

TEST_F(Copying, SpawnsEntitiesAndRemovesThemButNeverAPlayer) {
    NetEventList::Spawn lost = crate(ENTITY);
    owner->copy.spawn(lost);
    EXPECT_EQ(owner->copy.node_of(ENTITY), nullptr) << "no level held yet";

    Level* level = load();
    ASSERT_NE(level, nullptr);
    NetEventList::Spawn spawn = crate(ENTITY);
    spawn.parent = "NoSuchNode";
    owner->copy.spawn(spawn);
    Node* made = owner->copy.node_of(ENTITY);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), level) << "a parent path naming no node means the level root";
    EXPECT_TRUE(made->is_disabled());
    EXPECT_EQ(dynamic_cast<Transformable*>(made)->global_position(), Vector2(400.0f, 120.0f));
    // A second node under this id would leave the first one in the level with no id to reach it
    // by.
    owner->copy.spawn(spawn);  // the same id again: ignored
    EXPECT_EQ(owner->copy.node_of(ENTITY), made);

    // Clears what was reported so far, so that the list below holds the three despawns alone.
    forgotten.clear();
    owner->copy.despawn(ENTITY);
    // Ids 1 and 2 belong to the players. They are forgotten and taken out of the registry like any
    // other, but the player's node is not freed.
    owner->copy.despawn(1);
    owner->copy.despawn(2);
    EXPECT_EQ(owner->copy.node_of(ENTITY), nullptr);
    EXPECT_EQ(forgotten, (std::vector<int64_t>{ENTITY, 1, 2}));
    Node* player = level->players[0].get();
    // Freeing may be put off to the end of a frame, so the player is checked only after one has
    // run.
    rig.frame();
    EXPECT_EQ(level->players[0].get(), player) << "the own player is kept";
    EXPECT_EQ(owner->copy.registry.node_of(1), nullptr);
}

TEST_F(Copying, RefusesSpawnsOfScenesThatAreNoEntity) {
    ASSERT_NE(load(), nullptr);
    // A level, a resource that is not a scene for the world, a path that climbs out of its folder
    // and a level by its own path: each must leave the id unused.
    for (const char* scene : {"scenes/test/level_sandbox", "resources/weapons/shotgun",
                              "scenes/../secret", "levels/level1/level1"}) {
        SCOPED_TRACE(scene);
        NetEventList::Spawn spawn = crate(ENTITY);
        spawn.scene = scene;
        owner->copy.spawn(spawn);
        EXPECT_EQ(owner->copy.node_of(ENTITY), nullptr);
    }
}

TEST_F(Copying, ForgetsTheIdOfANumberedNodeThatLeaves) {
    ASSERT_NE(load(), nullptr);
    owner->copy.spawn(crate(ENTITY));
    Node* made = owner->copy.node_of(ENTITY);
    ASSERT_NE(made, nullptr);
    forgotten.clear();
    // The node leaves without a despawn from the server, so the copy has to notice it from the
    // tree.
    made->queue_free();
    rig.frame();
    EXPECT_EQ(forgotten, std::vector<int64_t>{ENTITY});
    EXPECT_FALSE(owner->copy.registry.has(static_cast<int>(ENTITY)));

    // A level entity leaving is forgotten too, unless its id names another node by then.
    std::vector<Node*> entities;
    for (const NetRegistry::Entry* entry : owner->copy.registry.entries()) {
        // Takes only entities from the static range upwards, which leaves the players out. The
        // nodes are gathered first, because the registry is changed below.
        if (entry->is_entity() && entry->id >= NetProtocol::STATIC_ID_BASE)
            entities.push_back(entry->node.get());
    }
    // Two are needed: one whose id stays its own and one whose id is given to another node.
    ASSERT_GE(entities.size(), 2u);
    const int gone = owner->copy.registry.id_of(entities[0]);
    const int taken = owner->copy.registry.id_of(entities[1]);
    Node* stand_in = owner->copy.level->add_new_child<Node>();
    owner->copy.registry.add_with_id(taken, *stand_in);
    forgotten.clear();
    entities[0]->queue_free();
    entities[1]->queue_free();
    rig.frame();
    EXPECT_EQ(forgotten, std::vector<int64_t>{gone});
    EXPECT_EQ(owner->copy.node_of(taken), stand_in);
}

}  // namespace
}  // namespace tarvik
