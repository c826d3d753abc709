// PlayerNetSync: a typed state captured from one soldier and applied to another makes the second
// capture the same state, field for field, in the air and on the ground; the comparison notes a
// server push only when the server's count moves.
#include "game/player/player_net_sync.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/core/player_input.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/weapons/weapon_handler.h"
#include "soldier_rig.h"

namespace tarvik {
namespace {

using testing::SoldierRig;

constexpr uint32_t UP = PlayerInput::UP;
constexpr uint32_t DOWN = PlayerInput::DOWN;
constexpr uint32_t JUMP = PlayerInput::JUMP;
constexpr uint32_t FIRE = PlayerInput::FIRE;

TEST(PlayerNetSync, AppliedToAnotherSoldierACapturedStateIsCapturedAgainUnchanged) {
    struct Case {
        const char* what;
        /// Brings the first soldier into a state far from a fresh one.
        std::function<void(SoldierRig&, Player&)> pose;
    };
    const Case cases[] = {
        {"rising from a jump, aiming up, armoured, invincible, with a shotgun",
         [](SoldierRig& rig, Player& p) {
             p.weapon_handler->pick_up(WeaponRecords::find("resources/weapons/shotgun"), 9);
             p.life.set_armor(2);
             p.start_invincibility(1.0);
             p.frame_clamps = 3;
             rig.step(&p, 0, -1.0f, 4);
             rig.step(&p, JUMP | UP | FIRE, -1.0f, 3);
         }},
        {"crouch-walking right and firing",
         [](SoldierRig& rig, Player& p) {
             rig.step(&p, DOWN, 1.0f, 3);
             rig.step(&p, DOWN | FIRE, 1.0f, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoldierRig rig;
        Player* source = rig.add_player({0.0f, SoldierRig::FLOOR_Y}, 0);
        Player* copy = rig.add_player({-200.0f, SoldierRig::FLOOR_Y}, 1);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(copy, nullptr);
        c.pose(rig, *source);
        const PlayerNetState state = source->net_sync.capture();
        ASSERT_NE(state, PlayerNetState{});

        copy->net_sync.apply(state);
        EXPECT_EQ(copy->net_sync.capture(), state);
        EXPECT_FALSE(copy->replaying);
    }
}

TEST(PlayerNetSync, AServerPushCountsOnlyAtTheAcknowledgementThatMovesIt) {
    SoldierRig rig;
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    const PlayerNetState predicted = p->net_sync.capture();
    PlayerNetState server = predicted;
    server.position.x += 0.6f;  // a misprediction, as such no server decision
    struct Ack {
        int server_clamps;
        bool overridden;
    };
    // The client foresaw each count; only the move of the server's count is a decision.
    const Ack acks[] = {{0, false}, {2, true}, {2, false}, {3, true}};
    for (const Ack& ack : acks) {
        SCOPED_TRACE(ack.server_clamps);
        PlayerNetState mine = predicted;
        mine.frame_clamps = server.frame_clamps = ack.server_clamps;
        EXPECT_FALSE(p->net_sync.matches(mine, server, 0.5));
        EXPECT_EQ(p->net_sync.overridden(mine, server), ack.overridden);
    }
}

}  // namespace
}  // namespace tarvik
