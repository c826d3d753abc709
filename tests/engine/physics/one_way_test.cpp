// One-way tiles: solid only for motion coming down onto their top from above; passable from
// below and from the side, never pushing out a body already inside, and ignored by a mask
// without ONE_WAY (the drop-through). Rays stop on their tops only going down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/physics_world.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/render/tile_text_map.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Sends falling, jumping and walking bodies, and then rays, at a small tile map and checks where
// they end up. PlankWorld paints the map with the tiles from strip_tiles() and hands out bodies
// whose origin lies at their feet. run() adds gravity and moves such a body step by step, so a
// test can compare its final height with the plank top at y 48 or the ground at y 96. The last
// test leaves the map out and turns a one-way collider over instead.
constexpr uint32_t WORLD = 1, ONE_WAY = 2, SOLID = 3;
constexpr float DT = 1.0f / 60.0f;
constexpr float GRAVITY = 1125.0f;

std::shared_ptr<TileSet> strip_tiles() {
    auto set = std::make_shared<TileSet>();
    // Polygons below name their physics layer by its index in the order of these calls: 0 carries
    // the WORLD bit, 1 the ONE_WAY bit. Swapping the calls would put the ground on ONE_WAY.
    set->add_physics_layer(WORLD, 0);
    set->add_physics_layer(ONE_WAY, 0);
    auto source = std::make_unique<TileAtlasSource>("strip", TileCoords{16, 16});
    source->create_tile({0, 0})->add_collision_polygon(0, {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}});
    // Points are relative to the centre of the 16 px tile, so y -8..-4 is its top quarter. In map
    // row 3, which begins at y 48, that gives 48..52. The closing true makes the polygon one-way.
    source->create_tile({1, 0})->add_collision_polygon(1, {{-8, -8}, {8, -8}, {8, -4}, {-8, -4}},
                                                       true);
    set->add_source(std::move(source), 0);
    return set;
}

// A plank from x 48 to 112 with its top at y 48 (strip 48..52), over ground at y 96.
const std::vector<std::string> PLANK = {
    "..........", "..........", "..........", "...====...",
    "..........", "..........", "##########", "##########",
};

struct PlankWorld {
    // Has to stay ahead of tiles, whose initialiser already calls graph.root(): members are built
    // in declaration order.
    SceneGraph graph;
    TileLayer* tiles = graph.root()->add_new_child<TileLayer>();
    PlankWorld() {
        tiles->set_tile_set(strip_tiles());
        TileTextMap::paint(*tiles, PLANK, {{'#', {0, 0}}, {'=', {1, 0}}});
    }
    KinematicBody* body(Vector2 feet, uint32_t mask = SOLID) {
        auto* b = graph.root()->add_new_child<KinematicBody>();
        b->set_collision_mask(mask);
        // The 20 px tall shape is centred 10 px above the body's origin, which makes position().y
        // the height of the feet.
        b->add_new_child<Collider>(ShapeDef::rectangle({10, 20}))->set_position({0, -10});
        b->set_position(feet);
        return b;
    }
};

void run(KinematicBody* b, int steps, float vx) {
    for (int i = 0; i < steps; ++i) {
        // Reading y back lets the fall speed build up by 1125 / 60 = 18.75 px/s a step, while x is
        // forced to vx again. From rest, the 28 px from y 20 to the plank take 13 steps: 0.3125 *
        // (1 + 2 + ... + 13) = 28.4.
        b->set_velocity({vx, b->velocity().y + GRAVITY * DT});
        b->move_and_slide();
    }
}

TEST(OneWay, BlocksOnlyMotionFromAbove) {
    struct Case {
        const char* name;
        Vector2 start;
        Vector2 velocity;
        int steps;
        float vx;
        float end_feet_y;  // where the feet end, within the skin
    };
    // The fast fall covers (525 + 18.75) / 60 = 9.1 px in its first step, more than the strip's 4
    // px, so comparing end positions alone could miss the plank. The side walker's right edge
    // passes x 48 in step 10, when its body spans about y 48..68 and so meets the strip with its
    // side.
    const Case cases[] = {
        {"falling onto the top", {80, 20}, {0, 0}, 40, 0.0f, 48.0f},
        {"falling fast onto the top", {80, 20}, {0, 525}, 20, 0.0f, 48.0f},
        {"landing on the end", {51, 20}, {0, 0}, 40, 0.0f, 48.0f},
        {"jumping up through from below", {80, 95.95f}, {0, -450}, 60, 0.0f, 48.0f},
        {"walking in from the side at plank height", {30, 51}, {0, 0}, 40, 80.0f, 96.0f},
        {"starting inside, falls out below", {80, 50}, {0, 0}, 40, 0.0f, 96.0f},
        {"beside it, passing the end going down", {40, 20}, {0, 0}, 40, 0.0f, 96.0f},
    };
    for (const Case& c : cases) {
        PlankWorld w;
        KinematicBody* b = w.body(c.start);
        b->set_velocity(c.velocity);
        run(b, c.steps, c.vx);
        // A resting body stops slightly short of the surface: the accepted gap is 0.03 to 0.09 px.
        EXPECT_NEAR(b->position().y, c.end_feet_y - 0.06f, 0.03f) << c.name;
        EXPECT_TRUE(b->is_on_floor()) << c.name;
    }
}

