// A body standing still (a parked vehicle, an idle soldier) costs no obstacle search per step,
// and still answers at once to everything that would move it: the floor taken away or moved,
// a push, a new velocity, a teleport, a changed mask or another body arriving on its spot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/render/tile_text_map.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

constexpr uint32_t WORLD = 1;
// Each step adds 1125 / 60 = 18.75 to the downward speed, so even a standing body enters its slide
// with a velocity that is not zero.
constexpr float DT = 1.0f / 60.0f;
constexpr float GRAVITY = 1125.0f;

// One solid 16x16 tile. Polygon points are relative to the tile's centre, so -8..8 covers the full
// cell, and the leading 0 selects the physics layer added first, which carries WORLD.
std::shared_ptr<TileSet> block_tiles() {
    auto set = std::make_shared<TileSet>();
    set->add_physics_layer(WORLD, 0);
    auto source = std::make_unique<TileAtlasSource>("blocks", TileCoords{16, 16});
    source->create_tile({0, 0})->add_collision_polygon(0, {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}});
    set->add_source(std::move(source), 0);
    return set;
}

// Ground tiles with their top at y 96 from x 0 to 320; a 32 px static ledge with its top at
// y 64 over x 200..232; one body on the ground at x 40 and one on the ledge.
struct Yard {
    SceneGraph graph;
    TileLayer* tiles = nullptr;
    StaticBody* ledge = nullptr;
    KinematicBody* ground_body = nullptr;
    KinematicBody* ledge_body = nullptr;

    Yard() {
        tiles = graph.root()->add_new_child<TileLayer>();
        tiles->set_tile_set(block_tiles());
        // Six empty rows put the '#' row at index 6, and 6 * 16 = 96 is the ground's top. '.' is
        // not in the legend and leaves its cell empty.
        TileTextMap::paint(
            *tiles,
            {std::string(20, '.'), std::string(20, '.'), std::string(20, '.'), std::string(20, '.'),
             std::string(20, '.'), std::string(20, '.'), std::string(20, '#')},
            {{'#', {0, 0}}});
        ledge = graph.root()->add_new_child<StaticBody>();
        ledge->set_collision_layer(WORLD);
        // The offset of half the box's size makes the ledge's position its top left corner, so
        // (200, 64) below gives x 200..232 with the top at y 64.
        ledge->add_new_child<Collider>(ShapeDef::rectangle({32, 8}))->set_position({16, 4});
        ledge->set_position({200, 64});
        ground_body = body({40, 96});
        ledge_body = body({216, 64});
    }
    // The position is the feet, as the box sits above the origin. Layer 4 is outside the mask, so
    // the two bodies do not obstruct each other, and tiles and ledge are their only obstacles.
    KinematicBody* body(Vector2 feet) {
        auto* b = graph.root()->add_new_child<KinematicBody>();
        b->set_collision_layer(4);
        b->set_collision_mask(WORLD);
        b->add_new_child<Collider>(ShapeDef::rectangle({10, 20}))->set_position({0, -10});
        b->set_position(feet);
        return b;
    }
    // Gravity, then a slide, for both bodies.
    void step(int frames) {
        // The bodies are moved directly, without a physics step of the graph. Velocity is read
        // back each time because the slide changes it: on the floor the 18.75 just added is taken
        // away again.
        for (int i = 0; i < frames; ++i) {
            for (KinematicBody* b : {ground_body, ledge_body}) {
                Vector2 v = b->velocity();
                v.y += GRAVITY * DT;
                b->set_velocity(v);
                b->move_and_slide();
            }
        }
    }
    // The count belongs to the graph's world and covers both bodies, so only the difference
    // between two readings tells something about a stretch of steps.
    uint64_t gathers() { return graph.extension<PhysicsWorld>().obstacle_gathers(); }
};

