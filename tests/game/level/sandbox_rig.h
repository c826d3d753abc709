// SandboxRig: the game's services and scene loader over a fresh user folder, with the soldier
// sandbox (or another test ground on the same root) opened as the current scene, as
// `tarvik --scene=scenes/test/player_sandbox` does.
// The live controls are the graph's input with the default map. The graph's clock
// follows the physics steps, as it does in a game at full speed, so what lasts real time (a
// hit-stop) lasts as many steps on any machine, however loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "../support/event_log.h"
#include "../support/temp_user_dir.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/game_services.h"
#include "game/level/player_sandbox.h"
#include "game/register_game_classes.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik::testing {

class SandboxRig {
public:
    static constexpr const char* SCENE = "scenes/test/player_sandbox";
    static constexpr uint64_t USEC_PER_TICK = 1000000 / 60;

    explicit SandboxRig(const char* scene = SCENE) {
        register_engine_classes();
        register_game_classes();
        graph.set_clock([this] { return graph.physics_tick_count() * USEC_PER_TICK; });
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        log.emplace(*Services::of(graph).events());
        EXPECT_TRUE(graph.change_scene_to_file(scene));
        graph.step_physics();
        sandbox = dynamic_cast<PlayerSandbox*>(graph.current_scene());
    }
    ~SandboxRig() { release_all(); }

    void release_all() {
        for (const char* action :
             {"move_left", "move_right", "move_up", "move_down", "jump", "fire", "grenade"}) {
            Input::of(graph).action_release(action);
        }
    }

    TempUserDir user;
    std::optional<EventLog> log;  // before the graph, so it outlives every emitter
    SceneGraph graph;
    PlayerSandbox* sandbox = nullptr;
};

}  // namespace tarvik::testing
