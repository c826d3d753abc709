// Cost of a crowd: 140 enemies of every kind spread along a floor around two soldiers, each
// choosing its target, testing its sight, moving, warning and firing through the pools, for
// one physics step. Drones are kept from diving (their record's reach is set to 0) so that the
// crowd stays the same size from step to step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/player_body.h"
#include "game/core/players.h"
#include "game/enemies/drone_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_kinds.h"
#include "game/net/net.h"
#include "game/register_game_classes.h"
#include "game/services/events.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

constexpr int ENEMIES = 140;
constexpr float SPREAD = 16.0f;  // px between enemies along the floor

/// A soldier as the enemies see it: a living body in the players' groups.
class Soldier : public Transformable, public PlayerBody {
public:
    Soldier(int slot, Vector2 at) {
        set_position(at);
        add_to_group(Players::GROUP);
        add_to_group(Players::group_of(slot));
    }
    bool is_alive() const override { return true; }
};

struct Crowd {
    Crowd() {
        register_engine_classes();
        register_game_classes();
        Node& root = *graph.root();
        const CommandLine args;
        root.add_child(std::make_unique<Events>())->start(args);
        root.add_child(std::make_unique<Net>())->start(args);
        root.add_child(std::make_unique<Pools>())->start(args);
        root.add_new_child<CameraFrame>()->set_rect(Rect2(-240.0f, -220.0f, 480.0f, 270.0f));
        auto* floor = root.add_new_child<StaticBody>();
        floor->set_collision_layer(Layers::WORLD);
        floor->set_position({0.0f, 20.0f});
        floor->add_new_child<Collider>(ShapeDef::rectangle({4000.0f, 40.0f}));
        root.add_new_child<Soldier>(0, Vector2(-40.0f, 0.0f));
        root.add_new_child<Soldier>(1, Vector2(40.0f, 0.0f));
    }

    bool fill() {
        // The shared record: nothing else in this program reads it.
        auto drone = ResourceLoader::load_as<DroneData>("resources/enemies/drone");
        if (!drone) return false;
        drone->attack_range = 0.0;
        for (int i = 0; i < ENEMIES; ++i) {
            const char* id = EnemyKinds::IDS[static_cast<size_t>(i) % EnemyKinds::IDS.size()];
            auto scene = ResourceLoader::load_as<SceneAsset>(EnemyKinds::scene_path(id));
            if (!scene) return false;
            std::unique_ptr<Node> made = scene->create();
            auto* enemy = dynamic_cast<Enemy*>(made.get());
            if (enemy == nullptr) return false;
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            const float x = side * (60.0f + SPREAD * static_cast<float>(i / 2));
            const bool flies = std::string(id) == "drone" || std::string(id) == "helicopter";
            enemy->set_position({x, flies ? -90.0f : 0.0f});
            graph.root()->add_child(std::move(made));
        }
        return true;
    }

    SceneGraph graph;
};

void BM_EnemyCrowd(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.fill()) {
        state.SkipWithError("an enemy scene did not load");
        return;
    }
    crowd.graph.step_physics(120);  // past the first warnings: the crowd is fighting
    for (auto _ : state) crowd.graph.step_physics(1);
    state.SetItemsProcessed(state.iterations() * ENEMIES);
}
BENCHMARK(BM_EnemyCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
