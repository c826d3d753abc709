// NetShotQueue in a client's world: shots replayed when the render time reaches their tick, in
// the order they came, the client's own and those of unknown weapons only dropped.
#include "game/net/net_shot_queue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/services/pools.h"
#include "net_client_rig.h"

namespace tarvik {
namespace {

using testing::NetClientRig;

NetEventList::Shot shot(int64_t tick, int owner, const char* weapon = "resources/weapons/pistol") {
    NetEventList::Shot s;
    s.tick = tick;
    s.weapon = weapon;
    s.origin = {200.0f, 100.0f};
    s.direction = {1.0f, 0.0f};
    s.owner_slot = owner;
    s.team = owner < 0 ? 1 : 0;
    s.pass_x = std::nan("");
    return s;
}

size_t active_shots(NetClientRig& rig, const std::string& scene) {
    size_t n = 0;
    const Pools* pools = Services::of(rig.graph).pools();
    for (const std::unique_ptr<Node>& child : pools->children()) {
        n += child->scene_file_path() == scene && Pools::is_active(child.get()) ? 1 : 0;
    }
    return n;
}

TEST(NetShotQueue, ReplaysOtherPlayersAndEnemiesShotsAtTheirTimeButNotItsOwn) {
    NetClientRig rig;
    Node* context = rig.graph.root()->add_new_child<Node>();
    NetShotQueue queue;
    for (const NetEventList::Shot& s : {shot(31, 0), shot(31, 1), shot(31, -1),
                                        shot(31, 1, "resources/weapons/nothing"), shot(45, -1)}) {
        queue.push(s);
    }
    const std::string bullet = "scenes/projectiles/bullet";
    queue.replay_due(30.0, 0, *context);
    rig.graph.step_frame(0.0);  // the pools attach what was taken at the end of the frame
    EXPECT_EQ(active_shots(rig, bullet), 0u) << "not before their tick";
    EXPECT_EQ(queue.size(), 5u);
    queue.replay_due(32.0, 0, *context);
    rig.graph.step_frame(0.0);
    EXPECT_EQ(active_shots(rig, bullet), 2u) << "the partner's and the enemy's";
    EXPECT_EQ(queue.size(), 1u) << "the one of tick 45 waits";
    queue.clear();
    queue.replay_due(60.0, 0, *context);
    rig.graph.step_frame(0.0);
    EXPECT_EQ(active_shots(rig, bullet), 2u);
}

}  // namespace
}  // namespace tarvik
