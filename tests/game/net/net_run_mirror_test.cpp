// NetRunMirror: a snapshot's run state copied into the client's GameState, each change
// signalled once as the server's world would, unchanged values and foreign slots left alone.
#include "game/net/net_run_mirror.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/service_rig.h"
#include "game/wire/net_snapshot.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

int count(const ServiceRig& rig, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : rig.log->lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

TEST(NetRunMirror, FollowsTheRunStateWithItsChangeSignals) {
    ServiceRig rig;
    ASSERT_EQ(rig.state->players.size(), 1u);
    rig.log->clear();
    NetSnapshot s;
    NetSnapshot::RunRecord run;
    run.score = 500;
    run.lives = rig.state->players[0].lives;
    run.grenades = 4;
    run.hostages_freed = 2;
    run.shots_fired = 9;
    run.shots_hit = 3;
    s.runs = {run, run};  // a record past the local slots is ignored
    s.hostages_banked = 2;
    s.enemies_killed = 17;
    s.level_time = 12.5f;
    s.checkpoint_id = 1;
    s.checkpoint_position = {640.0f, 200.0f};
    NetRunMirror::apply(s, *rig.state, rig.events);
    const PlayerRunState& mine = rig.state->players[0];
    EXPECT_EQ(mine.score, 500);
    EXPECT_EQ(mine.hostages_freed, 2);
    EXPECT_EQ(mine.shots_fired, 9);
    EXPECT_EQ(mine.shots_hit, 3);
    EXPECT_EQ(rig.state->hostages_banked, 2);
    EXPECT_EQ(rig.state->enemies_killed, 17);
    EXPECT_DOUBLE_EQ(rig.state->level_time, 12.5);
    EXPECT_EQ(rig.state->checkpoint_id, 1);
    EXPECT_EQ(rig.state->checkpoint_position, Vector2(640.0f, 200.0f));
    EXPECT_EQ(count(rig, "score_changed(0, 500)"), 1);
    EXPECT_EQ(count(rig, "grenades_changed(0, 4)"), 1);
    EXPECT_EQ(count(rig, "hostages_changed(0, 2)"), 1);
    EXPECT_EQ(count(rig, "lives_changed"), 0) << "unchanged, so not signalled";
    EXPECT_EQ(count(rig, "team_score_changed(500)"), 1);

    // The same run state again changes nothing, so nothing is signalled.
    rig.log->clear();
    NetRunMirror::apply(s, *rig.state, rig.events);
    EXPECT_TRUE(rig.log->lines.empty());
    // Without a bus the state still follows.
    s.runs[0].score = 600;
    NetRunMirror::apply(s, *rig.state, nullptr);
    EXPECT_EQ(rig.state->players[0].score, 600);
}

}  // namespace
}  // namespace tarvik
