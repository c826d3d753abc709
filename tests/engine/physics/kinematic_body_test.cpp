// Kinematic bodies on small text-map worlds: landing, walls, ceilings, floor contact under
// tiny motions, first-contact moves, trial moves and leaving the space when disabled.
#include "engine/physics/kinematic_body.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/static_body.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/render/tile_text_map.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Drives a kinematic body through small tile worlds and compares where it stops, its velocity, its
// contact flags and the collisions it reports with values worked out from the map's geometry. Most
// tests build a fresh MapWorld from rows of text for each case and add a body with body(). They
// then step it with run(), which applies gravity and calls move_and_slide(), or ask for one move
// with move_and_collide() or test_move(). Y points down, so falling is positive. The expected
// numbers rest on the 16 px tiles, the 10 x 20 box and the layout of ROOM, so changing one means
// recomputing the case tables.
constexpr uint32_t WORLD = 1, ONE_WAY = 2, SOLID = 3;
constexpr float DT = 1.0f / 60.0f;
// One step adds 1125 / 60 = 18.75 px/s, and a step at that speed covers 0.3125 px, which is the
// 0.3 px named in the floor contact cases.
constexpr float GRAVITY = 1125.0f;
// A body rests slightly clear of a surface, so the height checks accept feet from MARGIN / 2 to
// MARGIN above the floor instead of exact contact.
constexpr float MARGIN = KinematicBody::DEFAULT_SAFE_MARGIN;

// '#' is a full 16 px square on WORLD, '=' a one-way strip over the top 4 px on ONE_WAY.
std::shared_ptr<TileSet> strip_tiles() {
    auto set = std::make_shared<TileSet>();
    // The order of these two calls fixes the indices that add_collision_polygon() takes below: 0
    // for WORLD, 1 for ONE_WAY.
    set->add_physics_layer(WORLD, 0);
    set->add_physics_layer(ONE_WAY, 0);
    auto source = std::make_unique<TileAtlasSource>("strip", TileCoords{16, 16});
    // Corners are relative to the tile's centre, so y -8..8 covers the whole 16 px tile and y
    // -8..-4 only its top 4 px.
    source->create_tile({0, 0})->add_collision_polygon(0, {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}});
    source->create_tile({1, 0})->add_collision_polygon(1, {{-8, -8}, {8, -8}, {8, -4}, {-8, -4}},
                                                       true);
    set->add_source(std::move(source), 0);
    return set;
}

// A world of its own for one case, so no contact state leaks into the next. The raw pointers it
// hands out are never deleted by the tests and are used only while the MapWorld is in scope.
struct MapWorld {
    SceneGraph graph;
    TileLayer* tiles = nullptr;

    explicit MapWorld(const std::vector<std::string>& rows) {
        tiles = graph.root()->add_new_child<TileLayer>();
        tiles->set_tile_set(strip_tiles());
        // A '.' has no entry in the legend and stands for an empty cell.
        TileTextMap::paint(*tiles, rows, {{'#', {0, 0}}, {'=', {1, 0}}});
    }
    // A 10 x 20 box whose origin is at its feet.
    KinematicBody* body(Vector2 feet, uint32_t mask = SOLID) {
        auto* b = graph.root()->add_new_child<KinematicBody>();
        // Layer 4 shares no bit with SOLID (1 | 2), so bodies made here do not block each other
        // when a test places several in one world.
        b->set_collision_layer(4);
        b->set_collision_mask(mask);
        // The rectangle is centred on its collider, so lifting it by half its height puts its
        // lower edge at the body's origin. Feet at y 96 mean a box from y 76 to 96, and x reaches
        // 5 px to each side.
        b->add_new_child<Collider>(ShapeDef::rectangle({10, 20}))->set_position({0, -10});
        b->set_position(feet);
        return b;
    }
};

// Interior from x 16 to 304; ceiling underside at y 16; floor top at y 96; a pillar over
// x 128..144 from y 64 down to the floor.
const std::vector<std::string> ROOM = {
    "####################", "#..................#", "#..................#", "#..................#",
    "#.......#..........#", "#.......#..........#", "####################",
};

