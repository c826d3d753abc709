// The game's entry point. It registers every class, opens the main scene (or the one named by
// --scene=<path>) and hands the graph to the frame loop, which picks a window or the headless
// backend and runs until a quit, a signal or --frames=<n>.
#include <string>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/platform/main_loop.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/register_game_classes.h"

namespace {

constexpr const char* MAIN_SCENE = "scenes/main";

}  // namespace

int main(int argc, char** argv) {
    using namespace tarvik;
    const CommandLine args(argc, argv);
    register_engine_classes();
    register_game_classes();

    SceneGraph graph;
    install_scene_loader(graph);
    const std::string scene = args.option("scene", MAIN_SCENE);
    std::string error;
    if (!graph.change_scene_to_file(scene, &error)) {
        Log::error("tarvik: cannot open scene %s (%s)", scene.c_str(), error.c_str());
        return 1;
    }
    return MainLoop::run_program(graph, args);
}
