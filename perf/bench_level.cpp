// Cost of one physics step of the hand-made test level as the room server runs it: two
// soldiers running and shooting, the camera frame scrolling and clamping them, the trigger
// areas watching them, every spawn zone set off with its enemies out, the guard, the hostages,
// the props, the hazards and the sleeping stand-in boss.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_input.h"
#include "game/game_services.h"
#include "game/level/level.h"
#include "game/level_objects/level_spawn_zone.h"
#include "game/net/net.h"
#include "game/player/player.h"
#include "game/register_game_classes.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {
namespace {

void BM_LevelStep(benchmark::State& state) {
    register_engine_classes();
    register_game_classes();
    SceneGraph graph;
    DefaultInputMap::install(Input::of(graph));
    install_scene_loader(graph);
    install_game_services(graph, CommandLine());
    Net* net = Net::of(graph);
    net->set_mode(Net::Mode::SERVER);
    net->configure_room(2, 480.0f);
    Services::of(graph).game_state()->new_game();
    if (!graph.change_scene_to_file("scenes/test/level_sandbox")) {
        state.SkipWithError("no level sandbox scene");
        return;
    }
    graph.step_physics();
    auto* level = dynamic_cast<Level*>(graph.current_scene());
    if (!level || level->players.size() != 2) {
        state.SkipWithError("the level did not start two soldiers");
        return;
    }
    int zones = 0;
    const auto trigger_all = [&zones](auto&& self, Node& node) -> void {
        if (auto* zone = dynamic_cast<LevelSpawnZone*>(&node)) {
            zone->trigger();
            zones += zone->is_busy() ? 1 : 0;
        }
        for (const auto& child : node.children()) self(self, *child);
    };
    trigger_all(trigger_all, *level);
    if (zones < 2) {
        state.SkipWithError("the level did not set off its two spawn zones");
        return;
    }
    uint64_t step = 0;
    const auto drive = [&] {
        // Run right for two seconds, back for two: the pair stays in the first stretch.
        const float axis = (step / 120) % 2 == 0 ? 1.0f : -1.0f;
        const uint32_t buttons = step % 8 < 4 ? uint32_t{PlayerInput::FIRE} : 0u;
        for (const Ref<Player>& p : level->players) {
            if (p) p->input->advance(PlayerInput::encode(buttons, axis, 0.0f));
        }
        ++step;
    };
    // Long enough for every staggered enemy to be out.
    for (int i = 0; i < 120; ++i) {
        drive();
        graph.step_physics();
    }
    for (auto _ : state) {
        drive();
        graph.step_physics();
    }
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
