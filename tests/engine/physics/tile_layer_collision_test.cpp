// Collision built from tile layers: merged boxes for solid runs, one-way strips kept to their
// rows, other polygons as they are, and rebuilt when cells change.
#include "engine/physics/tile_layer_collision.h"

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

constexpr uint32_t WORLD = 1, ONE_WAY = 2;

// '#' full square on WORLD, '=' one-way top strip on ONE_WAY, '/' a slope triangle on WORLD,
// 'L' an L-shaped (concave) polygon on WORLD.
std::shared_ptr<TileSet> tiles() {
    // The order of these calls fixes the physics layer indices used below: 0 is WORLD and 1 is
    // ONE_WAY.
    auto set = std::make_shared<TileSet>();
    set->add_physics_layer(WORLD, 0);
    set->add_physics_layer(ONE_WAY, 0);
    auto s = std::make_unique<TileAtlasSource>("strip", TileCoords{16, 16});
    s->create_tile({0, 0})->add_collision_polygon(0, {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}});
    // The strip covers the top 4 px of the cell, y 0..4 measured from the cell's top. The last
    // argument makes it one-way.
    s->create_tile({1, 0})->add_collision_polygon(1, {{-8, -8}, {8, -8}, {8, -4}, {-8, -4}}, true);
    s->create_tile({2, 0})->add_collision_polygon(0, {{-8, 8}, {8, -8}, {8, 8}});
    s->create_tile({3, 0})->add_collision_polygon(
        0, {{-8, -8}, {0, -8}, {0, 0}, {8, 0}, {8, 8}, {-8, 8}});
    s->create_tile({4, 0});  // decoration: no polygon
    set->add_source(std::move(s), 0);
    return set;
}

// Characters map to atlas coordinates. '.' is left out on purpose of the map and gives an empty
// cell.
const TileTextMap::Legend LEGEND = {
    {'#', {0, 0}}, {'=', {1, 0}}, {'/', {2, 0}}, {'L', {3, 0}}, {'d', {4, 0}}};

// Expected box in layer pixels, from the top left corner (x0, y0) to the bottom right (x1, y1).
struct Box {
    float x0, y0, x1, y1;
    uint32_t layer;
    bool one_way;
};

TEST(TileLayerCollision, MergesRunsAndKeepsStripsToTheirRows) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // Cells are 16 px, so in "##===##" the planks fill columns 2 to 4 and become x 32..80, y
        // 0..4. Stacked planks need two boxes, at y 0..4 and 16..20: one box over both would fill
        // the gap between them.
        std::vector<Box> boxes;
        // Shapes that are not boxes. The L has six corners and is expected as 6 - 2 = 4 pieces,
        // the number of triangles such a polygon divides into.
        size_t other_shapes;
    };
    const Case cases[] = {
        {"one row of ground", {"####"}, {{0, 0, 64, 16, WORLD, false}}, 0},
        {"a block of ground", {"###", "###", "###"}, {{0, 0, 48, 48, WORLD, false}}, 0},
        {"a pit splits the run",
         {"##..##"},
         {{0, 0, 32, 16, WORLD, false}, {64, 0, 96, 16, WORLD, false}},
         0},
        {"a step: rows of different extent",
         {"..##", "####"},
         {{32, 0, 64, 16, WORLD, false}, {0, 16, 64, 32, WORLD, false}},
         0},
        {"planks beside ground stay apart",
         {"##===##"},
         {{32, 0, 80, 4, ONE_WAY, true},
          {0, 0, 32, 16, WORLD, false},
          {80, 0, 112, 16, WORLD, false}},
         0},
        {"stacked planks are not merged",
         {"==", "=="},
         {{0, 0, 32, 4, ONE_WAY, true}, {0, 16, 32, 20, ONE_WAY, true}},
         0},
        {"decoration and empty cells add nothing", {"d.d"}, {}, 0},
        {"a slope stays a triangle", {"#/"}, {{0, 0, 16, 16, WORLD, false}}, 1},
        {"a concave tile is cut into convex pieces", {"L"}, {}, 4},
    };
    for (const Case& c : cases) {
        // The layer is in no scene graph: build needs just its cells and tile set, not a physics
        // world.
        TileLayer layer;
        layer.set_tile_set(tiles());
        TileTextMap::paint(layer, c.rows, LEGEND);
        const std::vector<TileShape> shapes = TileLayerCollision::build(layer);
        size_t boxes = 0;
        for (const TileShape& s : shapes) boxes += s.shape.is_box ? 1 : 0;
        // Comparing the counts catches surplus shapes, which the search below would not notice, as
        // it only looks for the wanted ones.
        EXPECT_EQ(boxes, c.boxes.size()) << c.name;
        EXPECT_EQ(shapes.size() - boxes, c.other_shapes) << c.name;
        for (const Box& want : c.boxes) {
            bool found = false;
            for (const TileShape& s : shapes) {
                // Boxes may come in any order. Corners 0 and 2 are opposite each other, top left
                // and bottom right, and whole pixel values make the exact comparison sound.
                found = found || (s.shape.is_box && s.shape.v[0] == Vector2(want.x0, want.y0) &&
                                  s.shape.v[2] == Vector2(want.x1, want.y1) &&
                                  s.layer == want.layer && s.one_way == want.one_way);
            }
            EXPECT_TRUE(found) << c.name << ": box " << want.x0 << "," << want.y0 << " - "
                               << want.x1 << "," << want.y1;
        }
    }
}

