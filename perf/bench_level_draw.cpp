// Drawing's CPU side for a real level: the frame's draw list of each of the three levels (the
// backdrop bands, the tile layers, the decor and what stands at the start) as the view scrolls
// across the first screens, which is what `collect_draw_list` pays every frame of play, and
// what the renderer's DrawPlanner then pays to cut those lists to the rows and columns they
// paint. The argument is the level's number.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/render/camera.h"
#include "engine/render/gl/draw_planner.h"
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

// The view of the game's window at its usual size (px).
constexpr int VIEW_WIDTH = 480;
constexpr int VIEW_HEIGHT = 270;
// How many views along the scroll the planner benchmark keeps lists of.
constexpr int PLANNED_VIEWS = 60;

// A level loaded and stepped once, with a camera of our own, so the view goes where the
// benchmark says whatever the level does. Null, with the benchmark skipped, when it does not
// load.
struct LoadedLevel {
    SceneGraph graph;
    Camera* camera = nullptr;
};

std::unique_ptr<LoadedLevel> load_level(benchmark::State& state) {
    register_engine_classes();
    register_game_classes();
    auto loaded = std::make_unique<LoadedLevel>();
    SceneGraph& graph = loaded->graph;
    install_scene_loader(graph);
    install_game_services(graph, CommandLine());
    Services::of(graph).game_state()->new_game();
    const std::string level = "levels/level" + std::to_string(state.range(0));
    if (!graph.change_scene_to_file(level + "/level" + std::to_string(state.range(0)))) {
        state.SkipWithError("no such level");
        return nullptr;
    }
    graph.step_frame(SceneGraph::PHYSICS_DELTA);
    loaded->camera = graph.root()->add_new_child<Camera>();
    loaded->camera->make_current();
    return loaded;
}

void BM_LevelDrawList(benchmark::State& state) {
    const std::unique_ptr<LoadedLevel> loaded = load_level(state);
    if (!loaded) return;
    Camera* camera = loaded->camera;
    Viewport& viewport = loaded->graph.extension<Viewport>();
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

// The renderer's plan of each frame's list (which rows and columns each command paints, and
// where without blending), over views spread along the same scroll.
void BM_LevelDrawPlan(benchmark::State& state) {
    const std::unique_ptr<LoadedLevel> loaded = load_level(state);
    if (!loaded) return;
    Viewport& viewport = loaded->graph.extension<Viewport>();
    std::vector<DrawList> lists(PLANNED_VIEWS);
    for (int i = 0; i < PLANNED_VIEWS; ++i) {
        const float x = SCROLL_SPAN * static_cast<float>(i) / PLANNED_VIEWS;
        loaded->camera->set_position({240.0f + x, 135.0f});
        lists[static_cast<size_t>(i)] = viewport.collect_draw_list();
    }
    DrawPlanner planner;
    size_t next = 0, pieces = 0;
    for (auto _ : state) {
        planner.plan(lists[next], VIEW_WIDTH, VIEW_HEIGHT);
        pieces += planner.pieces().size();
        next = next + 1 < lists.size() ? next + 1 : 0;
        benchmark::DoNotOptimize(planner.pieces().data());
    }
    planner.plan(lists.front(), VIEW_WIDTH, VIEW_HEIGHT);
    state.counters["pieces"] = static_cast<double>(planner.pieces().size());
    benchmark::DoNotOptimize(pieces);
}
BENCHMARK(BM_LevelDrawPlan)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
