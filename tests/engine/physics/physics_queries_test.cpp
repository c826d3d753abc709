// Direct queries on the physics world: rays, points and shapes, with masks, exclusions and
// result caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/overlap_area.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Builds scenes of walls and circular areas and asks the physics world directly what a ray, point
// or circle meets. No test here runs a physics step: queries must answer from the current state of
// the scene, including a change made on the line before. wall() and hurtbox() place one centred
// shape each on a chosen layer, and the tests then vary mask, exclusions, result cap and the
// choice between bodies and areas.
constexpr uint32_t WORLD = 1, HURTBOX = 32, OTHER = 64;

StaticBody* wall(SceneGraph& g, Vector2 at, Vector2 size, uint32_t layer = WORLD) {
    auto* b = g.root()->add_new_child<StaticBody>();
    b->set_collision_layer(layer);
    b->add_new_child<Collider>(ShapeDef::rectangle(size));
    b->set_position(at);
    return b;
}

OverlapArea* hurtbox(SceneGraph& g, Vector2 at, float radius, uint32_t layer = HURTBOX) {
    auto* a = g.root()->add_new_child<OverlapArea>();
    a->set_collision_layer(layer);
    // The area serves as a target; it has no need to look for overlaps itself.
    a->set_monitoring(false);
    a->add_new_child<Collider>(ShapeDef::circle(radius));
    a->set_position(at);
    return a;
}