TEST(TileLayerCollision, CollisionOffOrNoTileSetBuildsNothing) {
    TileLayer layer;
    // Painting works without a tile set, as cells only store which tile they name. The same cells
    // yield one box once the set is there, and none again when collision is switched off.
    TileTextMap::paint(layer, {"###"}, LEGEND);
    EXPECT_TRUE(TileLayerCollision::build(layer).empty());
    layer.set_tile_set(tiles());
    EXPECT_EQ(TileLayerCollision::build(layer).size(), 1u);
    layer.set_collision_enabled(false);
    EXPECT_TRUE(TileLayerCollision::build(layer).empty());
}

TEST(TileLayerCollision, WorldFollowsCellChangesAndTheLayerTransform) {
    SceneGraph graph;
    auto* layer = graph.root()->add_new_child<TileLayer>();
    layer->set_tile_set(tiles());
    TileTextMap::paint(*layer, {"....", "####"}, LEGEND);
    auto* body = graph.root()->add_new_child<KinematicBody>();
    body->add_new_child<Collider>(ShapeDef::rectangle({10, 10}))->set_position({0, -5});
    // The body spans x 3..13 and y 5.9..15.9, leaving a gap of 0.1 above the ground at y 16 so
    // that a sideways move does not catch on it.
    body->set_position({8, 15.9f});
    // test_move only asks and leaves the body in place, so one saved transform serves all queries.
    // No physics step runs between an edit and its query: the world has to notice changes by
    // itself.
    const Transform2D at = body->global_transform();

    EXPECT_FALSE(body->test_move(at, {30, 0})) << "nothing in the way";
    // The new block covers x 32..48, and a move of 30 takes the body's right edge from 13 to 43,
    // into it.
    layer->set_cell(2, 0, 0, {0, 0});
    EXPECT_TRUE(body->test_move(at, {30, 0})) << "a block was added";
    layer->erase_cell(2, 0);
    EXPECT_FALSE(body->test_move(at, {30, 0}));

    EXPECT_TRUE(body->test_move(at, {0, 20})) << "standing on the ground";
    // The ground now begins at x 100, so nothing is left under the body.
    layer->set_position({100, 0});
    EXPECT_FALSE(body->test_move(at, {0, 20})) << "the ground moved away";
    layer->set_position({0, 0});
    EXPECT_TRUE(body->test_move(at, {0, 20})) << "and back";

    // The returned owner is reset at once, which destroys the layer; the world must have dropped
    // its shapes and hold no reference to it.
    graph.root()->remove_child(layer).reset();
    EXPECT_FALSE(body->test_move(at, {0, 100})) << "a removed layer no longer collides";
}

TEST(TileLayerCollision, TileLayersAddedBeforeTheWorldExistAreFound) {
    SceneGraph graph;
    auto* layer = graph.root()->add_new_child<TileLayer>();
    layer->set_tile_set(tiles());
    TileTextMap::paint(*layer, {"####"}, LEGEND);
    // The world is first asked for after the layer is in place and painted, so it must look
    // through the existing nodes and not rely on being told of additions.
    PhysicsWorld& world = graph.extension<PhysicsWorld>();
    PointQuery q;
    q.position = {20, 8};
    EXPECT_EQ(world.intersect_point(q).size(), 1u);
    // Four solid cells merge into a single shape, and the point (20, 8) lies within it.
    EXPECT_EQ(world.shape_count(), 1u);
}

}  // namespace
}  // namespace tarvik