// Gravity builds up on the velocity the last move left behind, while x is set again on every step,
// so a body stopped by a wall keeps pushing against it. The velocity is updated before the move,
// so the first step from rest already falls 0.3125 px.
void run(KinematicBody* b, int steps, float vx) {
    for (int i = 0; i < steps; ++i) {
        Vector2 v = b->velocity();
        v.x = vx;
        v.y += GRAVITY * DT;
        b->set_velocity(v);
        b->move_and_slide();
    }
}

// Each case has 60 steps, one second, to settle. The longest drop is 66 px and takes about 21
// steps from rest, so the remaining steps check that the body stays down. At 60 px/s the running
// case covers 60 px, from x 40 to 100, and ends before the pillar at x 128.
TEST(KinematicBody, LandsOnTheFloorAndStaysThere) {
    struct Case {
        const char* name;
        Vector2 start;
        float vx;
        float fall_speed;
        float end_x;
    };
    const Case cases[] = {
        {"dropped from high", {40, 30}, 0.0f, 0.0f, 40.0f},
        {"half a pixel above", {40, 95.5f}, 0.0f, 0.0f, 40.0f},
        {"falling fast", {40, 30}, 0.0f, 525.0f, 40.0f},
        {"running while falling", {40, 60}, 60.0f, 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        MapWorld w(ROOM);
        KinematicBody* b = w.body(c.start);
        b->set_velocity({0, c.fall_speed});
        run(b, 60, c.vx);
        EXPECT_TRUE(b->is_on_floor()) << c.name;
        EXPECT_FALSE(b->is_on_wall()) << c.name;
        // Compared exactly: the floor must take away the whole downward speed, including the 18.75
        // px/s that gravity adds again on every step.
        EXPECT_EQ(b->velocity().y, 0.0f) << c.name;
        EXPECT_LE(b->position().y, 96.0f - MARGIN * 0.5f + 1e-3f) << c.name;
        EXPECT_GE(b->position().y, 96.0f - MARGIN - 1e-3f) << c.name;
        EXPECT_NEAR(b->position().x, c.end_x, 0.01f) << c.name;
        EXPECT_TRUE(b->floor_normal().is_equal_approx({0, -1})) << c.name;
    }
}

// Floor contact has to come from reaching the floor, not from the size of the motion. From 0.5 px
// up, one step at 18 px/s covers 0.3 px and falls short, two cover 0.6 px and land, and three
// steps at 1 px/s cover only 0.05 px. Cases with a snap length of 0 must find the floor through
// the motion alone.
TEST(KinematicBody, FloorContactHoldsUnderTinyMotions) {
    struct Case {
        const char* name;
        float gap;       // px between the feet and the floor at the start
        float velocity;  // px/s downward
        float snap;      // floor snap length
        int steps;
        bool on_floor;
    };
    const Case cases[] = {
        {"resting, gravity of one step (0.3 px)", 0.0f, 18.75f, 1.0f, 1, true},
        {"resting, 1 px/s", 0.0f, 1.0f, 1.0f, 1, true},
        {"resting, 1 px/s without snapping", 0.0f, 1.0f, 0.0f, 1, true},
        {"resting, 0.3 px for many steps", 0.0f, 18.0f, 0.0f, 120, true},
        {"resting, no motion at all", 0.0f, 0.0f, 1.0f, 1, true},
        {"half a pixel up, 0.3 px: not yet", 0.5f, 18.0f, 0.0f, 1, false},
        {"half a pixel up, 0.3 px: two steps", 0.5f, 18.0f, 0.0f, 2, true},
        {"half a pixel up, 1 px/s: never", 0.5f, 1.0f, 0.0f, 3, false},
    };
    for (const Case& c : cases) {
        MapWorld w(ROOM);
        KinematicBody* b = w.body({40, 30});
        run(b, 60, 0.0f);  // land, so the body has been on the floor
        ASSERT_TRUE(b->is_on_floor()) << c.name;
        // The gap is measured from the settled resting height, not from y 96, so the margin is
        // already included. Subtracting lifts the body.
        b->set_position(b->position() - Vector2{0, c.gap});
        b->set_floor_snap_length(c.snap);
        const float rest_y = b->position().y;
        for (int i = 0; i < c.steps; ++i) {
            // Set again on every step, so each one moves by the same small amount and no speed
            // builds up. In the 120-step case the requested motion adds up to 36 px, which would
            // show any slow creep into the floor.
            b->set_velocity({0, c.velocity});
            b->move_and_slide();
        }
        EXPECT_EQ(b->is_on_floor(), c.on_floor) << c.name;
        if (c.gap == 0.0f) {
            EXPECT_NEAR(b->position().y, rest_y, MARGIN * 0.5f) << c.name;
        }
        EXPECT_GE(96.0f - b->position().y, MARGIN * 0.5f - 1e-3f)
            << c.name << " never sinks into the floor";
    }
}

// The stop position is the wall's face plus or minus the box's half width of 5, so the pillar's
// left face at 128 stops the origin near 123. At 120 px/s a step covers 2 px, and the 23 px from x
// 100 take 12 of the 20 steps. The falling case reaches the pillar in 4 steps and has dropped only
// 11.25 px after 8, to y 81.25, so it is still above the floor.
TEST(KinematicBody, WallsStopSidewaysMotion) {
    struct Case {
        const char* name;
        Vector2 start;
        float vx;
        int steps;
        float stop_x;
        Vector2 wall_normal;
        bool on_floor;
    };
    const Case cases[] = {
        {"running right into the pillar", {100, 96}, 120.0f, 20, 128.0f - 5.0f, {-1, 0}, true},
        {"running left into the pillar", {170, 96}, -120.0f, 20, 144.0f + 5.0f, {1, 0}, true},
        {"running left into the room's wall", {40, 96}, -120.0f, 20, 16.0f + 5.0f, {1, 0}, true},
        {"falling along the pillar", {110, 70}, 200.0f, 8, 128.0f - 5.0f, {-1, 0}, false},
    };
    for (const Case& c : cases) {
        MapWorld w(ROOM);
        KinematicBody* b = w.body(c.start);
        run(b, c.steps, c.vx);
        EXPECT_TRUE(b->is_on_wall()) << c.name;
        EXPECT_TRUE(b->wall_normal().is_equal_approx(c.wall_normal)) << c.name;
        EXPECT_EQ(b->velocity().x, 0.0f) << c.name << ": velocity into the wall is removed";
        // The normal points away from the wall, so its sign moves the expected stop to the open
        // side for walls on the left and on the right alike.
        EXPECT_NEAR(b->position().x, c.stop_x + c.wall_normal.x * MARGIN, MARGIN) << c.name;
        EXPECT_EQ(b->is_on_floor(), c.on_floor) << c.name;
        if (!c.on_floor) {
            EXPECT_GT(b->velocity().y, 0.0f) << c.name << ": still falling";
        }
    }
}

// A body sliding over a joint must not take the side of the next shape for a wall. That would
// raise the wall flag or shorten the step, so every step is checked and not just the end position.
TEST(KinematicBody, RunsAcrossSeamsWithoutCatching) {
    // Floors whose top is made of several shapes meeting at one height: solid beside one-way
    // tiles, and separate static boxes laid end to end.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int boxes;  // extra 16 px static boxes laid along y 96 (0: none)
        float vx;
    };
    const Case cases[] = {
        {"solid, planks, solid; rightward", {"..............", "##====##====##"}, 0, 125.0f},
        {"solid, planks, solid; leftward", {"..............", "##====##====##"}, 0, -125.0f},
        {"boxes end to end", {}, 12, 125.0f},
        {"boxes end to end, fast", {}, 12, 300.0f},
    };
    for (const Case& c : cases) {
        MapWorld w(c.rows);
        w.tiles->set_position({0, 80});  // the second row's top at y 96
        for (int i = 0; i < c.boxes; ++i) {
            auto* box = w.graph.root()->add_new_child<StaticBody>();
            box->add_new_child<Collider>(ShapeDef::rectangle({16, 16}));
            // Centres are 16 px apart starting at x 8, with tops at 104 - 8 = 96, so twelve boxes
            // form a floor from x 0 to 192. The fast case moves 5 px a step from x 20 to 170 and
            // stays on it.
            box->set_position({8.0f + 16.0f * i, 104});
        }
        KinematicBody* b = w.body({c.vx > 0 ? 20.0f : 200.0f, 95.95f});
        // Two steps without sideways motion let the body settle on the floor before the per-step
        // checks begin.
        run(b, 2, 0.0f);
        for (int step = 0; step < 30; ++step) {
            const Vector2 before = b->position();
            run(b, 1, c.vx);
            ASSERT_TRUE(b->is_on_floor()) << c.name << " step " << step;
            ASSERT_FALSE(b->is_on_wall()) << c.name << " step " << step;
            ASSERT_NEAR(b->position().x - before.x, c.vx * DT, 1e-3f) << c.name << " step " << step;
            // This is the band from 96 - MARGIN to 96 - MARGIN / 2 written as a centre and a
            // tolerance, so neither hopping nor sinking at a seam passes.
            ASSERT_NEAR(b->position().y, 96.0f - MARGIN * 0.75f, MARGIN * 0.25f + 1e-3f)
                << c.name << " step " << step;
        }
    }
}

