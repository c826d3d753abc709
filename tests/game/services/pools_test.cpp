// Pools: nodes handed out are attached at the end of the frame after the caller set them up,
// given back at the end of the frame, reused by scene path, and never listed twice.
#include "game/services/pools.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/register_engine_classes.h"
#include "engine/render/transformable.h"
#include "engine/resource/scene_asset.h"
#include "game/services/poolable.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// A pooled shot that notes its hooks and what it had been told when it came alive.
class PooledShot : public Transformable, public Poolable {
    TARVIK_CLASS(PooledShot, Transformable)

public:
    // Copies direction at the moment the hook runs, so a test can tell whether the caller's write
    // came before or after it.
    void on_pool_spawn() override {
        ++spawns;
        direction_at_spawn = direction;
    }
    // Reads the node's own state inside the hook. The flag becomes true only if the node is still
    // visible and enabled at that point, which is how the tests prove the order of hook and
    // deactivation.
    void on_pool_release() override {
        ++releases;
        running_during_release = is_visible() && !is_disabled();
    }

    int direction = 0;
    int direction_at_spawn = 0;
    int spawns = 0;
    int releases = 0;
    bool running_during_release = false;
};

// Builds a one-node scene in memory. The JSON names its node type as text, so the class is
// registered before the scene is built. Two calls with the same path give two separate scene
// objects, which the test on scene paths relies on.
std::shared_ptr<SceneAsset> shot_scene(const std::string& path = "scenes/test/shot") {
    ClassDB::register_class<PooledShot>(ClassKind::GAME);
    Variant data;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(
        parse_json(R"({"format": 1, "nodes": [{"name": "Shot", "type": "PooledShot"}]})", data));
    auto scene = SceneAsset::from_data(data, path);
    scene->set_path(path);
    return scene;
}

// Adds a Pools node to the base rig's scene graph. The tree owns the node, and the pointer kept
// here is only borrowed. The base and the member initialisers run before the constructor body, so
// the graph and the scene already exist there.
struct PoolRig : ServiceRig {
    PoolRig() {
        pools = graph.root()->add_child(std::make_unique<Pools>());
        pools->start(CommandLine());
    }
    // Gives null when the pools return null, and also when the node is of another type, since both
    // end in a failed cast.
    PooledShot* spawn(Vector2 at = {}) {
        return dynamic_cast<PooledShot*>(pools->spawn(scene, at));
    }
    Pools* pools = nullptr;
    std::shared_ptr<SceneAsset> scene = shot_scene();
};

TEST(Pools, ATakenNodeComesAliveAtTheEndOfTheFrameAfterItsSetUp) {
    PoolRig rig;
    PooledShot* shot = rig.spawn({30.0f, 40.0f});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->graph(), &rig.graph) << "a new node is in the pools' world at once";
    EXPECT_TRUE(shot->is_disabled()) << "but does not run until the frame ends";
    EXPECT_FALSE(shot->is_visible());
    EXPECT_TRUE(Pools::is_active(shot));
    EXPECT_EQ(shot->position(), Vector2(30.0f, 40.0f));
    shot->direction = -1;  // the caller's starting call
    EXPECT_EQ(shot->spawns, 0);

    // One physics step stands for the end of a frame: the checks above it see the node as taken
    // but idle, those below see it running.
    rig.graph.step_physics(1);
    EXPECT_EQ(shot->parent(), rig.pools);
    EXPECT_EQ(shot->spawns, 1);
    EXPECT_EQ(shot->direction_at_spawn, -1) << "the hook runs after the caller's set-up";
    EXPECT_TRUE(shot->is_visible());
    EXPECT_FALSE(shot->is_disabled());
    EXPECT_EQ(shot->global_position(), Vector2(30.0f, 40.0f)) << "positions are world positions";
}

TEST(Pools, AGivenBackNodeIsHiddenStoppedAndListedAtTheEndOfTheFrame) {
    PoolRig rig;
    PooledShot* shot = rig.spawn();
    rig.graph.step_physics(1);
    rig.pools->release(shot);
    EXPECT_EQ(shot->releases, 1);
    EXPECT_TRUE(shot->running_during_release) << "the hook runs before deactivation";
    EXPECT_FALSE(Pools::is_active(shot));
    // Giving back has two stages. The node stops counting as active at once, but it joins the free
    // list only in the next step, so the count here is still 0.
    EXPECT_EQ(rig.pools->free_count("scenes/test/shot"), 0u);

    rig.graph.step_physics(1);
    EXPECT_EQ(rig.pools->free_count("scenes/test/shot"), 1u);
    EXPECT_FALSE(shot->is_visible());
    EXPECT_TRUE(shot->is_disabled());
    EXPECT_EQ(shot->parent(), rig.pools) << "it stays under the pools";
}