TEST(RestingBody, StandingStillCostsNoObstacleSearch) {
    Yard y;
    // The first steps let the bodies settle and may search for obstacles; the count is read after
    // them. The next 30 steps make 60 slides, and not one may add to it.
    y.step(60);
    ASSERT_TRUE(y.ground_body->is_on_floor());
    const Vector2 at = y.ground_body->position();
    const uint64_t before = y.gathers();
    y.step(30);
    EXPECT_EQ(y.gathers(), before);
    EXPECT_EQ(y.ground_body->position(), at);
    EXPECT_TRUE(y.ground_body->is_on_floor());
    EXPECT_EQ(y.ground_body->velocity(), Vector2(0.0f, 0.0f));
    // Skipping the search must not lose the contact: the body still reports the floor and the
    // collider it stands on, as a full slide would.
    EXPECT_EQ(y.ground_body->slide_collision_count(), 1);
    EXPECT_EQ(y.ground_body->slide_collision(0).collider, y.tiles);
}

TEST(RestingBody, WakesForWhatWouldMoveIt) {
    struct Case {
        const char* name;
        std::function<void(Yard&)> change;
        // Receives both bodies' settled positions from before the change and tells whether the
        // right body reacted.
        std::function<bool(const Yard&, Vector2 ground, Vector2 ledge)> moved;
    };
    const Case cases[] = {
        {"the ground under it erased",
         [](Yard& y) {
             // The body spans x 35..45, inside cell 2 (32..48). The neighbours are erased too, so
             // no nearby edge can hold it.
             for (int x = 1; x <= 3; ++x) y.tiles->erase_cell(x, 6);
         },
         [](const Yard& y, Vector2 g, Vector2) { return y.ground_body->position().y > g.y + 4; }},
        {"the ledge lowered by 8 px",
         [](Yard& y) {
             y.ledge->set_position({200, 72});
         },
         [](const Yard& y, Vector2, Vector2 l) {
             // Falling is not enough here: the body has to land on the ledge's new top, 8 px
             // lower, and count it as a floor.
             return std::abs(y.ledge_body->position().y - (l.y + 8.0f)) < 0.1f &&
                    y.ledge_body->is_on_floor();
         }},
        {"the ledge taken off its mask's layer", [](Yard& y) { y.ledge->set_collision_layer(8); },
         [](const Yard& y, Vector2, Vector2 l) { return y.ledge_body->position().y > l.y + 4; }},
        {"the ledge freed", [](Yard& y) { y.ledge->queue_free(); },
         [](const Yard& y, Vector2, Vector2 l) { return y.ledge_body->position().y > l.y + 4; }},
        {"a sideways velocity",
         [](Yard& y) {
             y.ground_body->set_velocity({60, 0});
         },
         [](const Yard& y, Vector2 g, Vector2) {
             return y.ground_body->position().x > g.x + 0.5f;
         }},
        {"lifted by hand",
         [](Yard& y) { y.ground_body->set_position(y.ground_body->position() - Vector2(0, 30)); },
         [](const Yard& y, Vector2 g, Vector2) {
             // The body must not hang where it was put. Having fallen back to the ground passes as
             // well, since that is 30 px away.
             return std::abs(y.ground_body->position().y - (g.y - 30.0f)) > 0.5f;
         }},
        {"its mask cleared", [](Yard& y) { y.ground_body->set_collision_mask(0); },
         [](const Yard& y, Vector2 g, Vector2) { return y.ground_body->position().y > g.y; }},
        {"a wall body dropped onto its spot",
         [](Yard& y) {
             auto* wall = y.graph.root()->add_new_child<StaticBody>();
             wall->set_collision_layer(WORLD);
             wall->add_new_child<Collider>(ShapeDef::rectangle({8, 40}));
             // With the body at x 40 the wall spans x 42..50 and y 56..96, overlapping the body's
             // right side (up to x 45) by 3 px. The shortest way out is to the left, which is what
             // the check expects.
             wall->set_position({y.ground_body->position().x + 6, 76});
         },
         [](const Yard& y, Vector2 g, Vector2) { return y.ground_body->position().x < g.x - 1; }},
    };
    for (const Case& c : cases) {
        // A fresh yard for each case, as the changes destroy or move things the next case needs.
        Yard y;
        y.step(60);
        const Vector2 ground = y.ground_body->position(), ledge = y.ledge_body->position();
        // A few more steps after the positions are noted, so the change meets bodies that are
        // already resting.
        y.step(5);
        c.change(y);
        y.graph.step_physics(1);  // frees what was queued
        y.step(20);
        EXPECT_TRUE(c.moved(y, ground, ledge)) << c.name;
    }
}

}  // namespace
}  // namespace tarvik
