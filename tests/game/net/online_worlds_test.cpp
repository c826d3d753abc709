// Online co-op end to end inside one process: a room server and two players, each a full world,
// over real sockets on loopback. Both players join, the first starts level 1, both drive their
// soldiers and stop; every world then shows both soldiers where the server has them, the own
// one (predicted) as well as the partner's (a puppet). One player drops and comes back into
// its slot, and the worlds agree again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "online_worlds_rig.h"

namespace tarvik {
namespace {

using testing::OnlineWorlds;
using Phase = NetClient::Phase;

constexpr float AGREE_PX = 3.0f;
constexpr int SETTLE_FRAMES = 120;

bool both_playing(const OnlineWorlds& rig) {
    return rig.server->phase() == NetServer::Phase::PLAYING &&
           rig.client(0)->phase == Phase::PLAYING && rig.client(1)->phase == Phase::PLAYING;
}

/// The server's soldier of `slot`, looked up anew (a soldier may be replaced when it respawns).
float server_x(const OnlineWorlds& rig, int slot) {
    const Transformable* soldier = rig.server_world->soldier(slot);
    EXPECT_NE(soldier, nullptr) << "slot " << slot;
    return soldier ? soldier->global_position().x : 0.0f;
}

/// Holds "move_right" in both players' worlds for `frames`, then lets everything come to rest.
void drive_right_and_settle(OnlineWorlds& rig, int frames) {
    for (int p = 0; p < 2; ++p) rig.player(p).input().action_press("move_right");
    rig.run(frames);
    for (int p = 0; p < 2; ++p) rig.player(p).input().action_release("move_right");
    rig.run(SETTLE_FRAMES);
}

/// Every soldier in every player's world against the server's.
void expect_worlds_agree(OnlineWorlds& rig, const char* when) {
    SCOPED_TRACE(when);
    for (int slot = 0; slot < 2; ++slot) {
        const Transformable* truth = rig.server_world->soldier(slot);
        if (truth == nullptr) {
            ADD_FAILURE() << "no soldier of slot " << slot << " on the server";
            continue;
        }
        for (int p = 0; p < 2; ++p) {
            const Transformable* seen = rig.player(p).soldier(slot);
            if (seen == nullptr) {
                ADD_FAILURE() << "player " << p << " has no soldier of slot " << slot;
                continue;
            }
            const float gap = (seen->global_position() - truth->global_position()).length();
            std::printf("%s: player %d sees slot %d (%s) %.2f px from the server\n", when, p, slot,
                        slot == p ? "own, predicted" : "partner, puppet", gap);
            EXPECT_LT(gap, AGREE_PX) << "player " << p << ", slot " << slot;
        }
    }
    for (int p = 0; p < 2; ++p) {
        const Dictionary stats = rig.client(p)->stats();
        EXPECT_FALSE(stats.get("level_mismatch").to_bool()) << "player " << p;
        std::printf("%s: player %d acks %s, corrections %s, largest %.2f px\n", when, p,
                    stats.get("acks").to_string().c_str(),
                    stats.get("corrections").to_string().c_str(),
                    stats.get("max_correction_px").to_float());
    }
}

TEST(OnlineWorlds, TwoPlayersSeeBothSoldiersWhereTheServerHasThemAcrossADrop) {
    OnlineWorlds rig;
    ASSERT_NE(rig.server, nullptr);
    ASSERT_GT(rig.server->port(), 0);
    for (int p = 0; p < 2; ++p) {
        ASSERT_TRUE(rig.player(p).net->join(rig.url(), "test"));
        ASSERT_TRUE(rig.run_until([&] { return rig.client(p)->phase == Phase::ROOM; }))
            << "player " << p;
        EXPECT_EQ(rig.client(p)->slot, p);
    }

    rig.player(0).net->host_start("level1", true);
    ASSERT_TRUE(rig.run_until([&] { return both_playing(rig); }));
    EXPECT_EQ(rig.server->level_id(), "level1");
    rig.run(30);
    const float start[2] = {server_x(rig, 0), server_x(rig, 1)};

    drive_right_and_settle(rig, 180);
    // The soldiers really went somewhere, so agreeing is not agreeing on the spawn point.
    EXPECT_GT(server_x(rig, 0) - start[0], 40.0f);
    EXPECT_GT(server_x(rig, 1) - start[1], 40.0f);
    std::printf("the soldiers ran %.1f and %.1f px\n", server_x(rig, 0) - start[0],
                server_x(rig, 1) - start[1]);
    expect_worlds_agree(rig, "after driving");

    // The second player loses the connection and comes back into the same slot, while the
    // first keeps running: the drop pauses nothing on the server.
    NetClient* dropped = rig.client(1);
    const float running_from = server_x(rig, 0);
    rig.player(0).input().action_press("move_right");
    dropped->simulate_drop();
    ASSERT_TRUE(rig.run_until([&] { return dropped->phase != Phase::PLAYING; }, 60));
    EXPECT_EQ(dropped->phase, Phase::RECONNECTING);
    bool server_saw_the_loss = false;
    ASSERT_TRUE(rig.run_until([&] {
        server_saw_the_loss = server_saw_the_loss || !rig.server->slots[1].connected;
        return dropped->phase == Phase::PLAYING && rig.server->slots[1].connected;
    }));
    rig.player(0).input().action_release("move_right");
    EXPECT_TRUE(server_saw_the_loss);
    EXPECT_EQ(rig.server->phase(), NetServer::Phase::PLAYING);
    EXPECT_GT(server_x(rig, 0) - running_from, 10.0f) << "the first player ran on meanwhile";
    std::printf("the first player ran %.1f px while the second reconnected\n",
                server_x(rig, 0) - running_from);
    EXPECT_EQ(dropped->slot, 1);
    EXPECT_EQ(rig.client(1), dropped) << "the same client reconnects";
    EXPECT_TRUE(rig.server->slots[0].connected);
    rig.run(SETTLE_FRAMES);
    expect_worlds_agree(rig, "after the reconnection");

    const float before = server_x(rig, 1);
    drive_right_and_settle(rig, 90);
    EXPECT_GT(server_x(rig, 1) - before, 20.0f) << "the returning player drives again";
    expect_worlds_agree(rig, "driving after the reconnection");
}

}  // namespace
}  // namespace tarvik