// The head meets the ceiling when the feet are at y 36, a rise of 60 px. A 400 px/s jump would
// rise about 71 px (400 * 400 / 2250), so the body arrives still moving up, after roughly 13
// steps.
TEST(KinematicBody, CeilingsStopJumps) {
    MapWorld w(ROOM);
    KinematicBody* b = w.body({40, 96});
    run(b, 2, 0.0f);
    b->set_velocity({0, -400});
    bool bumped = false;
    // Stops on the step that bumps, so the checks below read the state left by that move and not
    // by a later one.
    for (int i = 0; i < 30 && !bumped; ++i) {
        run(b, 1, 0.0f);
        bumped = b->is_on_ceiling();
    }
    ASSERT_TRUE(bumped);
    EXPECT_GE(b->velocity().y, 0.0f);
    EXPECT_NEAR(b->position().y - 20.0f, 16.0f + MARGIN, MARGIN * 0.5f);
    // Must hold before the lines below dereference last_slide_collision().
    ASSERT_GE(b->slide_collision_count(), 1);
    EXPECT_TRUE(b->last_slide_collision()->normal.is_equal_approx({0, 1}));
    EXPECT_EQ(b->last_slide_collision()->collider.get(), w.tiles);
}

// Unlike move_and_slide(), the move ends at the contact and nothing slides on. In the diagonal
// case the floor is 6 px below the feet, so x also stops after about 6 of its 20 px although
// nothing blocks it sideways.
TEST(KinematicBody, MoveAndCollideStopsAtTheFirstContact) {
    struct Case {
        const char* name;
        Vector2 start;
        Vector2 motion;
        bool collides;
        Vector2 normal;
        Vector2 travel;
    };
    const Case cases[] = {
        {"down onto the floor", {40, 80}, {0, 30}, true, {0, -1}, {0, 16 - MARGIN}},
        {"right into the pillar", {100, 90}, {40, 0}, true, {-1, 0}, {23 - MARGIN, 0}},
        {"diagonal, the floor first", {60, 90}, {20, 20}, true, {0, -1}, {6 - MARGIN, 6 - MARGIN}},
        {"free flight", {40, 50}, {20, -10}, false, {}, {20, -10}},
    };
    for (const Case& c : cases) {
        MapWorld w(ROOM);
        KinematicBody* b = w.body(c.start);
        const std::optional<KinematicCollision> hit = b->move_and_collide(c.motion);
        ASSERT_EQ(hit.has_value(), c.collides) << c.name;
        EXPECT_TRUE((b->position() - c.start).is_equal_approx(c.travel, 2e-3f)) << c.name;
        if (!hit) continue;
        EXPECT_TRUE(hit->normal.is_equal_approx(c.normal)) << c.name;
        EXPECT_TRUE(hit->travel.is_equal_approx(c.travel, 2e-3f)) << c.name;
        // Travel and remainder must add up to the requested motion, so a caller can spend what is
        // left after a contact.
        EXPECT_TRUE((hit->travel + hit->remainder).is_equal_approx(c.motion, 2e-3f)) << c.name;
    }
}

