// CameraFrame on its own (not pinned): it scrolls forward with the leader and never back, is
// pulled back at once by a lock left of its right edge, snaps back to a lone player who
// respawns behind it, regroups a straggler after the delay, and clamps bodies to its edges with
// a move that a wall stops.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/player_body.h"
#include "game/core/players.h"
#include "game/core/role.h"

namespace tarvik {
namespace {

/// A soldier reduced to what the frame reads and writes.
class FakeSoldier : public KinematicBody, public PlayerBody {
public:
    FakeSoldier() {
        add_to_group(Players::GROUP);
        set_collision_layer(Layers::PLAYER);
        set_collision_mask(Layers::WORLD);
        add_new_child<Collider>(ShapeDef::rectangle({10.0f, 20.0f}));
    }
    bool is_alive() const override { return alive; }
    bool takes_input() const override { return alive && input; }
    Vector2 safe_position() const override { return safe; }
    double respawn_invincibility_time() const override { return 2.0; }
    void start_invincibility(double duration) override { invincible_for = duration; }
    void count_frame_clamp() override { ++clamps; }
    float x() const { return global_position().x; }

    bool alive = true;
    bool input = true;
    Vector2 safe;
    double invincible_for = 0.0;
    int clamps = 0;
};

struct FrameRig {
    FrameRig() {
        frame = graph.root()->add_new_child<CameraFrame>();
        frame->limit_left = 0;
        frame->limit_right = 4000;
        frame->limit_top = -288;
        frame->limit_bottom = 272;
        frame->frame_width = 480.0f;
    }
    FakeSoldier* add(Vector2 at) {
        auto* soldier = graph.root()->add_new_child<FakeSoldier>();
        soldier->set_position(at);
        return soldier;
    }
    float cx() const { return frame->center().x; }

