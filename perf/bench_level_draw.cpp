// Drawing's CPU side for a real level: the frame's draw list of each of the three levels (the
// backdrop bands, the tile layers, the decor and what stands at the start) as the view scrolls
// across the first screens, which is what `collect_draw_list` pays every frame of play. The
// argument is the level's number.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/render/camera.h"
#include "engine/render/viewport.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/game_services.h"
#include "game/register_game_classes.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {
namespace {

// How far the view moves each frame, and how far it goes before it starts over (px).
constexpr float SCROLL_PER_FRAME = 3.0f;
constexpr float SCROLL_SPAN = 1800.0f;

void BM_LevelDrawList(benchmark::State& state) {
    register_engine_classes();
    register_game_classes();
    SceneGraph graph;
    install_scene_loader(graph);
    install_game_services(graph, CommandLine());
    Services::of(graph).game_state()->new_game();
    const std::string level = "levels/level" + std::to_string(state.range(0));
    if (!graph.change_scene_to_file(level + "/level" + std::to_string(state.range(0)))) {
        state.SkipWithError("no such level");
        return;
    }
    graph.step_frame(SceneGraph::PHYSICS_DELTA);
    // A camera of our own, so the view goes where the benchmark says whatever the level does.
    auto* camera = graph.root()->add_new_child<Camera>();
    camera->make_current();
    Viewport& viewport = graph.extension<Viewport>();
    float x = 0.0f;
    size_t commands = 0, vertices = 0;
    for (auto _ : state) {
        camera->set_position({240.0f + x, 135.0f});
        x = x + SCROLL_PER_FRAME < SCROLL_SPAN ? x + SCROLL_PER_FRAME : 0.0f;
        const DrawList& list = viewport.collect_draw_list();
        benchmark::DoNotOptimize(list.vertices.data());
        benchmark::ClobberMemory();
    }
    // Counted at the start, so runs of any length report the same figures.
    camera->set_position({240.0f, 135.0f});
    const DrawList& list = viewport.collect_draw_list();
    commands = list.commands.size();
    vertices = list.vertices.size();
    state.counters["batches"] = static_cast<double>(commands);
    state.counters["quads"] = static_cast<double>(vertices / 6);
}
BENCHMARK(BM_LevelDrawList)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
