#include "game/game_services.h"

#include <memory>
#include <vector>

#include "engine/platform/command_line.h"
#include "engine/scene/scene_graph.h"
#include "game/net/net.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_feel.h"
#include "game/services/game_state.h"
#include "game/services/haptic_manager.h"
#include "game/services/pools.h"
#include "game/services/save_manager.h"
#include "game/services/scene_loader.h"

namespace tarvik {

namespace {

template <class T>
Service* add_service(Node& root) {
    auto service = std::make_unique<T>();
    service->set_name(T::static_class_name());
    return root.add_child(std::move(service));
}

}  // namespace

void install_game_services(SceneGraph& graph, const CommandLine& args) {
    Node& root = *graph.root();
    // Registration order, which is also start-up order. Events comes first; SaveManager loads
    // the save file before AudioManager and GameState read options as they start. Add a service
    // by inserting its line where its start-up belongs.
    const std::vector<Service*> services = {
        add_service<Events>(root),        add_service<SaveManager>(root),
        add_service<Net>(root),           add_service<AudioManager>(root),
        add_service<GameState>(root),     add_service<Pools>(root),
        add_service<SceneLoader>(root),   add_service<GameFeel>(root),
        add_service<HapticManager>(root),
    };
    for (Service* service : services) service->start(args);
}

}  // namespace tarvik
