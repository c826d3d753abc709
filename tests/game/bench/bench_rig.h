// BenchRig: the game's services over a fresh user folder with the bench scene opened as the
// current scene, as `tarvik --scene=scenes/bench/bench` does.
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
#include "game/bench/bench.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik::testing {

class BenchRig {
public:
    static constexpr const char* SCENE = "scenes/bench/bench";
    static constexpr uint64_t USEC_PER_TICK = 1000000 / 60;

    BenchRig() {
        register_engine_classes();
        register_game_classes();
        graph.set_clock([this] { return graph.physics_tick_count() * USEC_PER_TICK; });
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        if (AudioManager* audio = Services::of(graph).audio_manager()) audio->set_silent(true);
        log.emplace(*Services::of(graph).events());
        EXPECT_TRUE(graph.change_scene_to_file(SCENE));
        graph.step_physics();
        bench = dynamic_cast<Bench*>(graph.current_scene());
    }

    Node* entities() const { return bench->get_node("Entities"); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log->lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    TempUserDir user;
    std::optional<EventLog> log;  // before the graph, so it outlives every emitter
    SceneGraph graph;
    Bench* bench = nullptr;
};

}  // namespace tarvik::testing
