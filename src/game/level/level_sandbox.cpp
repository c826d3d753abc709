/*
 * Builds the ground from the text map before the base level starts, then checks in each physics
 * step whether a living soldier has dropped below the kill line.
 */
#include "game/level/level_sandbox.h"

#include "engine/core/log.h"
#include "engine/render/tile_layer.h"
#include "game/level/text_map_ground.h"
#include "game/player/player.h"

namespace tarvik {

LevelSandbox::LevelSandbox() {
    set_physics_process(true);
}

void LevelSandbox::bind(ClassBuilder<LevelSandbox>& b) {
    b.property("map_rows", &LevelSandbox::map_rows).property("pit_depth", &LevelSandbox::pit_depth);
}

float LevelSandbox::kill_y() const {
    const float top = _tiles ? _tiles->global_position().y : global_position().y;
    // With 20 rows of 16 pixels and a pit depth of 24, the line lies 344 pixels below the layer's
    // top.
    return top + static_cast<float>(map_rows.size() * TextMapGround::TILE_SIZE) +
           static_cast<float>(pit_depth);
}

void LevelSandbox::_enter_tree() {
    // Before any child is ready, so the ground is there for everything the scene starts.
    if (!_tiles) {
        if (auto* tiles = get_node_as<TileLayer>("Tiles")) {
            _tiles = tiles;
            TextMapGround().build(*tiles, map_rows);
        } else {
            Log::error("LevelSandbox: the scene has no tile layer \"Tiles\"");
        }
    }
    Level::_enter_tree();
}

void LevelSandbox::_physics_process(double /*delta*/) {
    for (const Ref<Player>& ref : players) {
        Player* soldier = ref.get();
        // Dead soldiers are passed over, so a body still falling is not killed again each step.
        if (soldier && soldier->is_alive() && soldier->global_position().y > kill_y()) {
            soldier->kill(Damage::Type::FALL);
        }
    }
}

}  // namespace tarvik
