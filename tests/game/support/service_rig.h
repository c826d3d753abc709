// ServiceRig: a graph with the services the run state needs (Events, SaveManager, Net,
// GameState), added and started in the game's order, over a fresh user data folder.
#pragma once

#include <memory>
#include <optional>

#include "engine/platform/command_line.h"
#include "engine/scene/scene_graph.h"
#include "event_log.h"
#include "game/net/net.h"
#include "game/register_game_classes.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "temp_user_dir.h"

namespace tarvik::testing {

class ServiceRig {
public:
    ServiceRig() {
        register_game_classes();
        Node& root = *graph.root();
        events = root.add_child(std::make_unique<Events>());
        save = root.add_child(std::make_unique<SaveManager>());
        net = root.add_child(std::make_unique<Net>());
        state = root.add_child(std::make_unique<GameState>());
        // The log listens before anything starts, so it sees the first new game too.
        log.emplace(*events);
        const CommandLine args;
        for (Service* service : {static_cast<Service*>(events), static_cast<Service*>(save),
                                 static_cast<Service*>(net), static_cast<Service*>(state)}) {
            service->start(args);
        }
    }

    /// Plays online as the room server with `slots` player slots and starts a fresh run.
    void go_online(int slots) {
        net->set_mode(Net::Mode::SERVER);
        net->configure_room(slots, 0.0f);
        state->new_game();
        log->clear();
    }

    TempUserDir user;
    std::optional<EventLog> log;  // declared before the graph, so it outlives every emitter
    SceneGraph graph;
    Events* events = nullptr;
    SaveManager* save = nullptr;
    Net* net = nullptr;
    GameState* state = nullptr;
};

}  // namespace tarvik::testing
