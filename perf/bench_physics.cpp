// Cost of one physics step on a level-sized world: a 600 x 35 tile level (ground with pits,
// blocks, one-way planks), 200 character bodies running, falling and jumping with
// move_and_slide, and 500 areas: a hurtbox on every body, 150 flying shots that look for
// walls and hurtboxes, and 150 trigger zones that look for bodies. The argument repeats that
// level side by side, so a run shows how the step's cost grows with the world.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/overlap_area.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/render/tile_text_map.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

constexpr uint32_t WORLD = 1, ONE_WAY = 2, PLAYER = 4, HURTBOX = 16, TRIGGER = 4096;
constexpr int COLUMNS = 600, ROWS = 35, GROUND_ROW = 32;
constexpr int RUNNERS = 200, SHOTS = 150, ZONES = 150;

std::vector<std::string> level_map(int columns) {
    std::vector<std::string> rows(ROWS, std::string(static_cast<size_t>(columns), '.'));
    for (int x = 0; x < columns; ++x) {
        const bool pit = x % 47 >= 44;
        for (int y = GROUND_ROW; y < ROWS && !pit; ++y) rows[y][x] = '#';
        if (x % 23 == 5) rows[GROUND_ROW - 1][x] = rows[GROUND_ROW - 2][x] = '#';  // blocks
        if (x % 31 >= 10 && x % 31 < 16) rows[GROUND_ROW - 5][x] = '=';            // planks
    }
    return rows;
}

std::shared_ptr<TileSet> level_tiles() {
    auto set = std::make_shared<TileSet>();
    set->add_physics_layer(WORLD, 0);
    set->add_physics_layer(ONE_WAY, 0);
    auto source = std::make_unique<TileAtlasSource>("strip", TileCoords{16, 16});
    source->create_tile({0, 0})->add_collision_polygon(0, {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}});
    source->create_tile({1, 0})->add_collision_polygon(1, {{-8, -8}, {8, -8}, {8, -4}, {-8, -4}},
                                                       true);
    set->add_source(std::move(source), 0);
    return set;
}

// Runs one way until it meets a wall, jumps every so often, falls with gravity.
class Runner : public KinematicBody {
public:
    explicit Runner(int seed) : _facing(seed % 2 ? 1.0f : -1.0f), _clock(seed * 7) {
        set_physics_process(true);
        set_collision_layer(PLAYER);
        set_collision_mask(WORLD | ONE_WAY);
    }

protected:
    void _physics_process(double delta) override {
        Vector2 v = velocity();
        v.y = std::min(v.y + 1125.0f * static_cast<float>(delta), 525.0f);
        if (is_on_wall()) _facing = -_facing;
        v.x = 125.0f * _facing;
        if (is_on_floor() && ++_clock % 90 == 0) v.y = -362.0f;
        set_velocity(v);
        move_and_slide();
        if (position().y > ROWS * 16.0f) set_position({position().x, 0.0f});  // fell into a pit
    }

private:
    float _facing;
    int _clock;
};

class Shot : public OverlapArea {
public:
    Shot(float speed, float world_width) : _speed(speed), _world_width(world_width) {
        set_physics_process(true);
        set_collision_layer(64);
        set_collision_mask(WORLD | HURTBOX);
    }

protected:
    void _physics_process(double delta) override {
        Vector2 p = position() + Vector2{_speed * static_cast<float>(delta), 0.0f};
        if (p.x > _world_width) p.x = 0.0f;
        if (p.x < 0.0f) p.x = _world_width;
        set_position(p);
    }

private:
    float _speed;
    float _world_width;
};

std::vector<Runner*> build(SceneGraph& graph, int size) {
    std::vector<Runner*> runners;
    auto* tiles = graph.root()->add_new_child<TileLayer>();
    tiles->set_tile_set(level_tiles());
    TileTextMap::paint(*tiles, level_map(COLUMNS * size), {{'#', {0, 0}}, {'=', {1, 0}}});
    const float world_width = static_cast<float>(COLUMNS * size) * 16.0f;
    for (int i = 0; i < RUNNERS * size; ++i) {
        auto* body = graph.root()->add_child(std::make_unique<Runner>(i));
        runners.push_back(body);
        body->add_new_child<Collider>(ShapeDef::rectangle({14, 38}))->set_position({0, -19});
        auto* hurtbox = body->add_new_child<OverlapArea>();
        hurtbox->set_collision_layer(HURTBOX);
        hurtbox->set_collision_mask(0);
        hurtbox->set_monitoring(false);
        hurtbox->add_new_child<Collider>(ShapeDef::rectangle({16, 40}))->set_position({0, -20});
        body->set_position({48.0f * static_cast<float>(i) + 20.0f, GROUND_ROW * 16.0f - 40.0f});
    }
    for (int i = 0; i < SHOTS * size; ++i) {
        auto* shot =
            graph.root()->add_child(std::make_unique<Shot>(i % 2 ? 360.0f : -360.0f, world_width));
        shot->add_new_child<Collider>(ShapeDef::rectangle({8, 3}));
        shot->set_position(
            {64.0f * static_cast<float>(i), GROUND_ROW * 16.0f - 20.0f - (i % 5) * 30.0f});
    }
    for (int i = 0; i < ZONES * size; ++i) {
        auto* zone = graph.root()->add_new_child<OverlapArea>();
        zone->set_collision_layer(TRIGGER);
        zone->set_collision_mask(PLAYER);
        zone->set_monitorable(false);
        zone->add_new_child<Collider>(ShapeDef::rectangle({48, 160}));
        zone->set_position({64.0f * static_cast<float>(i) + 32.0f, GROUND_ROW * 16.0f - 80.0f});
    }
    return runners;
}

void BM_PhysicsStep(benchmark::State& state) {
    SceneGraph graph;
    const std::vector<Runner*> runners = build(graph, static_cast<int>(state.range(0)));
    graph.step_physics(30);  // everyone lands, the tiles are built
    for (auto _ : state) graph.step_physics(1);
    state.SetItemsProcessed(state.iterations());
    // A sanity figure: most runners should be on the ground at any time.
    int on_floor = 0;
    for (const Runner* r : runners) on_floor += r->is_on_floor() ? 1 : 0;
    state.counters["on_floor"] = on_floor;
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