TEST(KinematicBody, BouncesOffWallsAndFloors) {
    // The grenade's rule: move to the first contact, reflect on its normal, keep 45 %.
    struct Case {
        const char* name;
        Vector2 start;
        Vector2 velocity;
        Vector2 first_normal;
    };
    const Case cases[] = {
        {"thrown at the pillar", {100, 90}, {300, -50}, {-1, 0}},
        {"thrown down at the floor", {60, 60}, {30, 300}, {0, -1}},
        {"thrown up at the ceiling", {60, 60}, {30, -500}, {0, 1}},
    };
    for (const Case& c : cases) {
        MapWorld w(ROOM);
        KinematicBody* b = w.body(c.start);
        Vector2 v = c.velocity;
        std::optional<KinematicCollision> first;
        for (int i = 0; i < 60 && !first; ++i) {
            first = b->move_and_collide(v * DT);
            // Gravity is added only after a free step, so at the contact v is still the velocity
            // that hit the surface and can be reflected as it is.
            if (!first) v.y += GRAVITY * DT;
        }
        ASSERT_TRUE(first.has_value()) << c.name;
        EXPECT_TRUE(first->normal.is_equal_approx(c.first_normal)) << c.name;
        // For the pillar throw, 300 px/s to the right becomes 300 * 0.45 = 135 px/s to the left,
        // or 2.25 px in the next step.
        const Vector2 bounced = v.bounce(first->normal) * 0.45f;
        EXPECT_GT(bounced.dot(first->normal), 0.0f) << c.name << ": leaves the surface";
        // The next move leaves the surface freely.
        EXPECT_FALSE(b->move_and_collide(bounced * DT).has_value()) << c.name;
    }
}

