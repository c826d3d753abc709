// TileAtlasSource: one image cut into equal regions, and the tiles defined on that grid. Tiles
// are addressed by atlas coordinates (column, row of regions).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/tile_coords.h"
#include "engine/render/tile_data.h"

namespace tarvik {

class TileAtlasSource {
public:
    TileAtlasSource() = default;
    TileAtlasSource(std::string texture_path, TileCoords region_size);

    /// Resource path of the atlas image (drawing loads it; collision does not need it).
    const std::string& texture_path() const { return _texture_path; }
    void set_texture_path(std::string path) { _texture_path = std::move(path); }
    /// Size of one region in px.
    TileCoords region_size() const { return _region_size; }
    void set_region_size(TileCoords size) { _region_size = size; }

    /// Creates the tile at `atlas` (or returns the one already there).
    TileData* create_tile(TileCoords atlas);
    bool has_tile(TileCoords atlas) const { return _tiles.count(atlas) != 0; }
    /// The tile, or null when none is defined there.
    TileData* tile(TileCoords atlas);
    const TileData* tile(TileCoords atlas) const;
    void remove_tile(TileCoords atlas) { _tiles.erase(atlas); }
    /// Every defined tile, row by row.
    std::vector<TileCoords> tile_ids() const;
    size_t tile_count() const { return _tiles.size(); }

private:
    std::string _texture_path;
    TileCoords _region_size{16, 16};
    std::map<TileCoords, std::unique_ptr<TileData>, TileCoordsRowMajor> _tiles;
};

}  // namespace tarvik
