// Exact shape tests: overlaps under rotation and scale, separation, first contact and rays.
#include "engine/physics/narrowphase.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/physics/shape_def.h"

namespace tarvik {
namespace {

// Checks the exact shape tests against answers worked out by hand: overlap, point containment,
// separation, swept first contact and rays. Shapes come from a ShapeDef placed by a transform, or
// directly from ConvexShape as a box, point or segment, where a radius rounds a point into a
// circle and a segment into a capsule. Each test runs a table of cases through one narrowphase
// function. Y points down, so a normal of (0, -1) points up.
TEST(Narrowphase, RotatedBoxAgainstCircle) {
    // A 40 x 10 box turned 45 degrees about the origin: its long axis runs along (1, 1).
    const ConvexShape box = ShapeDef::rectangle({40.0f, 10.0f})
                                .place(Transform2D::from_parts({}, math::PI / 4.0f, {1.0f, 1.0f}));
    // Unit vectors of the turned box's own axes, so cases can be given in its frame. It reaches 20
    // along and 5 across. A radius 1 circle at 21 along only touches, which must not count as an
    // overlap, while one at 5.5 across reaches in to 4.5 and does.
    const Vector2 along = Vector2{1.0f, 1.0f}.normalized();
    const Vector2 across = Vector2{-1.0f, 1.0f}.normalized();
    struct Case {
        const char* name;
        Vector2 center;
        float radius;
        bool overlaps;
    };
    const Case cases[] = {
        {"centre inside", {}, 1.0f, true},
        {"near the far end of the long axis", along * 19.0f, 1.0f, true},
        {"beyond the end of the long axis", along * 22.0f, 1.0f, false},
        {"touching the end only", along * 21.0f, 1.0f, false},
        {"off the long side", across * 6.5f, 1.0f, false},
        {"grazing into the long side", across * 5.5f, 1.0f, true},
        // Inside the box's axis-aligned bounds, but in the empty corner they add.
        {"in the bounds' empty corner", {12.0f, -12.0f}, 2.0f, false},
        {"at a rounded corner, just clear",
         along * 20.0f + across * 5.0f + Vector2{1.0f, 1.0f} * 1.5f, 2.0f, false},
        {"at a rounded corner, overlapping", along * 20.0f + across * 5.0f + Vector2{0.5f, 0.5f},
         2.0f, true},
    };
    for (const Case& c : cases) {
        const ConvexShape circle =
            ShapeDef::circle(c.radius).place(Transform2D({1, 0}, {0, 1}, c.center));
        EXPECT_EQ(narrowphase::overlaps(box, circle), c.overlaps) << c.name;
        // The answer must not depend on argument order, so both orders are checked, with the box
        // first and with the circle first.
        EXPECT_EQ(narrowphase::overlaps(circle, box), c.overlaps) << c.name << " (swapped)";
    }
}

// The 20 x 10 rectangle reaches 10 and 5 from its centre. Doubled in width it reaches x 20 and so
// holds 15. Mirrored about x 5 it still covers -5 to 15, although mirroring reverses the order of
// its corners, which a containment test tied to one winding would get wrong. A quarter turn swaps
// the two reaches.
TEST(Narrowphase, ScaleAndMirrorApplyToRectangles) {
    struct Case {
        const char* name;
        Transform2D xform;
        Vector2 probe;
        bool inside;
    };
    const Case cases[] = {
        {"scaled x2 wide covers x = 15",
         Transform2D::from_parts({}, 0.0f, {2.0f, 1.0f}),
         {15.0f, 0.0f},
         true},
        {"scaled x2 wide, y unchanged",
         Transform2D::from_parts({}, 0.0f, {2.0f, 1.0f}),
         {0.0f, 8.0f},
         false},
        {"mirrored keeps its extent",
         Transform2D::from_parts({5.0f, 0.0f}, 0.0f, {-1.0f, 1.0f}),
         {-4.0f, 0.0f},
         true},
        {"turned a quarter, tall now",
         Transform2D::from_parts({}, math::PI / 2.0f, {1.0f, 1.0f}),
         {0.0f, 9.0f},
         true},
        {"turned a quarter, narrow now",
         Transform2D::from_parts({}, math::PI / 2.0f, {1.0f, 1.0f}),
         {9.0f, 0.0f},
         false},
    };
    for (const Case& c : cases) {
        const ConvexShape r = ShapeDef::rectangle({20.0f, 10.0f}).place(c.xform);
        EXPECT_EQ(narrowphase::contains(r, c.probe), c.inside) << c.name;
    }
}

// Distance is positive for a gap and negative for depth, and the normal is the direction that
// moves the first shape off the second. For the circle off the corner, the nearest floor point is
// (100, 0), the offset (3, -4) has length 5, and taking away radius 1 leaves 4 along (0.6, -0.8).
TEST(Narrowphase, SeparationGivesGapOrDepthAndTheWayOut) {
    const ConvexShape floor = ConvexShape::box({0.0f, 0.0f}, {100.0f, 10.0f});
    struct Case {
        const char* name;
        ConvexShape shape;
        float distance;
        Vector2 normal;
    };
    const Case cases[] = {
        {"box 2 px above", ConvexShape::box({10, -12}, {20, -2}), 2.0f, {0, -1}},
        {"box sunk 3 px from above", ConvexShape::box({10, -7}, {20, 3}), -3.0f, {0, -1}},
        {"box 1 px left of the side", ConvexShape::box({-11, 2}, {-1, 8}), 1.0f, {-1, 0}},
        {"circle resting 0.5 px above", ConvexShape::point({50, -4.5f}, 4.0f), 0.5f, {0, -1}},
        {"circle off the corner", ConvexShape::point({103, -4}, 1.0f), 4.0f, {0.6f, -0.8f}},
    };
    for (const Case& c : cases) {
        const narrowphase::Separation s = narrowphase::separation(c.shape, floor);
        EXPECT_NEAR(s.distance, c.distance, 1e-4f) << c.name;
        EXPECT_TRUE(s.normal.is_equal_approx(c.normal, 1e-4f))
            << c.name << " normal " << s.normal.x << "," << s.normal.y;
    }
}

// The result t is the fraction of the motion done at first contact: the box's right edge goes from
// 10 to 100, 90 of 180 px, so t is 0.5. The capsule's lowest point is -70 + 5 = -65, 15 px above
// the wall's top, giving 15 / 20 = 0.75. At the corner the circle touches with its centre 5 px
// away diagonally, 5 / sqrt(2) short on each axis.
TEST(Narrowphase, CastFindsTheFirstContact) {
    const ConvexShape wall = ConvexShape::box({100.0f, -50.0f}, {110.0f, 50.0f});
    struct Case {
        const char* name;
        ConvexShape mover;
        Vector2 motion;
        bool hits;
        float t;
        Vector2 normal;
    };
    const Case cases[] = {
        {"box straight at the wall",
         ConvexShape::box({0, -5}, {10, 5}),
         {180, 0},
         true,
         0.5f,
         {-1, 0}},
        {"box stopping short", ConvexShape::box({0, -5}, {10, 5}), {80, 0}, false, 0.0f, {}},
        {"box passing above", ConvexShape::box({0, -70}, {10, -60}), {180, 0}, false, 0.0f, {}},
        {"circle at the wall", ConvexShape::point({0, 0}, 10.0f), {180, 0}, true, 0.5f, {-1, 0}},
        {"capsule down onto the wall's top",
         ConvexShape::segment({105, -80}, {105, -70}, 5.0f),
         {0, 20},
         true,
         0.75f,
         {0, -1}},
        {"circle against the top corner",
         ConvexShape::point({90, -60}, 5.0f),
         {20, 20},
         true,
         (10.0f - 5.0f / std::sqrt(2.0f)) / 20.0f,
         Vector2{-1, -1}.normalized()},
    };
    for (const Case& c : cases) {
        float t = -1.0f;
        Vector2 n;
        const bool hit = narrowphase::cast(c.mover, c.motion, wall, t, n);
        ASSERT_EQ(hit, c.hits) << c.name;
        // On a miss t and n are not compared, so the zeros in those cases are only fillers.
        if (!hit) continue;
        EXPECT_NEAR(t, c.t, 1e-3f) << c.name;
        EXPECT_TRUE(n.is_equal_approx(c.normal, 1e-3f))
            << c.name << " normal " << n.x << "," << n.y;
    }
}

// A ray starting inside a shape reports no hit, even where it leaves through the far side, as the
// case from (5, 5) down to (5, 50) shows.
TEST(Narrowphase, RaysHitSurfacesFromOutsideOnly) {
    const ConvexShape box = ConvexShape::box({0.0f, 0.0f}, {10.0f, 10.0f});
    const ConvexShape ball = ConvexShape::point({50.0f, 5.0f}, 5.0f);
    struct Case {
        const char* name;
        const ConvexShape* shape;
        Vector2 from, to;
        bool hits;
        Vector2 point, normal;
    };
    const Case cases[] = {
        {"down onto the box", &box, {5, -10}, {5, 10}, true, {5, 0}, {0, -1}},
        {"leftward into the box side", &box, {30, 5}, {0, 5}, true, {10, 5}, {1, 0}},
        {"from inside the box", &box, {5, 5}, {5, 50}, false, {}, {}},
        {"short of the box", &box, {5, -10}, {5, -1}, false, {}, {}},
        {"into the ball", &ball, {30, 5}, {70, 5}, true, {45, 5}, {-1, 0}},
        {"missing the ball", &ball, {30, -1}, {70, -1}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // Left without a value on purpose of the check below: it is read only after a reported
        // hit.
        float t;
        Vector2 n;
        const bool hit = narrowphase::ray(*c.shape, c.from, c.to, t, n);
        ASSERT_EQ(hit, c.hits) << c.name;
        if (!hit) continue;
        // Turns the fraction back into a point. Into the ball, 15 of 40 px gives t = 0.375 and x =
        // 30 + 40 * 0.375 = 45, the ball's left edge.
        EXPECT_TRUE((c.from + (c.to - c.from) * t).is_equal_approx(c.point, 1e-3f)) << c.name;
        EXPECT_TRUE(n.is_equal_approx(c.normal, 1e-4f)) << c.name;
    }
}

}  // namespace
}  // namespace tarvik