TEST(PhysicsQueries, RayReportsTheNearestHit) {
    SceneGraph g;
    StaticBody* near_wall = wall(g, {100, 0}, {10, 100});
    wall(g, {200, 0}, {10, 100});
    wall(g, {50, 0}, {10, 100}, OTHER);  // nearer, but off the mask
    OverlapArea* area = hurtbox(g, {150, 0}, 10, WORLD);
    PhysicsWorld& w = g.extension<PhysicsWorld>();
    struct Case {
        const char* name;
        Vector2 from, to;
        bool bodies, areas;
        std::vector<uint64_t> exclude;
        // Null means that the ray is expected to hit nothing; point and normal are then ignored.
        const Node* collider;
        Vector2 point, normal;
    };
    // The near wall covers x 95..105 and y -50..50, and the area begins at 150 - 10 = 140. So a
    // ray ending at 90 is too short, one at y -60 passes above, and one that excludes the wall and
    // ends at 130 stops before the area. A ray that starts inside a shape does not report that
    // shape.
    const Case cases[] = {
        {"rightward: the nearer wall",
         {0, 0},
         {300, 0},
         true,
         false,
         {},
         near_wall,
         {95, 0},
         {-1, 0}},
        {"leftward from between",
         {180, 10},
         {0, 10},
         true,
         false,
         {},
         near_wall,
         {105, 10},
         {1, 0}},
        {"past the near wall, areas too",
         {120, 0},
         {300, 0},
         true,
         true,
         {},
         area,
         {140, 0},
         {-1, 0}},
        {"excluding the near wall",
         {0, 0},
         {130, 0},
         true,
         false,
         {near_wall->instance_id()},
         nullptr,
         {},
         {}},
        {"starting inside the near wall", {100, 0}, {150, 0}, true, false, {}, nullptr, {}, {}},
        {"too short", {0, 0}, {90, 0}, true, false, {}, nullptr, {}, {}},
        {"over the top", {0, -60}, {300, -60}, true, true, {}, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        RayQuery q;
        q.from = c.from;
        q.to = c.to;
        q.collision_mask = WORLD;
        q.collide_with_bodies = c.bodies;
        q.collide_with_areas = c.areas;
        q.exclude = c.exclude;
        const RayResult r = w.intersect_ray(q);
        EXPECT_EQ(r.hit, c.collider != nullptr) << c.name;
        // EXPECT_EQ does not stop the test, so this also skips the detail checks when the hit
        // itself was unexpected or missing.
        if (!r.hit || !c.collider) continue;
        EXPECT_EQ(r.collider.get(), c.collider) << c.name;
        EXPECT_TRUE(r.position.is_equal_approx(c.point, 1e-3f)) << c.name;
        EXPECT_TRUE(r.normal.is_equal_approx(c.normal)) << c.name;
        EXPECT_NE(r.shape.get(), nullptr) << c.name;
    }
}

TEST(PhysicsQueries, PointQueryHonoursMaskAndCap) {
    SceneGraph g;
    // The widths run from 20 to 24, all centred on the origin, so a point near the middle lies in
    // all five.
    for (int i = 0; i < 5; ++i) wall(g, {0, 0}, {20.0f + i, 20});
    wall(g, {0, 0}, {20, 20}, OTHER);
    PhysicsWorld& w = g.extension<PhysicsWorld>();
    struct Case {
        const char* name;
        Vector2 point;
        uint32_t mask;
        int cap;
        size_t found;
    };
    // The edge case uses OTHER because that wall is exactly 20 wide, which puts x 10 on its
    // border; the wider WORLD walls would contain the point. A cap of zero means no results, not
    // unlimited ones.
    const Case cases[] = {
        {"all on the mask", {1, 1}, WORLD, 32, 5},
        {"capped", {1, 1}, WORLD, 3, 3},
        {"both layers", {1, 1}, WORLD | OTHER, 32, 6},
        {"other layer only", {1, 1}, OTHER, 32, 1},
        {"outside every shape", {30, 30}, WORLD | OTHER, 32, 0},
        {"on an edge is not inside", {10, 0}, OTHER, 32, 0},
        {"a cap of zero", {1, 1}, WORLD, 0, 0},
    };
    for (const Case& c : cases) {
        PointQuery q;
        q.position = c.point;
        q.collision_mask = c.mask;
        q.max_results = c.cap;
        EXPECT_EQ(w.intersect_point(q).size(), c.found) << c.name;
    }
}

TEST(PhysicsQueries, CircleQueryAgainstAreasCountsShapesUpToTheCap) {
    SceneGraph g;
    std::vector<OverlapArea*> ring;
    // 40 steps of 0.157 radians make one full turn. Each circle covers distances 16 to 24 from the
    // origin, well within the blast radius of 32.
    for (int i = 0; i < 40; ++i)
        ring.push_back(hurtbox(g, Vector2::from_angle(i * 0.157f) * 20.0f, 4));
    OverlapArea* twin = hurtbox(g, {100, 0}, 4);
    // A second shape on the same area, at x 103. The small query circle at 101 with radius 2
    // overlaps both, so the area appears twice in the results.
    twin->add_new_child<Collider>(ShapeDef::circle(4))->set_position({3, 0});
    OverlapArea* hidden = hurtbox(g, {100, 0}, 4);
    hidden->set_monitorable(false);
    hurtbox(g, {100, 0}, 4, OTHER);
    wall(g, {100, 0}, {10, 10}, HURTBOX);  // a body on the mask, not searched
    PhysicsWorld& w = g.extension<PhysicsWorld>();

    ShapeQuery blast = ShapeQuery::circle({0, 0}, 32);
    blast.collision_mask = HURTBOX;
    blast.collide_with_bodies = false;
    blast.collide_with_areas = true;
    // The cap is not set here, so the query's own limit of 32 applies. Which of the 40 are
    // returned is left open: the loop below just checks that they belong to the ring.
    const std::vector<ShapeResult> around = w.intersect_shape(blast);
    ASSERT_EQ(around.size(), 32u) << "40 shapes in reach, capped at 32";
    for (const ShapeResult& r : around)
        EXPECT_NE(std::find(ring.begin(), ring.end(), r.collider.get()), ring.end());

    ShapeQuery small = ShapeQuery::circle({101, 0}, 2);
    small.collision_mask = HURTBOX;
    small.collide_with_bodies = false;
    small.collide_with_areas = true;
    const std::vector<ShapeResult> two = w.intersect_shape(small);
    ASSERT_EQ(two.size(), 2u)
        << "both shapes of one area; the undetectable and other-layer ones are not found";
    EXPECT_EQ(two[0].collider.get(), twin);
    EXPECT_EQ(two[1].collider.get(), twin);
    EXPECT_NE(two[0].shape_index, two[1].shape_index);

    // With the two switches reversed, the same circle finds the wall on the HURTBOX layer, which
    // the area query had passed over.
    small.collide_with_bodies = true;
    small.collide_with_areas = false;
    EXPECT_EQ(w.intersect_shape(small).size(), 1u) << "only the body";
}

TEST(PhysicsQueries, QueriesSeeMovesAtOnce) {
    SceneGraph g;
    StaticBody* b = wall(g, {0, 0}, {10, 10});
    PhysicsWorld& w = g.extension<PhysicsWorld>();
    PointQuery q;
    q.position = {50, 0};
    EXPECT_TRUE(w.intersect_point(q).empty());
    // Now covers x 43..53 and so contains the point at 50, with no step run between the move and
    // the query.
    b->set_position({48, 0});
    EXPECT_EQ(w.intersect_point(q).size(), 1u);
    b->colliders()[0]->set_disabled(true);
    EXPECT_TRUE(w.intersect_point(q).empty());
}

// The space keeps each object's layer and detectability with its own records: a change must
// reach them at once, between two queries of the same step, in the world and before joining.
TEST(PhysicsQueries, QueriesSeeNewLayersAndDetectabilityAtOnce) {
    SceneGraph g;
    StaticBody* b = wall(g, {0, 0}, {10, 10});
    OverlapArea* a = hurtbox(g, {100, 0}, 5);
    PhysicsWorld& w = g.extension<PhysicsWorld>();
    // Searches areas as well as bodies, so one helper can check the wall at the origin and the
    // area at x 100.
    const auto found = [&](Vector2 at, uint32_t mask) {
        PointQuery q;
        q.position = at;
        q.collision_mask = mask;
        q.collide_with_areas = true;
        return w.intersect_point(q).size();
    };
    EXPECT_EQ(found({0, 0}, WORLD), 1u);
    b->set_collision_layer(OTHER);
    EXPECT_EQ(found({0, 0}, WORLD), 0u) << "re-layered off the mask";
    EXPECT_EQ(found({0, 0}, OTHER), 1u) << "re-layered onto the mask";
    EXPECT_EQ(found({100, 0}, HURTBOX), 1u);
    a->set_monitorable(false);
    EXPECT_EQ(found({100, 0}, HURTBOX), 0u) << "no longer detectable";
    // Detectability is restored together with a new layer, so the next two checks tell the layers
    // apart: the area must be gone from HURTBOX and present on OTHER.
    a->set_monitorable(true);
    a->set_collision_layer(OTHER);
    EXPECT_EQ(found({100, 0}, HURTBOX), 0u);
    EXPECT_EQ(found({100, 0}, OTHER), 1u);

    // Set outside the tree, then joined: the space reads the object as it joins.
    std::unique_ptr<Node> held = g.root()->remove_child(b);
    // The wall was last in the world on OTHER. A record kept from that time would still match
    // OTHER in the first check below.
    b->set_collision_layer(HURTBOX);
    g.root()->add_child(std::move(held));
    EXPECT_EQ(found({0, 0}, OTHER), 0u);
    EXPECT_EQ(found({0, 0}, HURTBOX), 1u);
}

}  // namespace
}  // namespace tarvik