TEST(OneWay, RisingThroughIsNotPushedOut) {
    PlankWorld w;
    // The body spans y 40..60, so the strip at 48..52 already lies within it.
    KinematicBody* b = w.body({80, 60});  // head inside the strip from below
    const Vector2 before = b->position();
    b->set_velocity({0, -60});
    // Called directly, not through run(), to keep gravity out: -60 px/s over 1/60 s is 1 px.
    b->move_and_slide();
    EXPECT_NEAR(b->position().y, before.y - 1.0f, 1e-4f) << "moved exactly by its velocity";
    EXPECT_FALSE(b->is_on_ceiling());
    EXPECT_EQ(b->slide_collision_count(), 0);
}

TEST(OneWay, DropThroughByRemovingTheMaskBit) {
    PlankWorld w;
    KinematicBody* b = w.body({80, 20});
    run(b, 40, 0.0f);
    ASSERT_TRUE(b->is_on_floor());
    ASSERT_NEAR(b->position().y, 48.0f, 0.1f);

    // Down + jump: one-way floors are ignored for a while and the body moves 1 px down.
    b->set_collision_mask(SOLID & ~ONE_WAY);
    // From about y 48.9, three steps of gravity counted from rest add 0.3125 * 6 = 1.9 px, leaving
    // the feet near 50.8, still above the strip's lower edge at 52.
    b->set_position(b->position() + Vector2{0, 1});
    run(b, 3, 0.0f);
    EXPECT_FALSE(b->is_on_floor());
    EXPECT_GT(b->position().y, 49.0f);
    // ONE_WAY comes back while the body is still inside the strip: it is not pushed up.
    b->set_collision_mask(SOLID);
    run(b, 60, 0.0f);
    EXPECT_TRUE(b->is_on_floor());
    EXPECT_NEAR(b->position().y, 96.0f, 0.1f) << "fell to the ground below";
}

TEST(OneWay, RaysStopOnTopsOnlyGoingDown) {
    PlankWorld w;
    PhysicsWorld& physics = w.graph.extension<PhysicsWorld>();
    struct Case {
        const char* name;
        Vector2 from, to;
        uint32_t mask;
        bool hits;
        Vector2 point;
    };
    // The slanted ray drops 2 px for each px it moves right: 18 px down from y 30 to 48 is 9 px
    // across, hence x 69.
    const Case cases[] = {
        {"down onto the top", {80, 20}, {80, 90}, SOLID, true, {80, 48}},
        {"down, slanted", {60, 30}, {80, 70}, SOLID, true, {69, 48}},
        {"down without ONE_WAY reaches the ground", {80, 20}, {80, 120}, WORLD, true, {80, 96}},
        {"up from below passes", {80, 90}, {80, 10}, SOLID, false, {}},
        {"sideways through the strip passes", {20, 50}, {140, 50}, SOLID, false, {}},
        {"down from inside the strip passes to the ground",
         {80, 50},
         {80, 120},
         SOLID,
         true,
         {80, 96}},
    };
    for (const Case& c : cases) {
        RayQuery q;
        q.from = c.from;
        q.to = c.to;
        q.collision_mask = c.mask;
        const RayResult r = physics.intersect_ray(q);
        ASSERT_EQ(r.hit, c.hits) << c.name;
        if (!r.hit) continue;
        EXPECT_TRUE(r.position.is_equal_approx(c.point, 1e-3f))
            << c.name << " at " << r.position.x << "," << r.position.y;
        EXPECT_TRUE(r.normal.is_equal_approx({0, -1})) << c.name;
        EXPECT_EQ(r.collider.get(), w.tiles) << c.name;
    }
}

TEST(OneWay, ColliderOneWayFollowsItsRotation) {
    // A one-way platform collider turned upside down is solid from below instead.
    SceneGraph graph;
    auto* platform = graph.root()->add_new_child<KinematicBody>();
    platform->set_collision_layer(ONE_WAY);
    auto* shape = platform->add_new_child<Collider>(ShapeDef::rectangle({64, 4}));
    shape->set_one_way(true);
    platform->set_position({0, 0});
    auto* b = graph.root()->add_new_child<KinematicBody>();
    b->set_collision_mask(ONE_WAY);
    b->add_new_child<Collider>(ShapeDef::rectangle({10, 10}));

    b->set_position({0, -20});
    // The body would end at y 5..15, clear of the platform at -2..2, so the result depends on what
    // it meets on the way and not on an overlap at the end.
    EXPECT_TRUE(b->test_move(b->global_transform(), {0, 30}));
    b->set_position({0, 20});
    EXPECT_FALSE(b->test_move(b->global_transform(), {0, -30}));

    // A half turn leaves the rectangle's outline as it was, so the swapped results below come from
    // the turned one-way direction alone.
    shape->set_rotation(3.14159265f);
    b->set_position({0, -20});
    EXPECT_FALSE(b->test_move(b->global_transform(), {0, 30}));
    b->set_position({0, 20});
    EXPECT_TRUE(b->test_move(b->global_transform(), {0, -30}));
}

}  // namespace
}  // namespace tarvik
