// OnlineWorlds: a room server and two players in one process, each a full world of the game's
// own (services, scene loader, input map) on one shared clock, talking over real sockets on
// loopback. A frame steps the three worlds by one physics step each and lets the network move
// between them, as three frame loops would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "../support/temp_user_dir.h"
#include "engine/core/log.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/net/net_poll.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/render/transformable.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/core/players.h"
#include "game/game_services.h"
#include "game/net/net.h"
#include "game/net/net_client.h"
#include "game/net/net_server.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik::testing {

/// One process's world: its graph with the game's services, on the rig's clock.
class OnlineWorld {
public:
    explicit OnlineWorld(const uint64_t& clock_usec) {
        graph.set_clock([&clock_usec] { return clock_usec; });
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        if (AudioManager* audio = Services::of(graph).audio_manager()) audio->set_silent(true);
        net = Net::of(graph);
    }

    Input& input() { return Input::of(graph); }
    /// The soldier of `slot` in this world (the server's, a puppet or the predicted own one).
    Transformable* soldier(int slot) const { return Players::by_slot(graph, slot); }

    SceneGraph graph;
    Net* net = nullptr;
};

class OnlineWorlds {
public:
    OnlineWorlds() {
        register_engine_classes();
        register_game_classes();
        server_world = std::make_unique<OnlineWorld>(clock_usec);
        std::string error;
        EXPECT_TRUE(server_world->net->host(0, "test", 2, &error)) << error;
        server = server_world->net->server();
        for (auto& world : players) world = std::make_unique<OnlineWorld>(clock_usec);
        frame();
    }

    std::string url() const {
        return "ws://127.0.0.1:" + std::to_string(server->port()) + "/ws?code=TEST&v=2";
    }
    NetClient* client(int player) const {
        return players[static_cast<size_t>(player)]->net->client();
    }
    OnlineWorld& player(int player) { return *players[static_cast<size_t>(player)]; }

    /// One frame of 1/60 s in every world, the network polled after each.
    void frame() {
        clock_usec += 16'667;
        server_world->graph.step_physics(1);
        poll();
        for (auto& world : players) {
            world->graph.step_physics(1);
            poll();
        }
    }
    bool run_until(const std::function<bool()>& done, int max_frames = 1200) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }

    TempUserDir user;
    LogCapture log;
    uint64_t clock_usec = 1'000'000;
    std::unique_ptr<OnlineWorld> server_world;
    std::array<std::unique_ptr<OnlineWorld>, 2> players;
    NetServer* server = nullptr;

private:
    static void poll() {
        NetPoll::wait(0.0005);
        for (int i = 0; i < 64 && NetPoll::poll() > 0; ++i) {
        }
    }
};

}  // namespace tarvik::testing