// The mask argument decides what a trial meets, not the body's own mask. Both bodies carry SOLID,
// yet a WORLD trial passes down through the plank, which is on ONE_WAY.
TEST(KinematicBody, TrialMovesUseTheGivenMaskAndMoveNothing) {
    // A one-way plank at y 48 over the floor at y 96.
    MapWorld w({
        "..........",
        "..........",
        "..........",
        "...===....",
        "..........",
        "..........",
        "##########",
    });
    KinematicBody* on_plank = w.body({70, 47.95f});
    KinematicBody* on_ground = w.body({20, 95.95f});
    struct Case {
        const char* name;
        KinematicBody* body;
        Vector2 motion;
        uint32_t mask;
        bool collides;
    };
    const Case cases[] = {
        {"plank, down, solid mask", on_plank, {0, 2}, SOLID, true},
        {"plank, down, world only", on_plank, {0, 2}, WORLD, false},
        {"ground, down, world only", on_ground, {0, 2}, WORLD, true},
        {"ground, up with headroom", on_ground, {0, -30}, WORLD, false},
        {"ground, sideways along it", on_ground, {30, 0}, WORLD, false},
    };
    for (const Case& c : cases) {
        const Vector2 before = c.body->position();
        KinematicCollision hit;
        const bool collided = c.body->test_move(c.body->global_transform(), c.motion, c.mask, &hit);
        EXPECT_EQ(collided, c.collides) << c.name;
        EXPECT_EQ(c.body->position(), before) << c.name;
        if (collided) {
            EXPECT_EQ(hit.collider.get(), w.tiles) << c.name;
        }
    }
    // From other places: over the plank's end, and past it.
    const Transform2D at = on_plank->global_transform();
    // The plank covers x 48 to 96. Shifted by 14 the box spans 79 to 89 and is still above it;
    // shifted by 40 it spans 105 to 115, and the floor at y 96 is far beyond the 2 px motion. The
    // trial starts from the given transform while the body stays at x 70.
    EXPECT_TRUE(
        on_plank->test_move(Transform2D(at.x, at.y, at.origin + Vector2{14, 0}), {0, 2}, SOLID));
    EXPECT_FALSE(
        on_plank->test_move(Transform2D(at.x, at.y, at.origin + Vector2{40, 0}), {0, 2}, SOLID));
}

