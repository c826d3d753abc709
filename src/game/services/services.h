// Services: typed access to the game's singleton services of one world. A world is a scene
// graph: each service registers with its graph's Services when it enters the tree and
// unregisters when it leaves, so a pointer is null exactly while its service is not running in
// that world (a test that builds only some services sees null for the others, and two graphs in
// one process never see each other's). Code reaches them from the node it runs in:
// `Services::of(this).events()`.
#pragma once

#include <tuple>

#include "engine/scene/scene_fwd.h"
#include "engine/scene/scene_graph.h"
#include "game/services/services_fwd.h"

namespace tarvik {

class AudioManager;
class Events;
class GameFeel;
class GameState;
class HapticManager;
class NetService;
class SaveManager;
class SceneLoader;

class Services : public GraphExtension {
public:
    Services() = default;
    explicit Services(SceneGraph& /*graph*/) {}

    /// The services of the world `node` runs in; a set with every service null for a node
    /// outside any graph.
    static const Services& of(const Node* node);
    static const Services& of(const Node& node) { return of(&node); }
    static Services& of(SceneGraph& graph) { return graph.extension<Services>(); }

    Events* events() const { return get<Events>(); }
    SaveManager* save_manager() const { return get<SaveManager>(); }
    NetService* net() const { return get<NetService>(); }
    GameState* game_state() const { return get<GameState>(); }
    AudioManager* audio_manager() const { return get<AudioManager>(); }
    Pools* pools() const { return get<Pools>(); }
    SceneLoader* scene_loader() const { return get<SceneLoader>(); }
    GameFeel* game_feel() const { return get<GameFeel>(); }
    HapticManager* haptic_manager() const { return get<HapticManager>(); }

    template <class T>
    T* get() const {
        return std::get<T*>(_services);
    }

    /// Called by a service from its _enter_tree.
    template <class T>
    void attach(T* service) {
        std::get<T*>(_services) = service;
    }
    /// Called by a service from its _exit_tree; a newer instance that took over stays.
    template <class T>
    void detach(T* service) {
        if (std::get<T*>(_services) == service) std::get<T*>(_services) = nullptr;
    }

private:
    std::tuple<Events*, SaveManager*, NetService*, GameState*, AudioManager*, Pools*, SceneLoader*,
               GameFeel*, HapticManager*>
        _services{};
};

}  // namespace tarvik
