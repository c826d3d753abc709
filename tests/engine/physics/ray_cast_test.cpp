// Ray cast nodes: cast at the end of each physics step while enabled, or on demand, along a
// target that turns and mirrors with the parents.
#include "engine/physics/ray_cast.h"

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/static_body.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// The ground's collision layer and the ray's mask both use this bit; the ray can only hit what its
// mask shares a bit with.
constexpr uint32_t WORLD = 1;

// Ground from x -40 to 40 with its top at y 0; a pole standing at x 30.
struct Ledge {
    // Members are initialised in declaration order, so graph has to come first and each node after
    // the parent it is added to.
    SceneGraph graph;
    StaticBody* ground = graph.root()->add_new_child<StaticBody>();
    KinematicBody* enemy = graph.root()->add_new_child<KinematicBody>();
    Transformable* visual = enemy->add_new_child<Transformable>();
    RayCast* ray = visual->add_new_child<RayCast>();
    Ledge() {
        ground->set_collision_layer(WORLD);
        // A rectangle is centred on its collider, so 80x20 at (0, 10) spans y 0 to 20, with y
        // growing downward. The enemy's box is moved up by half its height to put the node's
        // origin at its feet.
        ground->add_new_child<Collider>(ShapeDef::rectangle({80, 20}))->set_position({0, 10});
        enemy->add_new_child<Collider>(ShapeDef::rectangle({10, 20}))->set_position({0, -10});
        ray->set_position({12, -4});
        ray->set_target_position({0, 16});  // down, ahead of the feet
        ray->set_collision_mask(WORLD);
    }
};

TEST(RayCast, FollowsItsParentsIncludingAMirror) {
    struct Case {
        const char* name;
        float enemy_x;
        float facing;  // the visual's horizontal scale
        float rotation;
        bool colliding;
        Vector2 point;
    };
    // The ray's x is enemy_x + 12 * facing: 30 + 12 = 42 is past the edge at 40 and misses, while
    // 30 - 12 = 18 hits. In the turned case the ray runs from (4, 11.95) to (-12, 11.95), wholly
    // within the ground, and a ray that starts inside a shape reports no hit.
    const Case cases[] = {
        {"facing right in the middle", 0.0f, 1.0f, 0.0f, true, {12, 0}},
        {"facing right near the right edge", 30.0f, 1.0f, 0.0f, false, {}},
        {"facing left near the right edge", 30.0f, -1.0f, 0.0f, true, {18, 0}},
        {"facing left near the left edge", -30.0f, -1.0f, 0.0f, false, {}},
        {"turned a quarter: ray points left", 0.0f, 1.0f, math::PI / 2, false, {}},
    };
    for (const Case& c : cases) {
        Ledge w;
        w.enemy->set_position({c.enemy_x, -0.05f});
        w.visual->set_scale({c.facing, 1.0f});
        w.visual->set_rotation(c.rotation);
        w.graph.step_physics(1);
        EXPECT_EQ(w.ray->is_colliding(), c.colliding) << c.name;
        if (!c.colliding) continue;
        EXPECT_EQ(w.ray->collider(), w.ground) << c.name;
        EXPECT_TRUE(w.ray->collision_point().is_equal_approx(c.point, 1e-3f)) << c.name;
        EXPECT_TRUE(w.ray->collision_normal().is_equal_approx({0, -1})) << c.name;
    }
}

TEST(RayCast, CastsAtTheStepWhileEnabledOrWhenForced) {
    Ledge w;
    w.graph.step_physics(1);
    ASSERT_TRUE(w.ray->is_colliding());
    // At x 30 the ray stands at x 42, off the ground, so a fresh cast would miss; the old hit
    // remaining shows that moving a parent does not cast.
    w.enemy->set_position({30, 0});
    EXPECT_TRUE(w.ray->is_colliding()) << "results stay until the next cast";
    w.ray->force_update();
    EXPECT_FALSE(w.ray->is_colliding());

    // Back over the ground, a cast would hit again. The result staying false through the step
    // therefore proves that none was made.
    w.enemy->set_position({0, 0});
    w.ray->set_enabled(false);
    EXPECT_FALSE(w.ray->is_colliding());
    w.graph.step_physics(1);
    EXPECT_FALSE(w.ray->is_colliding()) << "a disabled ray is not cast";
    w.ray->force_update();
    EXPECT_TRUE(w.ray->is_colliding()) << "but can be forced";

    w.ray->set_enabled(true);
    w.ray->set_process_mode(ProcessMode::DISABLED);
    // The last forced cast left a hit and the new place would give a miss, so the hit still
    // standing after the step means the ray was skipped.
    w.enemy->set_position({30, 0});
    w.graph.step_physics(1);
    EXPECT_TRUE(w.ray->is_colliding()) << "a ray whose processing is disabled is not updated";
}

TEST(RayCast, IgnoresTheBodyItBelongsTo) {
    SceneGraph graph;
    auto* body = graph.root()->add_new_child<StaticBody>();
    body->set_collision_layer(WORLD);
    body->add_new_child<Collider>(ShapeDef::rectangle({40, 40}));
    auto* ray = body->add_new_child<RayCast>();
    // The ray runs from y -30 to -10 and crosses the body's top at y -20. It misses at first
    // because its parent body is left out by default, not because of its geometry.
    ray->set_position({0, -30});
    ray->set_target_position({0, 20});
    ray->set_collision_mask(WORLD);
    ray->force_update();
    EXPECT_FALSE(ray->is_colliding());
    ray->set_exclude_parent(false);
    ray->force_update();
    EXPECT_TRUE(ray->is_colliding());
    EXPECT_EQ(ray->collider(), body);
}

}  // namespace
}  // namespace tarvik