    SceneGraph graph;
    CameraFrame* frame = nullptr;
};

TEST(CameraFrameScroll, ScrollsForwardWithTheLeaderAndNeverBack) {
    FrameRig rig;
    FakeSoldier* soldier = rig.add({100.0f, 224.0f});
    rig.graph.step_physics();
    // The level's left limit holds the first placement: 0 + half width.
    EXPECT_FLOAT_EQ(rig.cx(), 240.0f);
    soldier->set_position({400.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_FLOAT_EQ(rig.cx(), 464.0f);  // 400 + look-ahead 64
    soldier->set_position({200.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_FLOAT_EQ(rig.cx(), 464.0f);
    // The body walking back is stopped at the left edge plus the margin.
    EXPECT_FLOAT_EQ(soldier->x(), 464.0f - 240.0f + 14.0f);
    EXPECT_EQ(soldier->clamps, 1);
}

TEST(CameraFrameScroll, TheFirstPlacementIsStraightAndLaterOnesSmoothY) {
    FrameRig rig;
    FakeSoldier* soldier = rig.add({300.0f, 150.0f});
    rig.graph.step_physics();
    EXPECT_FLOAT_EQ(rig.frame->center().y, 110.0f);  // feet + vertical offset -40
    soldier->set_position({300.0f, 50.0f});
    rig.graph.step_physics();
    const float factor = 1.0f - std::exp(-5.0f / 60.0f);
    EXPECT_NEAR(rig.frame->center().y, 110.0f - 100.0f * factor, 1e-3f);
    // The bottom limit holds the centre half a view above it.
    soldier->set_position({300.0f, 900.0f});
    rig.graph.step_physics(600);
    EXPECT_FLOAT_EQ(rig.frame->center().y, 272.0f - 135.0f);
}

TEST(CameraFrameScroll, AChangedFollowSpeedOrStepSmoothsYFromTheNextStepOn) {
    struct Case {
        const char* name;
        double speed;
        int ticks;  ///< the step's length in 1/60 s
    };
    const Case cases[] = {
        {"the same speed again", 5.0, 1},
        {"a faster follow", 12.0, 1},
        {"a longer step", 5.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig;
        FakeSoldier* soldier = rig.add({300.0f, 150.0f});
        rig.graph.step_physics(3);  // smoothing at 5 per second, settled at y 110
        rig.frame->vertical_follow_speed = c.speed;
        soldier->set_position({300.0f, 50.0f});
        const double delta = c.ticks / 60.0;
        rig.frame->step(delta);
        const double factor = 1.0 - std::exp(-c.speed * delta);
        EXPECT_NEAR(rig.frame->center().y, 110.0 - 100.0 * factor, 1e-3);
    }
}

TEST(CameraFrameScroll, ALockLeftOfTheRightEdgePullsTheFrameBackUntilCleared) {
    FrameRig rig;
    FakeSoldier* soldier = rig.add({400.0f, 224.0f});
    rig.graph.step_physics();
    ASSERT_FLOAT_EQ(rig.frame->right_edge(), 704.0f);
    rig.frame->set_right_lock(600.0);
    rig.graph.step_physics();
    EXPECT_FLOAT_EQ(rig.frame->right_edge(), 600.0f);
    // The leader is held inside the lock.
    soldier->set_position({700.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_FLOAT_EQ(rig.frame->right_edge(), 600.0f);
    EXPECT_FLOAT_EQ(soldier->x(), 600.0f - 14.0f);
    // The last lock wins, and clearing lifts it whoever set it.
    rig.frame->set_right_lock(650.0);
    rig.graph.step_physics();
    EXPECT_FLOAT_EQ(rig.frame->right_edge(), 650.0f);
    rig.frame->clear_right_lock();
    soldier->set_position({700.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_FLOAT_EQ(rig.cx(), 764.0f);
}

TEST(CameraFrameScroll, ARespawnBehindTheLeftEdgeSnapsBackAloneAndRegroupsWithAPartner) {
    struct Case {
        const char* what;
        bool partner;
        float expected_soldier_x;  ///< after the next step
        float expected_center_x;
    };
    const Case cases[] = {
        {"alone: the frame comes back to the player", false, 100.0f, 240.0f},
        {"with a partner: the player is brought forward", true, 900.0f, 964.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameRig rig;
        FakeSoldier* soldier = rig.add({900.0f, 224.0f});
        FakeSoldier* partner = c.partner ? rig.add({900.0f, 224.0f}) : nullptr;
        if (partner) partner->safe = {900.0f, 224.0f};
        rig.graph.step_physics();
        ASSERT_FLOAT_EQ(rig.cx(), 964.0f);
        soldier->set_position({100.0f, 224.0f});
        rig.frame->on_player_respawned(soldier);
        rig.graph.step_physics();
        EXPECT_FLOAT_EQ(soldier->x(), c.expected_soldier_x);
        EXPECT_FLOAT_EQ(rig.cx(), c.expected_center_x);
        EXPECT_DOUBLE_EQ(soldier->invincible_for, c.partner ? 2.0 : 0.0);
    }
}

TEST(CameraFrameScroll, AStragglerIsRegroupedAfterFourSecondsUnlessDeadOrLevel) {
    struct Case {
        const char* what;
        float rear_x;
        bool rear_input;
        bool regrouped;
    };
    const Case cases[] = {
        {"300 px behind", 100.0f, true, true},
        {"300 px behind without input (dead or driving)", 100.0f, false, false},
        {"level with the leader", 400.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameRig rig;
        FakeSoldier* rear = rig.add({c.rear_x, 224.0f});
        FakeSoldier* leader = rig.add({400.0f, 224.0f});
        leader->safe = {380.0f, 224.0f};
        rear->input = c.rear_input;
        // 4 s is 240 steps; the sum of step times may land a step either side.
        rig.graph.step_physics(238);
        EXPECT_FLOAT_EQ(rear->x(), c.rear_x);
        rig.graph.step_physics(3);
        EXPECT_FLOAT_EQ(rear->x(), c.regrouped ? 380.0f : c.rear_x);
        EXPECT_DOUBLE_EQ(rear->invincible_for, c.regrouped ? 1.0 : 0.0);
    }
}

TEST(CameraFrameScroll, AClampedBodyStopsAtAWall) {
    FrameRig rig;
    FakeSoldier* leader = rig.add({400.0f, 224.0f});
    rig.graph.step_physics();
    ASSERT_FLOAT_EQ(rig.frame->left_edge(), 224.0f);
    // A wall between the body and the frame's left edge: the body stops against it.
    auto* wall = rig.graph.root()->add_new_child<StaticBody>();
    wall->set_collision_layer(Layers::WORLD);
    wall->set_position({200.0f, 224.0f});
    wall->add_new_child<Collider>(ShapeDef::rectangle({10.0f, 100.0f}));
    FakeSoldier* lagging = rig.add({100.0f, 224.0f});
    lagging->set_velocity({-50.0f, 0.0f});
    leader->set_position({900.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_LT(lagging->x(), 200.0f - 5.0f - 4.9f);
    EXPECT_GT(lagging->x(), 150.0f);
    EXPECT_EQ(lagging->velocity().x, 0.0f);
    EXPECT_EQ(lagging->clamps, 1);
}

TEST(CameraFrameScroll, WithoutPlayersOrWhenPinnedTheFrameStaysPut) {
    FrameRig rig;
    rig.frame->set_global_position({500.0f, 100.0f});
    rig.graph.step_physics(5);
    EXPECT_EQ(rig.frame->center(), Vector2(500.0f, 100.0f));
    rig.frame->set_rect({0.0f, 0.0f, 480.0f, 270.0f});
    FakeSoldier* soldier = rig.add({900.0f, 224.0f});
    rig.graph.step_physics(5);
    EXPECT_EQ(rig.frame->center(), Vector2(240.0f, 135.0f));
    EXPECT_FLOAT_EQ(soldier->x(), 900.0f);
}

TEST(CameraFrameScroll, AClientShowsTheServerFrameAndClampsToItsOwnPrediction) {
    FrameRig rig;
    Role::set(rig.graph, Role{Role::Kind::CLIENT, 0});
    rig.frame->set_global_position({300.0f, 100.0f});
    // Before the first snapshot: no prediction, the clamp rectangle is the frame's own.
    rig.frame->predict_step(900.0);
    EXPECT_TRUE(std::isnan(rig.frame->predicted_x()));
    EXPECT_EQ(rig.frame->clamp_rect(), rig.frame->rect());
    FakeSoldier* soldier = rig.add({600.0f, 224.0f});
    soldier->add_to_group(Players::group_of(0));
    rig.frame->apply_latest_state(CameraFrame::NetState{Vector2(500.0f, 100.0f)});
    EXPECT_EQ(rig.frame->clamp_rect().position, Vector2(260.0f, -35.0f));
    // The local player ran ahead: the prediction scrolls, the shown frame does not move.
    rig.frame->predict_step(700.0);
    EXPECT_DOUBLE_EQ(rig.frame->predicted_x(), 764.0);
    EXPECT_FLOAT_EQ(rig.frame->clamp_rect().position.x, 524.0f);
    EXPECT_EQ(rig.frame->center(), Vector2(300.0f, 100.0f));
    rig.frame->apply_net_state(CameraFrame::NetState{Vector2(520.0f, 90.0f), 900.0});
    EXPECT_EQ(rig.frame->center(), Vector2(520.0f, 90.0f));
    EXPECT_DOUBLE_EQ(rig.frame->right_lock(), 900.0);
    const CameraFrame::NetState state = rig.frame->capture_net_state();
    EXPECT_EQ(state.position, Vector2(520.0f, 90.0f));
    EXPECT_DOUBLE_EQ(state.right_lock, 900.0);
    // Replayed from the server centre, and held by the lock the server sent (900 - 240).
    rig.frame->resync_prediction({600.0, 610.0});
    EXPECT_DOUBLE_EQ(rig.frame->predicted_x(), 660.0);
    rig.frame->clear_right_lock();
    rig.frame->resync_prediction({600.0, 610.0});
    EXPECT_DOUBLE_EQ(rig.frame->predicted_x(), 674.0);
}

}  // namespace
}  // namespace tarvik
