#include "engine/render/tile_draw_table.h"

#include <set>
#include <string>
#include <tuple>

#include "engine/render/texture.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {

namespace {

// The atlas image of a source, through the resource cache. A path that failed is remembered
// per data folder, so a missing image logs one error however often the table is rebuilt.
std::shared_ptr<const Texture> atlas_texture(const std::string& path) {
    if (path.empty()) return nullptr;
    if (std::shared_ptr<Resource> hit = ResourceLoader::cached(path)) {
        return std::dynamic_pointer_cast<const Texture>(hit);
    }
    // Never destroyed: it holds only text, and may be used while the program exits.
    static auto* failed = new std::set<std::string>();
    const std::string key = ResourceLoader::data_root().string() + '\n' + path;
    if (failed->count(key) != 0) return nullptr;
    std::shared_ptr<const Texture> loaded = Texture::load(path);
    if (!loaded) failed->insert(key);
    return loaded;
}

}  // namespace

void TileDrawTable::clear() {
    _tiles.clear();
    _cells.clear();
    _rows.clear();
    _textures.clear();
    _cells_may_overlap = false;
}

void TileDrawTable::rebuild(const std::map<TileCoords, TileCell, TileCoordsRowMajor>& cells,
                            const TileSet& tile_set) {
    clear();
    const TileCoords cell_size = tile_set.tile_size();
    // Distinct tiles by (source id, atlas x, atlas y); a layer uses a few dozen at most.
    std::map<std::tuple<int, int, int>, uint32_t> known;
    struct Source {
        const TileAtlasSource* source = nullptr;
        const Texture* texture = nullptr;
    };
    std::map<int, Source> sources;
    for (const auto& [at, cell] : cells) {
        auto source_it = sources.find(cell.source_id);
        if (source_it == sources.end()) {
            Source s;
            s.source = tile_set.source(cell.source_id);
            if (s.source != nullptr) {
                std::shared_ptr<const Texture> texture = atlas_texture(s.source->texture_path());
                s.texture = texture.get();
                if (texture) _textures.push_back(std::move(texture));
            }
            source_it = sources.emplace(cell.source_id, s).first;
        }
        const Source& s = source_it->second;
        if (s.texture == nullptr || !s.source->has_tile(cell.atlas)) continue;
        auto [tile_it, added] = known.try_emplace({cell.source_id, cell.atlas.x, cell.atlas.y},
                                                  static_cast<uint32_t>(_tiles.size()));
        if (added) {
            const TileCoords region = s.source->region_size();
            const Vector2 size{static_cast<float>(region.x), static_cast<float>(region.y)};
            const Vector2 origin{static_cast<float>(cell.atlas.x) * size.x,
                                 static_cast<float>(cell.atlas.y) * size.y};
            const bool opaque = s.texture->image().is_opaque(
                {cell.atlas.x * region.x, cell.atlas.y * region.y, region.x, region.y});
            _tiles.push_back({s.texture, {origin, size}, opaque});
            if (region.x > cell_size.x || region.y > cell_size.y) _cells_may_overlap = true;
        }
        if (_rows.empty() || _rows.back().y != at.y) {
            const auto first = static_cast<uint32_t>(_cells.size());
            _rows.push_back({at.y, first, first});
        }
        _cells.push_back({at.x, tile_it->second});
        _rows.back().end = static_cast<uint32_t>(_cells.size());
    }
}

}  // namespace tarvik
