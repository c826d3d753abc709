// The game's entry point. It registers every class, opens the main scene (or the one named by
// --scene=<path>) and hands the graph to the frame loop, which picks a window or the headless
// backend and runs until a quit, a signal or --frames=<n>. Built as tarvik-server (with
// TARVIK_DEDICATED_SERVER) it is the room server from the start, with no window or sound.
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/net/net_tls.h"
#include "engine/platform/command_line.h"
#include "engine/platform/platform.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/runtime/main_loop.h"
#include "engine/scene/scene_graph.h"
#include "game/game_services.h"
#include "game/register_game_classes.h"
#include "game/services/services.h"
#include "game/ui/menu_paths.h"

namespace {

// The title screen; --scene=<path> opens another.
constexpr const char* MAIN_SCENE = tarvik::MenuPaths::TITLE;

// The options this program reads. They are checked before anything starts, so a mistyped value
// stops the run with exit code 2 instead of running unbounded or after the save has been read.
bool options_are_valid(const tarvik::CommandLine& args) {
    using namespace tarvik;
    using Kind = CommandLine::Rule::Kind;
    static constexpr CommandLine::Rule RULES[] = {
        {"headless", Kind::FLAG, 0}, {"server", Kind::FLAG, 0},
        {"scene", Kind::TEXT, 0},    {"screenshot", Kind::TEXT, 0},
        {"connect", Kind::TEXT, 0},  {"frames", Kind::COUNT, MainLoop::MAX_FRAMES},
        {"ui-dump", Kind::FLAG, 0},  {"realtime", Kind::FLAG, 0},
        {"net-ca", Kind::TEXT, 0},
    };
    std::string error;
    if (!args.check(RULES, error)) {
        Log::error("tarvik: %s", error.c_str());
        return false;
    }
    // The frame loop's own combinations (--screenshot with --frames, ...) are known up front too.
    MainLoopOptions unused;
    return MainLoopOptions::from_command_line(args, unused);
}

int run_game(const tarvik::CommandLine& args) {
    using namespace tarvik;
#ifdef __EMSCRIPTEN__
    // The page runs the frames after the browser has unwound this stack: the graph lives on
    // the heap until the frames stop (--frames, or the game's quit), and then ends as it would
    // on the desktop, with the online figures and the sound device closed after it.
    SceneGraph& graph = *new SceneGraph;
    MainLoop::at_browser_stop([&graph] {
        delete &graph;
        AudioDevice::instance().close();
    });
#else
    SceneGraph graph;
#endif
    install_scene_loader(graph);
    install_game_services(graph, args);
    const std::string scene = args.option("scene", MAIN_SCENE);
    std::string error;
    if (!graph.change_scene_to_file(scene, &error)) {
        Log::error("tarvik: cannot open scene %s (%s)", scene.c_str(), error.c_str());
        return 1;
    }
    return MainLoop::run_program(graph, args);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarvik;
    const CommandLine args(argc, argv);
    if (!options_are_valid(args)) return 2;
    // A self-hosted gateway's certificate is signed by a CA of its own, trusted on request.
    if (const std::string ca = args.option("net-ca"); !ca.empty()) {
        std::string error;
        if (!NetTls::trust_ca_file(ca, &error)) {
            Log::error("tarvik: cannot trust --net-ca=%s (%s)", ca.c_str(), error.c_str());
            return 2;
        }
    }
    register_engine_classes();
    register_game_classes();

    // The room server and headless runs stay silent: no device is opened for them.
    const bool silent =
        args.has_flag("headless") || args.has_flag("server") || Platform::is_dedicated_server();
    if (!silent) AudioDevice::instance().open();
    // The graph is gone before the device closes, so no voice outlives it.
    const int exit_code = run_game(args);
    AudioDevice::instance().close();
    return exit_code;
}