TEST(Pools, TheLastNodeGivenBackIsHandedOutFirstThenANewOne) {
    PoolRig rig;
    // Prewarming fills the free list at once, without a step. The node it makes has to look like
    // one given back: hidden, disabled and not active.
    rig.pools->prewarm(rig.scene, 1);
    ASSERT_EQ(rig.pools->free_count("scenes/test/shot"), 1u);
    auto* warm = dynamic_cast<PooledShot*>(rig.pools->child(0));
    ASSERT_NE(warm, nullptr);
    EXPECT_TRUE(warm->is_disabled());
    EXPECT_FALSE(warm->is_visible());
    EXPECT_FALSE(Pools::is_active(warm));

    PooledShot* first = rig.spawn();
    // The only listed node went to the first call, so this one finds the list empty and has to get
    // a new node.
    PooledShot* second = rig.spawn();
    EXPECT_EQ(first, warm);
    EXPECT_NE(second, warm);
    ASSERT_NE(second, nullptr);
}

TEST(Pools, KeysAreScenePathsSoAReloadedSceneFindsItsPool) {
    PoolRig rig;
    PooledShot* shot = rig.spawn();
    rig.graph.step_physics(1);
    rig.pools->release(shot);
    rig.graph.step_physics(1);
    // Another scene object with the same path, as after the cache was emptied.
    auto* again = dynamic_cast<PooledShot*>(rig.pools->spawn(shot_scene(), {}));
    EXPECT_EQ(again, shot);
    EXPECT_EQ(shot->get_meta(Pools::KEY_META), Variant("scenes/test/shot"));
    // Another path means another key, so a fresh node is made. The first shot must not turn up
    // here.
    EXPECT_EQ(rig.pools->spawn(shot_scene("scenes/test/other_shot"), {}) == shot, false);
}

