/*
 * Keeps a sparse grid of tiles in an ordered map, each tile in its own heap allocation, so a
 * pointer from create_tile() or tile() stays valid while other tiles come and go, until its own
 * tile is removed.
 */
#include "engine/render/tile_atlas_source.h"

namespace tarvik {

TileAtlasSource::TileAtlasSource(std::string texture_path, TileCoords region_size)
    : _texture_path(std::move(texture_path)), _region_size(region_size) {}

TileData* TileAtlasSource::create_tile(TileCoords atlas) {
    std::unique_ptr<TileData>& slot = _tiles[atlas];
    // Indexing the map inserts a null slot for a new key; a tile already there keeps its data.
    if (!slot) slot = std::make_unique<TileData>();
    return slot.get();
}

TileData* TileAtlasSource::tile(TileCoords atlas) {
    auto it = _tiles.find(atlas);
    return it == _tiles.end() ? nullptr : it->second.get();
}

const TileData* TileAtlasSource::tile(TileCoords atlas) const {
    auto it = _tiles.find(atlas);
    return it == _tiles.end() ? nullptr : it->second.get();
}

std::vector<TileCoords> TileAtlasSource::tile_ids() const {
    std::vector<TileCoords> out;
    out.reserve(_tiles.size());
    for (const auto& [coords, data] : _tiles) out.push_back(coords);
    return out;
}

}  // namespace tarvik
