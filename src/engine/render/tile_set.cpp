/*
 * Holds the set's layers, terrain sets and sources in memory and hands them out by index or id. A
 * change is stored first and announced by emit_changed() last, so a listener that reads the set
 * back sees the new state. A rejected call returns before both steps. Physics layers and terrain
 * sets are numbered by position, while sources sit in a map whose ids may have gaps.
 */
#include "engine/render/tile_set.h"

#include "engine/core/log.h"
#include "engine/render/tile_data.h"

namespace tarvik {

TileSet::TileSet() = default;
TileSet::~TileSet() = default;

void TileSet::set_tile_size(TileCoords size) {
    if (size.x <= 0 || size.y <= 0) {
        Log::error("TileSet: tile size %dx%d must be positive", size.x, size.y);
        return;
    }
    _tile_size = size;
    emit_changed();
}

int TileSet::add_physics_layer(uint32_t collision_layer, uint32_t collision_mask) {
    if (physics_layer_count() >= TileData::MAX_PHYSICS_LAYERS) {
        Log::error("TileSet: at most %d physics layers", TileData::MAX_PHYSICS_LAYERS);
        return -1;
    }
    _physics_layers.push_back({collision_layer, collision_mask});
    emit_changed();
    return physics_layer_count() - 1;
}

TilePhysicsLayer TileSet::physics_layer(int index) const {
    // No error is logged here, unlike in the setters: a bad index quietly yields collision layer 1
    // and mask 0.
    if (index < 0 || index >= physics_layer_count()) return {};
    return _physics_layers[index];
}

void TileSet::set_physics_layer_collision_layer(int index, uint32_t bits) {
    if (index < 0 || index >= physics_layer_count()) {
        Log::error("TileSet: no physics layer %d", index);
        return;
    }
    _physics_layers[index].collision_layer = bits;
    emit_changed();
}

void TileSet::set_physics_layer_collision_mask(int index, uint32_t bits) {
    if (index < 0 || index >= physics_layer_count()) {
        Log::error("TileSet: no physics layer %d", index);
        return;
    }
    _physics_layers[index].collision_mask = bits;
    emit_changed();
}

int TileSet::add_source(std::unique_ptr<TileAtlasSource> source, int id) {
    if (!source) {
        Log::error("TileSet: cannot add a null source");
        return -1;
    }
    if (id < 0) {
        // Counts up from 0 to the first gap: with ids 0, 1 and 3 in use, the new source gets 2.
        id = 0;
        while (_sources.count(id) != 0) ++id;
    } else if (_sources.count(id) != 0) {
        Log::error("TileSet: source id %d is already used", id);
        return -1;
    }
    _sources[id] = std::move(source);
    emit_changed();
    return id;
}

// The set keeps ownership; the pointer dangles once the source is removed or the sources are
// replaced.
TileAtlasSource* TileSet::source(int id) const {
    auto it = _sources.find(id);
    return it == _sources.end() ? nullptr : it->second.get();
}

void TileSet::remove_source(int id) {
    // Removing an unknown id changes nothing, so no rebuild is triggered.
    if (_sources.erase(id) != 0) emit_changed();
}

std::vector<int> TileSet::source_ids() const {
    std::vector<int> out;
    out.reserve(_sources.size());
    // The map iterates by key, which gives the increasing order.
    for (const auto& [id, s] : _sources) out.push_back(id);
    return out;
}

int TileSet::add_terrain_set(TerrainMode mode) {
    _terrain_sets.push_back({mode, {}});
    emit_changed();
    return static_cast<int>(_terrain_sets.size()) - 1;
}

int TileSet::add_terrain(int terrain_set, std::string name, Color color) {
    if (terrain_set < 0 || terrain_set >= static_cast<int>(_terrain_sets.size())) {
        Log::error("TileSet: no terrain set %d", terrain_set);
        return -1;
    }
    // A reference, not a copy, so the push below reaches the stored set.
    auto& terrains = _terrain_sets[static_cast<size_t>(terrain_set)].terrains;
    terrains.push_back({std::move(name), color});
    emit_changed();
    return static_cast<int>(terrains.size()) - 1;
}

const TileData* TileSet::tile_data(int source_id, TileCoords atlas) const {
    const TileAtlasSource* s = source(source_id);
    return s ? s->tile(atlas) : nullptr;
}

}  // namespace tarvik
