// ArmsPickup: a pickup waits two steps, falls at its speed until a world or one-way surface
// stops it, bobs only while grounded (and only upwards), and with an expiry time blinks in
// 0.08-s halves over its last seconds and then vanishes.
#include "game/pickups/arms_pickup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/transformable.h"
#include "pickup_rig.h"

namespace tarvik {
namespace {

using testing::PickupRig;

constexpr float START_Y = 50.0f;
constexpr float FLOOR_Y = 100.0f;
constexpr float FALL_PER_STEP = 160.0f / 60.0f;

TEST(ArmsPickup, WaitsTwoStepsThenFallsOntoWorldOrOneWayGround) {
    struct Case {
        const char* name;
        bool floor;
        bool one_way;
        int steps;
        float expected_y;
        bool grounded;
    };
    const Case cases[] = {
        {"settling", true, false, 2, START_Y, false},
        {"first fall step", true, false, 3, START_Y + FALL_PER_STEP, false},
        {"just above the world", true, false, 20, START_Y + 18 * FALL_PER_STEP, false},
        {"lands on the world", true, false, 21, FLOOR_Y, true},
        {"stays on the world", true, false, 60, FLOOR_Y, true},
        {"lands on a one-way floor", true, true, 60, FLOOR_Y, true},
        {"nothing below", false, false, 60, START_Y + 58 * FALL_PER_STEP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickupRig p;
        if (c.floor) p.add_floor(FLOOR_Y, c.one_way);
        ArmsPickup* pickup = p.spawn("grenade_pickup", {20.0f, START_Y}, true);
        ASSERT_NE(pickup, nullptr);
        p.rig.graph.step_physics(c.steps);
        EXPECT_NEAR(pickup->global_position().y, c.expected_y, 1e-3f);
        EXPECT_FLOAT_EQ(pickup->global_position().x, 20.0f);
        EXPECT_EQ(pickup->is_grounded(), c.grounded);
    }
}

TEST(ArmsPickup, BobsUpwardsOnlyWhileGrounded) {
    for (const bool falls : {false, true}) {
        SCOPED_TRACE(falls);
        PickupRig p;
        ArmsPickup* pickup = p.spawn("armor_pickup", {0.0f, START_Y}, falls);
        ASSERT_NE(pickup, nullptr);
        auto* visual = pickup->get_node_as<Transformable>("Visual");
        ASSERT_NE(visual, nullptr);
        for (int step = 1; step <= 40; ++step) {
            p.rig.graph.step_physics();
            const double bob = -std::fabs(std::sin(pickup->age() * 4.0)) * 2.0;
            EXPECT_NEAR(visual->position().y, falls ? 0.0 : bob, 1e-4) << step;
            EXPECT_LE(visual->position().y, 0.0f);
        }
        // Placed without falling: it never moved.
        if (!falls) {
            EXPECT_FLOAT_EQ(pickup->global_position().y, START_Y);
        }
    }
}

TEST(ArmsPickup, BlinksOverItsLastSecondsThenVanishes) {
    struct Case {
        int step;  // ages are step / 60 s
        bool visible;
    };
    const Case cases[] = {
        {60, true},    // 1 s
        {470, true},   // 7.83 s: 2.17 s left, not blinking yet
        {483, true},   // 1.95 s left: 24 halves, even
        {486, false},  // 1.90 s left: 23 halves, odd
        {489, false},  // 1.85 s left: 23
        {492, true},   // 1.80 s left: 22
        {597, true},   // 0.05 s left: 0 halves
    };
    PickupRig p;
    ArmsPickup* pickup = p.spawn("armor_pickup", {0.0f, START_Y});
    ASSERT_NE(pickup, nullptr);
    pickup->expire_time = 10.0;
    pickup->blink_time = 2.0;
    const Ref<ArmsPickup> ref(pickup);
    int done = 0;
    for (const Case& c : cases) {
        p.rig.graph.step_physics(c.step - done);
        done = c.step;
        ASSERT_TRUE(ref.is_valid()) << c.step;
        EXPECT_EQ(ref->is_visible(), c.visible) << c.step;
    }
    p.rig.graph.step_physics(602 - done);
    EXPECT_FALSE(ref.is_valid());
    EXPECT_TRUE(p.collected.empty());
}

}  // namespace
}  // namespace tarvik
