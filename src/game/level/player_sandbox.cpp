#include "game/level/player_sandbox.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/color_rect.h"
#include "engine/render/tile_atlas_source.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/render/tile_text_map.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/pickups/weapon_pickup.h"
#include "game/player/player.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

constexpr TileCoords GROUND_TILE{0, 0};
constexpr TileCoords LEDGE_TILE{1, 0};
constexpr int SOURCE_ID = 0;
// The tile set's physics layers: 0 is WORLD, 1 is ONE_WAY, as in every level.
constexpr int WORLD_PHYSICS_LAYER = 0;
constexpr int ONE_WAY_PHYSICS_LAYER = 1;
constexpr int CHECKPOINT_ID = 0;

std::shared_ptr<TileSet> make_tile_set() {
    auto set = std::make_shared<TileSet>();
    const auto size = PlayerSandbox::TILE_SIZE;
    set->set_tile_size({size, size});
    set->add_physics_layer(Layers::WORLD, 0);
    set->add_physics_layer(Layers::ONE_WAY, 0);
    // No atlas image: the ground is drawn by colour rectangles laid over the cells.
    auto source = std::make_unique<TileAtlasSource>("", TileCoords{size, size});
    const float h = static_cast<float>(size) * 0.5f;
    const std::vector<Vector2> square{{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    source->create_tile(GROUND_TILE)->add_collision_polygon(WORLD_PHYSICS_LAYER, square);
    source->create_tile(LEDGE_TILE)->add_collision_polygon(ONE_WAY_PHYSICS_LAYER, square, true);
    set->add_source(std::move(source), SOURCE_ID);
    return set;
}

bool cell_is(const std::vector<std::string>& rows, int x, int y, char kind) {
    if (y < 0 || static_cast<size_t>(y) >= rows.size()) return false;
    const std::string& row = rows[static_cast<size_t>(y)];
    return x >= 0 && static_cast<size_t>(x) < row.size() && row[static_cast<size_t>(x)] == kind;
}

void add_rect(Node& parent, const std::string& name, Rect2 rect, Color color) {
    auto* art = parent.add_new_child<ColorRect>();
    art->set_name(name);
    art->set_position(rect.position);
    art->size = rect.size;
    art->color = color;
}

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
    tiles->set_tile_set(make_tile_set());
    TileTextMap::paint(*tiles, map_rows, {{GROUND_CELL, GROUND_TILE}, {LEDGE_CELL, LEDGE_TILE}},
                       SOURCE_ID);

    // One rectangle per horizontal run of cells, and a grass strip over ground open above.
    const auto cell = static_cast<float>(TILE_SIZE);
    for (int y = 0; y < static_cast<int>(map_rows.size()); ++y) {
        const int width = static_cast<int>(map_rows[static_cast<size_t>(y)].size());
        for (int x = 0; x < width;) {
            const char kind = map_rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            int end = x + 1;
            while (end < width && cell_is(map_rows, end, y, kind)) ++end;
            const float left = static_cast<float>(x) * cell;
            const float run = static_cast<float>(end - x) * cell;
            const float top = static_cast<float>(y) * cell;
            const std::string at = std::to_string(x) + "_" + std::to_string(y);
            if (kind == GROUND_CELL) {
                add_rect(*tiles, "Ground" + at, Rect2(left, top, run, cell), ground_color);
            } else if (kind == LEDGE_CELL) {
                add_rect(*tiles, "Ledge" + at, Rect2(left, top, run, ledge_thickness), ledge_color);
            }
            x = end;
        }
        for (int x = 0; x < width; ++x) {
            if (!cell_is(map_rows, x, y, GROUND_CELL) || cell_is(map_rows, x, y - 1, GROUND_CELL)) {
                continue;
            }
            int end = x + 1;
            while (end < width && cell_is(map_rows, end, y, GROUND_CELL) &&
                   !cell_is(map_rows, end, y - 1, GROUND_CELL)) {
                ++end;
            }
            add_rect(*tiles, "Top" + std::to_string(x) + "_" + std::to_string(y),
                     Rect2(static_cast<float>(x) * cell, static_cast<float>(y) * cell,
                           static_cast<float>(end - x) * cell, top_strip_height),
                     ground_top_color);
            x = end - 1;
        }
    }
}

void PlayerSandbox::_ready() {
    _camera = get_node_as<Camera>("Camera");
    if (_camera) _camera->make_current();
    if (auto* frame = get_node_as<CameraFrame>("CameraFrame")) frame->follow_camera(_camera.get());

    Vector2 spawn = global_position();
    if (auto* marker = get_node_as<Transformable>("PlayerSpawn")) spawn = marker->global_position();
    if (GameState* state = Services::of(this).game_state()) {
        state->new_game();
        state->set_checkpoint(CHECKPOINT_ID, spawn);
    }
    if (Events* events = Services::of(this).events()) {
        events->player_out.connect([this](int slot) { _on_player_out(slot); }, this);
    }
    _remember_pickups();
    _spawn_player();
    _follow();
}

void PlayerSandbox::_remember_pickups() {
    Node* shelf = get_node("Entities/Pickups");
    if (shelf == nullptr) return;
    for (const auto& child : shelf->children()) {
        const auto* placed = dynamic_cast<const Transformable*>(child.get());
        if (placed == nullptr || placed->scene_file_path().empty()) continue;
        Stock stock;
        stock.pickup = child.get();
        stock.scene_path = placed->scene_file_path();
        stock.name = placed->name();
        stock.position = placed->position();
        if (const auto* weapon_pickup = dynamic_cast<const WeaponPickup*>(placed)) {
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
            stock.countdown = restock_delay;
            continue;
        }
        stock.countdown -= delta;
        if (stock.countdown > 0.0) continue;
        auto scene = ResourceLoader::load_as<SceneAsset>(stock.scene_path);
        std::unique_ptr<Node> node = scene ? scene->create() : nullptr;
        auto* placed = dynamic_cast<Transformable*>(node.get());
        if (placed == nullptr) continue;
        placed->set_name(stock.name);
        placed->set_position(stock.position);
        if (auto* weapon_pickup = dynamic_cast<WeaponPickup*>(placed)) {
            weapon_pickup->set_weapon(stock.weapon);
        }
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
    _follow();
}

void PlayerSandbox::_follow() {
    if (!_camera || !_player) return;
    _camera->set_global_position(_player->global_position() + camera_offset);
}

void PlayerSandbox::_on_player_out(int slot) {
    // The sandbox never ends: the continue comes before the game could be over.
    if (GameState* state = Services::of(this).game_state()) state->use_continue(slot);
}

}  // namespace tarvik
