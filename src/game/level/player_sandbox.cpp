/*
 * Sets up a one-soldier test ground and keeps it running. The ground is built on entering the
 * tree; _ready then starts a new game with its checkpoint, notes the placed pickups and spawns the
 * soldier. From there each physics step kills a soldier below the pit line, counts down the
 * missing pickups and moves the camera last. The list of pickups is filled once and drives all
 * later restocking, so pickups added to the shelf afterwards are not put back.
 */
#include "game/level/player_sandbox.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/tile_layer.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/core/camera_frame.h"
#include "game/core/player_input.h"
#include "game/level/text_map_ground.h"
#include "game/pickups/weapon_pickup.h"
#include "game/player/player.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

constexpr int CHECKPOINT_ID = 0;

}  // namespace

PlayerSandbox::PlayerSandbox() {
    set_physics_process_priority(FOLLOW_PRIORITY);
    set_physics_process(true);
}

PlayerSandbox::~PlayerSandbox() = default;

void PlayerSandbox::bind(ClassBuilder<PlayerSandbox>& b) {
    b.property("player_scene", &PlayerSandbox::player_scene)
        .property("map_rows", &PlayerSandbox::map_rows)
        .property("ground_color", &PlayerSandbox::ground_color)
        .property("ground_top_color", &PlayerSandbox::ground_top_color)
        .property("ledge_color", &PlayerSandbox::ledge_color)
        .property("top_strip_height", &PlayerSandbox::top_strip_height)
        .property("ledge_thickness", &PlayerSandbox::ledge_thickness)
        .property("pit_depth", &PlayerSandbox::pit_depth)
        .property("camera_offset", &PlayerSandbox::camera_offset)
        .property("restock_delay", &PlayerSandbox::restock_delay);
}

Player* PlayerSandbox::player() const {
    return _player.get();
}

// Without a tile layer the height is measured from the sandbox's own origin.
float PlayerSandbox::kill_y() const {
    const float top = _tiles ? _tiles->global_position().y : global_position().y;
    return top + static_cast<float>(map_rows.size() * TILE_SIZE) + static_cast<float>(pit_depth);
}

void PlayerSandbox::_enter_tree() {
    // Before any child is ready, so the ground is there for everything the scene starts.
    if (!_tiles) _build_ground();
}

void PlayerSandbox::_build_ground() {
    auto* tiles = get_node_as<TileLayer>("Tiles");
    if (tiles == nullptr) {
        Log::error("PlayerSandbox: the scene has no tile layer \"Tiles\"");
        return;
    }
    _tiles = tiles;
    TextMapGround ground;
    ground.ground_color = ground_color;
    ground.ground_top_color = ground_top_color;
    ground.ledge_color = ledge_color;
    ground.top_strip_height = top_strip_height;
    ground.ledge_thickness = ledge_thickness;
    ground.build(*tiles, map_rows);
}

void PlayerSandbox::_ready() {
    _camera = get_node_as<Camera>("Camera");
    if (_camera) _camera->make_current();
    if (auto* frame = get_node_as<CameraFrame>("CameraFrame")) frame->follow_camera(_camera.get());

    // The marker's world position becomes the checkpoint; without a marker the sandbox's own
    // position serves. The checkpoint is set after new_game(), so it belongs to the run just
    // started.
    Vector2 spawn = global_position();
    if (auto* marker = get_node_as<Transformable>("PlayerSpawn")) spawn = marker->global_position();
    if (GameState* state = Services::of(this).game_state()) {
        state->new_game();
        state->set_checkpoint(CHECKPOINT_ID, spawn);
    }
    if (Events* events = Services::of(this).events()) {
        events->player_out.connect([this](int slot) { _on_player_out(slot); }, this);
    }
    // The pickups are noted before the soldier exists, so none can have been collected yet.
    _remember_pickups();
    _spawn_player();
    _follow();
}