TEST(KinematicBody, RestoreFloorContactRefreshesOnlyTheFlag) {
    struct Case {
        const char* name;
        Vector2 place;
        bool on_floor_wanted;
        bool on_floor;
    };
    const Case cases[] = {
        {"standing, asked on floor", {40, 95.95f}, true, true},
        {"standing, asked in the air", {40, 95.95f}, false, false},
        {"mid-air, asked on floor", {40, 50}, true, false},
    };
    for (const Case& c : cases) {
        MapWorld w(ROOM);
        KinematicBody* b = w.body(c.place);
        b->set_velocity({33, -12});
        b->restore_floor_contact(c.on_floor_wanted);
        EXPECT_EQ(b->is_on_floor(), c.on_floor) << c.name;
        // Position and velocity are compared without a tolerance, since restoring contact must not
        // nudge the body or alter its speed.
        EXPECT_EQ(b->position(), c.place) << c.name;
        EXPECT_EQ(b->velocity(), Vector2(33, -12)) << c.name;
    }
}

// Disabling through the process mode takes a body out of collision tests unless it is a static
// body told to stay solid. Enabling it again must bring the collision back in all three cases.
TEST(KinematicBody, DisabledObjectsLeaveTheSpace) {
    struct Case {
        const char* name;
        bool static_body;
        bool stay_solid;
        bool blocks_while_disabled;
    };
    const Case cases[] = {
        {"kinematic body", false, false, false},
        {"static body", true, false, false},
        {"static body told to stay solid", true, true, true},
    };
    for (const Case& c : cases) {
        MapWorld w(ROOM);
        PhysicsObject* blocker = nullptr;
        if (c.static_body) {
            auto* s = w.graph.root()->add_new_child<StaticBody>();
            s->set_stay_solid_when_disabled(c.stay_solid);
            blocker = s;
        } else {
            blocker = w.graph.root()->add_new_child<KinematicBody>();
        }
        blocker->set_collision_layer(WORLD);
        blocker->add_new_child<Collider>(ShapeDef::rectangle({16, 40}));
        // The blocker covers x 192 to 208 and y 56 to 96. The tested box starts with its right
        // edge at 155 and is asked to go 80 px to 235, so it meets the blocker if that is solid
        // and otherwise moves freely, as the room's wall is at 304.
        blocker->set_position({200, 76});
        KinematicBody* b = w.body({150, 95.95f});

        blocker->set_process_mode(ProcessMode::DISABLED);
        EXPECT_EQ(b->test_move(b->global_transform(), {80, 0}), c.blocks_while_disabled) << c.name;
        blocker->set_process_mode(ProcessMode::INHERIT);
        EXPECT_TRUE(b->test_move(b->global_transform(), {80, 0})) << c.name << " after enabling";
    }
}

// No step runs between a change and the next trial, so each setter must take effect immediately.
// At first the head is at y 75.95 and 40 px up leaves it at 35.95, below the ceiling at 16. With
// 70 px of height it starts at 25.95 and the same motion hits.
TEST(KinematicBody, DisabledColliderAndResizedShapeApplyAtOnce) {
    MapWorld w(ROOM);
    KinematicBody* b = w.body({60, 95.95f});
    Collider* shape = static_cast<Collider*>(b->colliders().front());
    // A stance change: the body grows taller and hits the ceiling sooner.
    EXPECT_FALSE(b->test_move(b->global_transform(), {0, -40}));
    shape->set_size({10, 70});
    // Moves the centre up to half the new height so that the lower edge stays at the feet. Left at
    // -10, the taller box would reach 25 px below them, into the floor.
    shape->set_position({0, -35});
    EXPECT_TRUE(b->test_move(b->global_transform(), {0, -40}));
    shape->set_disabled(true);
    EXPECT_FALSE(b->test_move(b->global_transform(), {0, -40}));
    EXPECT_FALSE(b->test_move(b->global_transform(), {0, 20}))
        << "no enabled shape: nothing collides";
}

