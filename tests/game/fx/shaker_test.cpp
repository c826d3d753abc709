// Shaker: strength capped and scaled, weaker requests ignored until the running shake has
// decayed below them, jolts in whole pixels within 1.6 times the strength, and the target back
// at rest at the end.
#include "game/fx/shaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../support/service_rig.h"
#include "engine/render/camera.h"
#include "engine/ui/control.h"
#include "game/services/game_feel.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// The shaker moves its parent, here the camera. The rest offset is deliberately not zero: a shaker
// that ended at (0, 0) instead of at the offset it found would fail the tests below.
struct ShakeRig : ServiceRig {
    ShakeRig() {
        graph.root()->add_child(std::make_unique<GameFeel>());
        camera = graph.root()->add_child(std::make_unique<Camera>());
        camera->set_offset({3.0f, -2.0f});
        shaker = camera->add_child(std::make_unique<Shaker>());
    }
    Camera* camera = nullptr;
    Shaker* shaker = nullptr;
};

TEST(Shaker, StrengthIsScaledAndCapped) {
    struct Case {
        const char* name;
        bool reduce_effects;
        double intensity;
        double intensity_scale;
        double strength;
    };
    const Case cases[] = {
        {"capped at max_offset", false, 20.0, 1.0, 10.0},
        {"plain", false, 4.0, 1.0, 4.0},
        {"scaled by the shaker", false, 4.0, 0.5, 2.0},
        {"reduced effects", true, 4.0, 1.0, 1.4},
        {"nothing", false, 0.0, 1.0, 0.0},
    };
    // The factors multiply before the cap is applied: 4 * 0.5 gives 2 and 4 * 0.35 gives 1.4, both
    // under the limit of 10. A strength of 0 must not start a shake at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShakeRig rig;
        rig.save->set_option("reduce_effects", c.reduce_effects, false);
        rig.shaker->intensity_scale = c.intensity_scale;
        rig.shaker->shake(c.intensity, 0.5);
        EXPECT_NEAR(rig.shaker->current_strength(), c.strength, 1e-9);
        EXPECT_EQ(rig.shaker->is_shaking(), c.strength > 0.0);
    }
}

// Strength falls with the square of the time left. The request for 2 is dropped at 8.1; the loop
// ends after 34 steps in all, where 10 * (1 - 34/60)^2 is about 1.88, and the same request now
// wins.
TEST(Shaker, AWeakerRequestWaitsUntilTheRunningShakeHasDecayedBelowIt) {
    ShakeRig rig;
    rig.shaker->shake(20.0, 1.0);
    rig.graph.step_physics(6);  // 0.1 s in: strength 10 * 0.9^2 = 8.1
    rig.shaker->shake(2.0, 1.0);
    EXPECT_NEAR(rig.shaker->current_strength(), 8.1, 0.01);
    while (rig.shaker->current_strength() >= 2.0) rig.graph.step_physics(1);
    rig.shaker->shake(2.0, 1.0);
    EXPECT_NEAR(rig.shaker->current_strength(), 2.0, 1e-9) << "taken, with a fresh duration";
}

// The request of 20 is capped at 10, so the horizontal reach is 1.6 * 10 = 16 px; the vertical
// bound is smaller. The offset is compared with the rest, so the last step, which puts the camera
// back, counts as a jolt of zero.
TEST(Shaker, JoltsStayInWholePixelsWithinTheirReachAndEndAtRest) {
    ShakeRig rig;
    rig.shaker->shake(20.0, 0.5);
    bool moved = false;
    while (rig.shaker->is_shaking()) {
        rig.graph.step_physics(1);
        const Vector2 jolt = rig.camera->offset() - Vector2(3.0f, -2.0f);
        EXPECT_EQ(jolt.x, std::round(jolt.x));
        EXPECT_EQ(jolt.y, std::round(jolt.y));
        EXPECT_LE(std::abs(jolt.x), 16.0f);
        EXPECT_LE(std::abs(jolt.y), 13.0f);
        moved = moved || jolt != Vector2();
    }
    // Without this check a shaker that never moved the camera would pass every bound above.
    EXPECT_TRUE(moved);
    EXPECT_EQ(rig.camera->offset(), Vector2(3.0f, -2.0f));
}

// After three steps the first shake has decayed to about 9, so a new one of 10 is strong enough to
// replace it. Taking the jolted offset as the new rest at that point would leave the camera
// displaced for good. stop() restores the rest without waiting for a step.
TEST(Shaker, AReplacedShakeKeepsTheFirstRestAndStopPutsItBack) {
    ShakeRig rig;
    rig.shaker->shake(10.0, 1.0);
    rig.graph.step_physics(3);
    rig.shaker->shake(10.0, 1.0);  // replaces; the offset is away from rest now
    rig.graph.step_physics(3);
    rig.shaker->stop();
    EXPECT_FALSE(rig.shaker->is_shaking());
    EXPECT_EQ(rig.camera->offset(), Vector2(3.0f, -2.0f));
}

// Sixty slowed steps use up half of the 0.1 s shake. The other half takes three steps at normal
// speed, and the fourth leaves a margin.
TEST(Shaker, RunsOnScaledTime) {
    ShakeRig rig;
    rig.graph.set_time_scale(0.05);
    rig.shaker->shake(5.0, 0.1);
    rig.graph.step_physics(60);  // one real second is 0.05 s of game time
    EXPECT_TRUE(rig.shaker->is_shaking());
    rig.graph.set_time_scale(1.0);
    rig.graph.step_physics(4);
    EXPECT_FALSE(rig.shaker->is_shaking());
}

// Both shakers hang under the same body and differ only in the flag, so the event reaches one and
// not the other. Thirty steps are 0.5 s, longer than the 0.3 s shake, and the body must be back at
// its position.
TEST(Shaker, ShakesA2DNodeAndListensToScreenShakeWhenAsked) {
    ServiceRig rig;
    rig.graph.root()->add_child(std::make_unique<GameFeel>());
    auto* body = rig.graph.root()->add_child(std::make_unique<Transformable>());
    body->set_position({40.0f, 50.0f});
    auto listening = std::make_unique<Shaker>();
    listening->listen_screen_shake = true;
    Shaker* listener = body->add_child(std::move(listening));
    Shaker* deaf = body->add_child(std::make_unique<Shaker>());
    rig.events->screen_shake.emit(6.0f, 0.3f);
    EXPECT_TRUE(listener->is_shaking());
    EXPECT_FALSE(deaf->is_shaking());
    rig.graph.step_physics(30);
    EXPECT_EQ(body->position(), Vector2(40.0f, 50.0f));
}

// A control is moved through its position, like a 2D node. The plain node has no position or
// offset to move, so the call on its shaker just has to pass without harm.
TEST(Shaker, ShakesAControlAndLeavesOtherNodesAlone) {
    ServiceRig rig;
    auto* bar = rig.graph.root()->add_child(std::make_unique<Control>());
    bar->set_position({20.0f, 8.0f});
    Shaker* shaker = bar->add_child(std::make_unique<Shaker>());
    Node* plain = rig.graph.root()->add_child(std::make_unique<Node>());
    Shaker* idle = plain->add_child(std::make_unique<Shaker>());
    shaker->shake(10.0, 0.5);
    idle->shake(10.0, 0.5);
    bool moved = false;
    while (shaker->is_shaking()) {
        rig.graph.step_physics(1);
        moved = moved || bar->position() != Vector2(20.0f, 8.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(bar->position(), Vector2(20.0f, 8.0f));
}

}  // namespace
}  // namespace tarvik
