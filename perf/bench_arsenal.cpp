// Cost of the arsenal in a busy fight: four heavy machine guns firing without pause through
// the pools, every shot flying, leaving the screen or hitting one of 40 target hurtboxes, with
// a camera frame; and the worst low-cover scan a soldier can ask for (a level shot over a
// block that runs on for the whole scan).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/data/weapon_data.h"
#include "game/net/net.h"
#include "game/player/player.h"
#include "game/register_game_classes.h"
#include "game/services/events.h"
#include "game/services/pools.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

constexpr int GUNS = 4, TARGETS = 40;

// The world each benchmark builds before its timed loop: a scene graph with the event, network and
// pool services started and a 480 by 270 camera frame. Every Arena repeats the class registration,
// so that has to bear being called more than once.
struct Arena {
    Arena() {
        register_engine_classes();
        register_game_classes();
        Node& root = *graph.root();
        const CommandLine args;
        root.add_child(std::make_unique<Events>())->start(args);
        root.add_child(std::make_unique<Net>())->start(args);
        root.add_child(std::make_unique<Pools>())->start(args);
        root.add_new_child<CameraFrame>()->set_rect(Rect2(0.0f, 0.0f, 480.0f, 270.0f));
    }

    // Adds a solid rectangle centred on the given point. The graph owns the block; the returned
    // pointer is only borrowed.
    StaticBody* add_block(Vector2 centre, Vector2 size) {
        auto* block = graph.root()->add_new_child<StaticBody>();
        block->set_collision_layer(Layers::WORLD);
        block->set_position(centre);
        block->add_new_child<Collider>(ShapeDef::rectangle(size));
        return block;
    }

    SceneGraph graph;
};

// Times one physics step together with one firing attempt per gun. Shots stay in the graph between
// iterations, so a step also pays for those fired earlier.
void BM_ShotsInFlight(benchmark::State& state) {
    Arena arena;
    auto weapon = ResourceLoader::load_as<WeaponData>("resources/weapons/heavy_machine_gun");
    if (!weapon) {
        state.SkipWithError("no heavy machine gun record");
        return;
    }
    weapon->max_ammo = -1;
    WeaponHandler* guns[GUNS];
    for (int i = 0; i < GUNS; ++i) {
        guns[i] = arena.graph.root()->add_new_child<WeaponHandler>();
        guns[i]->equip(weapon);
    }
    for (int i = 0; i < TARGETS; ++i) {
        auto* health = arena.graph.root()->add_new_child<HealthComponent>();
        // High enough that targets outlast a great many hits, which keeps the number of hurtboxes
        // steady while timing.
        health->max_health = 1000000;
        auto* box = arena.graph.root()->add_new_child<HurtboxComponent>();
        box->team = Damage::Team::ENEMY;
        box->set_collision_layer(Layers::ENEMY_HURTBOX);
        box->set_health_component(health);
        // Targets form a diagonal from (200, 60) to (434, 216), inside the camera frame; at 6 px
        // apart and 14 px wide, neighbours overlap.
        box->set_position({200.0f + 6.0f * static_cast<float>(i), 60.0f + 4.0f * (i % 40)});
        box->add_new_child<Collider>(ShapeDef::rectangle({14.0f, 34.0f}));
    }
    arena.graph.step_physics(1);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < GUNS; ++i) {
            // Sweeps the aim from -0.15 up to 0.1425 radians over 40 frames, then starts again.
            // The 17 frame offset spreads the guns: at frame 0 gun 0 aims at -0.15 and gun 1 at
            // -0.0225.
            const float angle = 0.3f * static_cast<float>((frame + 17 * i) % 40) / 40.0f - 0.15f;
            guns[i]->try_fire({20.0f, 50.0f + 50.0f * static_cast<float>(i)},
                              Vector2(1.0f, 0.0f).rotated(angle));
        }
        arena.graph.step_physics(1);
        ++frame;
    }
}
BENCHMARK(BM_ShotsInFlight)->Unit(benchmark::kMicrosecond);

void BM_LowCoverScan(benchmark::State& state) {
    Arena arena;
    // Knee-high cover from the soldier's toes to beyond the longest scan.
    arena.add_block({290.0f, 196.0f}, {560.0f, 8.0f});
    // The floor's top is at y = 200, where the soldier stands and the cover rests.
    arena.add_block({240.0f, 220.0f}, {800.0f, 40.0f});
    auto body = std::make_unique<Player>();
    body->input = PlayerInput::from_frame();
    body->set_position({12.0f, 200.0f});
    Player* soldier = arena.graph.root()->add_child(std::move(body));
    auto* muzzle = soldier->add_new_child<Transformable>();
    // Relative to the soldier, so the muzzle sits at (28, 176), 16 px above the cover's top at
    // 192.
    muzzle->set_position({16.0f, -24.0f});
    soldier->aiming.muzzle = muzzle;
    arena.graph.step_physics(1);
    // Proves the long case is what gets timed. Written as a negated comparison, it also rejects a
    // NaN result.
    if (!(soldier->aiming.low_cover_far_edge({1.0f, 0.0f}) > 400.0)) {
        state.SkipWithError("the scan did not run to its end");
        return;
    }
    for (auto _ : state) {
        // Nothing else uses the result, so without DoNotOptimize the compiler could drop the work
        // being timed.
        benchmark::DoNotOptimize(soldier->aiming.low_cover_far_edge({1.0f, 0.0f}));
    }
}
BENCHMARK(BM_LowCoverScan)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