// A move from where the body is reads its shapes from the space, so every way its shapes can
// change since the space last placed them must be seen by the very next move: it must stop
// where a body built fresh in the final state stops.
TEST(KinematicBody, MovesFromHereSeeEveryChangeOfTheBodysShapes) {
    struct Case {
        const char* name;
        std::function<void(KinematicBody*)> change;
    };
    const Case cases[] = {
        {"nothing", [](KinematicBody*) {}},
        {"moved by its parent",
         [](KinematicBody* b) {
             static_cast<Transformable*>(b->parent())->set_position({40, 0});
         }},
        {"moved itself",
         [](KinematicBody* b) {
             b->set_position({90, 95.95f});
         }},
        {"collider moved",
         [](KinematicBody* b) {
             b->colliders().front()->set_position({0, -30});
         }},
        {"collider resized",
         [](KinematicBody* b) {
             b->colliders().front()->set_size({10, 50});
         }},
        {"collider disabled", [](KinematicBody* b) { b->colliders().front()->set_disabled(true); }},
        {"collider added",
         [](KinematicBody* b) {
             b->add_new_child<Collider>(ShapeDef::rectangle({6, 6}))->set_position({0, -40});
         }},
        {"turned", [](KinematicBody* b) { b->set_rotation(0.5f); }},
    };
    // Builds a new world on every call, so the two runs of a case differ only in whether a move
    // was asked for before the change.
    const auto stop = [](const Case& c, bool settle_first) {
        MapWorld w(ROOM);
        // An extra parent at the origin, so a case can move the body in the world without touching
        // the body's own position.
        auto* cart = w.graph.root()->add_new_child<Transformable>();
        KinematicBody* b = w.body({60, 95.95f});
        b->reparent(cart);
        // A second shape that stays enabled, so the "collider disabled" case still has something
        // to meet the room with.
        Collider* second = b->add_new_child<Collider>(ShapeDef::circle(4));
        second->set_position({8, -12});
        // Asked once, so the space has placed the shapes before they change.
        if (settle_first) b->move_and_collide({0, -1}, true);
        c.change(b);
        const std::optional<KinematicCollision> hit = b->move_and_collide({-70, -70}, true);
        // No travel can equal this marker, because the motion goes only 70 px along each axis. It
        // keeps a miss apart from a contact with zero travel.
        return hit ? hit->travel : Vector2{-1000, -1000};
    };
    for (const Case& c : cases) {
        const Vector2 fresh = stop(c, false);
        EXPECT_NE(fresh, Vector2(-1000, -1000)) << c.name << ": it must meet the room";
        // Compared without a tolerance: both runs end in the same state, so a difference means
        // that shapes placed before the change were still used.
        EXPECT_EQ(stop(c, true), fresh) << c.name;
    }
}

// Plays the same script twice in separate worlds and requires identical positions, which catches
// results that depend on memory addresses or leftover state. The script mixes falling, walking,
// walls and jumps to pass through many contact paths.
TEST(KinematicBody, SameInputsGiveTheSameMotion) {
    auto play = [] {
        MapWorld w(ROOM);
        std::vector<KinematicBody*> bodies;
        for (int i = 0; i < 6; ++i) bodies.push_back(w.body({30.0f + 37.0f * i, 20.0f + 9.0f * i}));
        std::vector<Vector2> trace;
        for (int step = 0; step < 240; ++step) {
            for (size_t i = 0; i < bodies.size(); ++i) {
                // Yields -125, 0 or 125, changing every 40 steps and offset by body. For step 85
                // and body 2, (2 + 2) % 3 - 1 = 0, so that body stands still.
                const float vx = ((step / 40 + static_cast<int>(i)) % 3 - 1) * 125.0f;
                run(bodies[i], 1, vx);
                if (bodies[i]->is_on_floor() && step % 50 == 0) bodies[i]->set_velocity({vx, -362});
                trace.push_back(bodies[i]->position());
            }
        }
        return trace;
    };
    const std::vector<Vector2> first = play();
    const std::vector<Vector2> second = play();
    ASSERT_EQ(first.size(), second.size());
    // The trace holds six positions per step, so sample i belongs to body i % 6 at step i / 6.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

}  // namespace
}  // namespace tarvik
