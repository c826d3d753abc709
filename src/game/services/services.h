// Services: typed access to the game's singleton services. Each service registers itself here
// when it enters the tree and unregisters when it leaves, so a pointer is null exactly while its
// service is not running (a test that builds only some services sees null for the others).
#pragma once

namespace tarvik {

class AudioManager;
class CommandLine;
class Events;
class GameFeel;
class GameState;
class HapticManager;
class Net;
class Pools;
class SaveManager;
class SceneGraph;
class SceneLoader;

class Services {
public:
    static Events* events() { return _slot<Events>(); }
    static SaveManager* save_manager() { return _slot<SaveManager>(); }
    static Net* net() { return _slot<Net>(); }
    static GameState* game_state() { return _slot<GameState>(); }
    static AudioManager* audio_manager() { return _slot<AudioManager>(); }
    static Pools* pools() { return _slot<Pools>(); }
    static SceneLoader* scene_loader() { return _slot<SceneLoader>(); }
    static GameFeel* game_feel() { return _slot<GameFeel>(); }
    static HapticManager* haptic_manager() { return _slot<HapticManager>(); }

    /// Whether this process decides hits, deaths and events: alone and on the room server
    /// (also when no Net runs, as in tests that build only some services).
    static bool is_authority();
    /// Whether this process draws: everywhere but on the room server (also without a Net).
    static bool renders();

    /// Called by a service from its _enter_tree.
    template <class T>
    static void attach(T* service) {
        _slot<T>() = service;
    }
    /// Called by a service from its _exit_tree; a newer instance that took over stays.
    template <class T>
    static void detach(T* service) {
        if (_slot<T>() == service) _slot<T>() = nullptr;
    }

private:
    template <class T>
    static T*& _slot() {
        static T* service = nullptr;
        return service;
    }
};

/// Adds every singleton service under the graph root (before the first scene) in registration
/// order, then starts them in that same order.
void install_game_services(SceneGraph& graph, const CommandLine& args);

}  // namespace tarvik
