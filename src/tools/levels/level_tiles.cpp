#include "tools/levels/level_tiles.h"

#include <map>

#include "engine/core/log.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/render/tile_text_map.h"

namespace tarvik {

std::string LevelTileRecipe::legend_chars() const {
    std::string out;
    for (const auto& [c, column] : legend) out += c;
    return out;
}

std::string LevelTileRecipe::one_way_chars() const {
    std::string out;
    for (const auto& [c, column] : legend) {
        for (const int one_way : one_way_columns) {
            if (column == one_way) out += c;
        }
    }
    return out;
}

std::string LevelTileRecipe::solid_chars() const {
    std::string out;
    const std::string one_way = one_way_chars();
    for (const auto& [c, column] : legend) {
        if (one_way.find(c) == std::string::npos) out += c;
    }
    return out;
}

bool LevelTiles::build_tile_set(const LevelTileRecipe&, const std::string&, const std::string&,
                                const std::string&) {
    Log::print("tileset: the tile tools are not built in");
    return false;
}

std::shared_ptr<TileSet> LevelTiles::load_tile_set(const std::string&) {
    return std::make_shared<TileSet>();
}

std::unique_ptr<TileLayer> LevelTiles::make_layer(const std::string& name,
                                                  std::shared_ptr<TileSet> tile_set, int z) {
    auto layer = std::make_unique<TileLayer>();
    layer->set_name(name);
    layer->set_tile_set(std::move(tile_set));
    layer->set_collision_enabled(false);
    layer->set_z_index(z);
    return layer;
}

void LevelTiles::paint(TileLayer& tiles, TileLayer&, TileLayer&,
                       const std::vector<std::string>& rows, const LevelTileRecipe& recipe) {
    std::map<char, TileCoords> legend;
    for (const auto& [c, column] : recipe.legend) legend[c] = TileCoords{column, 0};
    TileTextMap::paint(tiles, rows, legend, 0, TileCoords{0, -18});
}

FileStatus LevelTiles::write_tile_data(const std::string&, const std::string&, const Bytes&) {
    return {"the tile tools are not built in"};
}

}  // namespace tarvik