// Each row does its own steps, then the loop runs one more frame and compares. The node is
// followed through a Ref because some rows free it, and a plain pointer could not show that.
TEST(Pools, ReleaseEdgeCases) {
    struct Case {
        const char* name;
        // Returns the node to follow after the frame ends.
        std::function<Ref<PooledShot>(PoolRig&)> act;
        // The hook counts and the active flag are compared only for a node that still exists, so
        // in rows with exists false they have no effect. The free count is checked in every row.
        int spawns;
        int releases;
        bool exists;
        bool active;
        size_t free;
    };
    const Case cases[] = {
        {"spawned and given back in one frame never runs",
         [](PoolRig& r) {
             // Given back before any step, so the spawn hook stays at 0 while the release hook
             // still runs once and the node ends up listed.
             PooledShot* s = r.spawn();
             r.pools->release(s);
             return Ref<PooledShot>(s);
         },
         0, 1, true, false, 1},
        {"given back twice is given back once",
         [](PoolRig& r) {
             PooledShot* s = r.spawn();
             r.graph.step_physics(1);
             r.pools->release(s);
             r.pools->release(s);
             return Ref<PooledShot>(s);
         },
         1, 1, true, false, 1},
        {"given back twice over two frames is listed once",
         [](PoolRig& r) {
             PooledShot* s = r.spawn();
             r.graph.step_physics(1);
             r.pools->release(s);
             r.graph.step_physics(1);
             // The node is already listed from the step above. Listing it again would let two
             // later callers receive the same node, so the count must stay 1 and the release hook
             // must not run again.
             r.pools->release(s);
             return Ref<PooledShot>(s);
         },
         1, 1, true, false, 1},
        {"taken again before the detach stays taken",
         [](PoolRig& r) {
             // The single prewarmed node goes round twice: taken, run, given back, listed, taken
             // again. The loop's last step brings the spawn count to 2 with one release and leaves
             // the free list empty.
             r.pools->prewarm(r.scene, 1);
             PooledShot* s = r.spawn();
             r.graph.step_physics(1);
             r.pools->release(s);
             r.graph.step_physics(1);
             PooledShot* t = r.spawn();  // the same node, from the free list
             return Ref<PooledShot>(t);
         },
         2, 1, true, true, 0},
        {"a node that was never pooled is freed",
         [](PoolRig& r) {
             // Added to the tree by hand, so it has no pool to return to. Release frees it
             // instead, and the Ref is no longer valid after the loop's step.
             auto* loose = r.graph.root()->add_child(std::make_unique<PooledShot>());
             r.pools->release(loose);
             return Ref<PooledShot>(loose);
         },
         0, 0, false, false, 0},
        {"null is ignored",
         [](PoolRig& r) {
             r.pools->release(nullptr);
             return Ref<PooledShot>();
         },
         0, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row keeps nodes and free lists from one row out of the next.
        PoolRig rig;
        Ref<PooledShot> node = c.act(rig);
        rig.graph.step_physics(1);
        EXPECT_EQ(node.is_valid(), c.exists);
        if (PooledShot* shot = node.get()) {
            EXPECT_EQ(shot->spawns, c.spawns);
            EXPECT_EQ(shot->releases, c.releases);
            EXPECT_EQ(Pools::is_active(shot), c.active);
            EXPECT_EQ(shot->is_disabled(), !c.active);
        }
        EXPECT_EQ(rig.pools->free_count("scenes/test/shot"), c.free);
    }
}

// give_back is called without an instance and has to find the running pools itself. The inner
// scope ends the first rig, so its pools are gone before the second half checks the case without
// any.
TEST(Pools, GiveBackReleasesToTheRunningPoolsElseFrees) {
    {
        PoolRig rig;
        PooledShot* shot = rig.spawn();
        rig.graph.step_physics(1);
        Pools::give_back(shot);
        Pools::give_back(nullptr);
        rig.graph.step_physics(1);
        EXPECT_EQ(shot->releases, 1);
        EXPECT_EQ(rig.pools->free_count("scenes/test/shot"), 1u);
    }
    ServiceRig no_pools;
    auto* loose = no_pools.graph.root()->add_child(std::make_unique<PooledShot>());
    const Ref<PooledShot> ref(loose);
    Pools::give_back(loose);
    no_pools.graph.step_physics(1);
    EXPECT_FALSE(ref.is_valid());
    // This node lives on the stack, so freeing it from inside give_back would be undefined
    // behaviour. It must be left alone, and its release hook must not run.
    PooledShot held;  // outside any tree: its holder frees it
    Pools::give_back(&held);
    EXPECT_EQ(held.releases, 0);
}

// Two nodes are listed and the last one is freed behind the pools' back. The next spawn has to
// pass over that dead entry and hand out child 0 instead of a dangling pointer.
TEST(Pools, ANodeFreedWhileListedIsSkipped) {
    PoolRig rig;
    rig.pools->prewarm(rig.scene, 2);
    Node* doomed = rig.pools->child(1);  // the one handed out first
    doomed->queue_free();
    rig.graph.step_physics(1);
    Node* shot = rig.spawn();
    EXPECT_EQ(shot, rig.pools->child(0));
}

TEST(Pools, ReleaseAllGivesBackEveryNodeTakenIncludingThoseNotAttachedYet) {
    PoolRig rig;
    PooledShot* attached = rig.spawn();
    rig.graph.step_physics(1);
    // The first shot is still out, so this is a second node. It is given back before its first
    // step, hence no spawn hook, and both nodes end up listed.
    PooledShot* just_taken = rig.spawn();
    rig.pools->release_all();
    rig.graph.step_physics(1);
    EXPECT_FALSE(Pools::is_active(attached));
    EXPECT_FALSE(Pools::is_active(just_taken));
    EXPECT_EQ(just_taken->spawns, 0);
    EXPECT_EQ(rig.pools->free_count("scenes/test/shot"), 2u);
}

TEST(Pools, PooledNodesPauseWithTheGame) {
    PoolRig rig;
    PooledShot* shot = rig.spawn();
    rig.graph.step_physics(1);
    EXPECT_TRUE(shot->can_process());
    rig.graph.set_paused(true);
    EXPECT_FALSE(shot->can_process());
}

TEST(Pools, SpawnVisualMakesNothingOnTheRoomServer) {
    PoolRig rig;
    rig.net->set_mode(Net::Mode::SERVER);
    EXPECT_EQ(rig.pools->spawn_visual(rig.scene, {}), nullptr);
    // The step comes before the count, so a node waiting to be attached at the end of the frame
    // would show up as well.
    rig.graph.step_physics(1);
    EXPECT_EQ(rig.pools->child_count(), 0u);
    rig.net->set_mode(Net::Mode::CLIENT);
    EXPECT_NE(rig.pools->spawn_visual(rig.scene, {}), nullptr);
}

TEST(Pools, ASceneWithoutAPathIsNotReusedButStillWorks) {
    PoolRig rig;
    auto scene = shot_scene();
    scene->set_path("");
    LogCapture log;
    Ref<Node> shot = rig.pools->spawn(scene, {});
    ASSERT_TRUE(shot.is_valid());
    EXPECT_TRUE(log.contains("Pools:"));
    rig.graph.step_physics(1);
    EXPECT_EQ(shot->parent(), rig.pools);
    rig.pools->release(shot.get());
    rig.graph.step_physics(1);
    EXPECT_FALSE(shot.is_valid()) << "it has no pool to go back to";

    // The same again without a step in between: the node is given back before it was attached. It
    // must still be freed, and the child count of 0 shows that neither node stayed behind.
    Ref<Node> never_attached = rig.pools->spawn(scene, {});
    rig.pools->release(never_attached.get());
    rig.graph.step_physics(1);
    EXPECT_FALSE(never_attached.is_valid());
    EXPECT_EQ(rig.pools->child_count(), 0u);
}

TEST(Pools, AScenePathThatDoesNotLoadGivesNone) {
    register_engine_classes();
    PoolRig rig;
    LogCapture log;
    EXPECT_EQ(rig.pools->spawn("scenes/test/no_such_scene"), nullptr);
    EXPECT_TRUE(log.contains("Pools: cannot load scene scenes/test/no_such_scene"));
    // Spawning by path text loads the scene, and the node carries that same text as its pool key.
    Node* empty = rig.pools->spawn("scenes/test/empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->get_meta(Pools::KEY_META), Variant("scenes/test/empty"));
}

}  // namespace
}  // namespace tarvik