void PlayerSandbox::_remember_pickups() {
    Node* shelf = get_node("Entities/Pickups");
    if (shelf == nullptr) return;
    for (const auto& child : shelf->children()) {
        const auto* placed = dynamic_cast<const Transformable*>(child.get());
        // A node that did not come from a scene file cannot be made again, so it is not tracked.
        if (placed == nullptr || placed->scene_file_path().empty()) continue;
        Stock stock;
        stock.pickup = child.get();
        stock.scene_path = placed->scene_file_path();
        stock.name = placed->name();
        // The local position is kept because the replacement goes under the same shelf.
        stock.position = placed->position();
        if (const auto* weapon_pickup = dynamic_cast<const WeaponPickup*>(placed)) {
            // The weapon is noted separately from the scene path, since making the scene again
            // would not bring back a weapon set on this one pickup.
            stock.weapon = weapon_pickup->weapon();
        }
        _stock.push_back(std::move(stock));
    }
}

void PlayerSandbox::_restock(double delta) {
    Node* shelf = get_node("Entities/Pickups");
    if (shelf == nullptr || restock_delay <= 0.0) return;
    for (Stock& stock : _stock) {
        if (stock.pickup) {
            // The countdown is refilled while the pickup exists, so the wait starts in the first
            // step that finds it gone. With a delay of 6 seconds and steps of 1/60 second, it
            // returns after about 360 steps.
            stock.countdown = restock_delay;
            continue;
        }
        stock.countdown -= delta;
        if (stock.countdown > 0.0) continue;
        auto scene = ResourceLoader::load_as<SceneAsset>(stock.scene_path);
        std::unique_ptr<Node> node = scene ? scene->create() : nullptr;
        auto* placed = dynamic_cast<Transformable*>(node.get());
        // The countdown stays at or below zero after a failure, so the next step tries again.
        if (placed == nullptr) continue;
        // Name, position and weapon are set before the node enters the tree, so it becomes ready
        // with its old values.
        placed->set_name(stock.name);
        placed->set_position(stock.position);
        if (auto* weapon_pickup = dynamic_cast<WeaponPickup*>(placed)) {
            weapon_pickup->set_weapon(stock.weapon);
        }
        // Storing the new node makes the entry count as present again, which refills its countdown
        // in the next step.
        stock.pickup = shelf->add_child(std::move(node));
    }
}

void PlayerSandbox::_spawn_player() {
    std::shared_ptr<SceneAsset> scene = player_scene;
    if (!scene) scene = ResourceLoader::load_as<SceneAsset>(DEFAULT_PLAYER_SCENE);
    std::unique_ptr<Node> node = scene ? scene->create() : nullptr;
    auto* soldier = dynamic_cast<Player*>(node.get());
    if (soldier == nullptr) {
        Log::error("PlayerSandbox: the player scene does not make a Player");
        return;
    }
    // Slot and input before it enters: the player reads its slot when it becomes ready.
    soldier->slot = 0;
    // The live reader samples the actions whenever it is asked, so nothing advances it.
    soldier->input = PlayerInput::from_input_map(*this);
    const auto* marker = get_node_as<Transformable>("PlayerSpawn");
    // The local position fits because the soldier is added beside the marker, under the same
    // parent.
    soldier->set_position(marker != nullptr ? marker->position() : Vector2{});
    _player = soldier;
    add_child(std::move(node));
}

void PlayerSandbox::_physics_process(double delta) {
    Player* soldier = _player.get();
    if (soldier != nullptr && soldier->is_alive() && soldier->global_position().y > kill_y()) {
        soldier->kill(Damage::Type::FALL);
    }
    _restock(delta);
    // Following comes after the other steps and uses the position the soldier has by then.
    _follow();
}

void PlayerSandbox::_follow() {
    // The camera stays where it is when there is no soldier, for example after a failed spawn.
    if (!_camera || !_player) return;
    _camera->set_global_position(_player->global_position() + camera_offset);
}

void PlayerSandbox::_on_player_out(int slot) {
    // The sandbox never ends: the continue comes before the game could be over.
    if (GameState* state = Services::of(this).game_state()) state->use_continue(slot);
}

}  // namespace tarvik
