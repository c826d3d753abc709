// LevelRig: the game's services over a fresh user folder and a small level built in the test
// (floor, "PlayerSpawn" at (48, 224), "ForwardCamera", "Triggers", "Entities"), made the current
// scene as a level scene would be. Add triggers and enemies through the hooks before start().
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "../support/event_log.h"
#include "../support/temp_user_dir.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/data/level_data.h"
#include "game/game_services.h"
#include "game/level/forward_camera.h"
#include "game/level/level.h"
#include "game/player/player.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik::testing {

class LevelRig {
public:
    static constexpr float FLOOR_Y = 224.0f;

    LevelRig() {
        register_engine_classes();
        register_game_classes();
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        if (AudioManager* audio = Services::of(graph).audio_manager()) audio->set_silent(true);
        log.emplace(*Services::of(graph).events());
        auto root = std::make_unique<Level>();
        root->set_name("TestLevel");
        level = root.get();
        auto* floor = level->add_new_child<StaticBody>();
        floor->set_collision_layer(Layers::WORLD);
        floor->set_position({2000.0f, FLOOR_Y + 20.0f});
        floor->add_new_child<Collider>(ShapeDef::rectangle({4000.0f, 40.0f}));
        level->add_new_child<Transformable>()->set_name("PlayerSpawn");
        level->get_node_as<Transformable>("PlayerSpawn")->set_position({48.0f, FLOOR_Y});
        auto* camera = level->add_new_child<ForwardCamera>();
        camera->set_name("ForwardCamera");
        camera->set_position({240.0f, 136.0f});
        camera->limit_left = 0;
        camera->limit_top = -288;
        camera->limit_right = 4000;
        camera->limit_bottom = 272;
        level->add_new_child<Transformable>()->set_name("Entities");
        level->add_new_child<Transformable>()->set_name("Triggers");
        _scene = std::move(root);
    }

    Node* entities() const { return level->get_node("Entities"); }
    Node* triggers() const { return level->get_node("Triggers"); }

    /// Makes the level the current scene and lets it start.
    void start() {
        graph.change_scene_to_node(std::move(_scene));
        graph.step_physics();
    }

    Player* player(int slot = 0) const {
        return slot < static_cast<int>(level->players.size()) ? level->players[slot].get()
                                                              : nullptr;
    }
    GameState* state() { return Services::of(graph).game_state(); }
    Events* events() { return Services::of(graph).events(); }
    CameraFrame* frame() const { return CameraFrame::find(graph); }
    /// Puts the soldier somewhere at once (its body and its safe ground).
    void place(Player* p, Vector2 at) const {
        p->set_global_position(at);
        p->last_safe_position = at;
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log->lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    TempUserDir user;
    std::optional<EventLog> log;  // before the graph, so it outlives every emitter
    SceneGraph graph;
    Level* level = nullptr;

private:
    std::unique_ptr<Node> _scene;
};

}  // namespace tarvik::testing
