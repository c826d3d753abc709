// TileSet: the shared description of a family of tiles: the cell size, the atlas sources by id,
// the physics layers whose collision layer and mask the tiles' polygons take, and the terrain
// sets that terrain painting tools match tiles by. Layers hold it by shared_ptr; it is a data
// record ({"type": "TileSet", ...}) that loaders cache by path like any resource, and tools
// write it with save() (tile_set_record.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/platform/file_system.h"
#include "engine/render/tile_atlas_source.h"
#include "engine/render/tile_coords.h"
#include "engine/resource/resource.h"
#include "engine/signal/signal.h"

namespace tarvik {

/// How a terrain set matches neighbours; only the sides are used by our tools.
enum class TerrainMode { MATCH_CORNERS_AND_SIDES = 0, MATCH_CORNERS = 1, MATCH_SIDES = 2 };

struct TileTerrain {
    std::string name;
    /// Shown by terrain painting tools.
    Color color;
};

struct TileTerrainSet {
    TerrainMode mode = TerrainMode::MATCH_SIDES;
    std::vector<TileTerrain> terrains;
};

struct TilePhysicsLayer {
    uint32_t collision_layer = 1;
    uint32_t collision_mask = 0;
};

class TileSet : public Resource {
    TARVIK_CLASS(TileSet, Resource)

public:
    TileSet();
    ~TileSet() override;
    static void bind(ClassBuilder<TileSet>& b);

    /// Cell size in px (16 x 16 unless set).
    TileCoords tile_size() const { return _tile_size; }
    void set_tile_size(TileCoords size);

    /// Appends a physics layer and returns its index (-1 past TileData::MAX_PHYSICS_LAYERS).
    int add_physics_layer(uint32_t collision_layer = 1, uint32_t collision_mask = 0);
    int physics_layer_count() const { return static_cast<int>(_physics_layers.size()); }
    /// The layer's settings; a default layer for an index out of range.
    TilePhysicsLayer physics_layer(int index) const;
    void set_physics_layer_collision_layer(int index, uint32_t bits);
    void set_physics_layer_collision_mask(int index, uint32_t bits);

    /// Adds a source under `id`, or under the lowest free id when `id` is negative. Returns
    /// the id, or -1 (with an error line) when the id is taken or the source is null.
    int add_source(std::unique_ptr<TileAtlasSource> source, int id = -1);
    /// The source, or null.
    TileAtlasSource* source(int id) const;
    bool has_source(int id) const { return _sources.count(id) != 0; }
    void remove_source(int id);
    /// Source ids in increasing order.
    std::vector<int> source_ids() const;
    /// The tile at `atlas` in source `source_id`, or null.
    const TileData* tile_data(int source_id, TileCoords atlas) const;

    /// Appends a terrain set and returns its index.
    int add_terrain_set(TerrainMode mode);
    /// Appends a terrain to a set and returns its index (-1 with an error line for no such set).
    int add_terrain(int terrain_set, std::string name, Color color);
    const std::vector<TileTerrainSet>& terrain_sets() const { return _terrain_sets; }

    /// Tells the layers using this set to rebuild; call after editing sources or tiles.
    void emit_changed() { changed.emit(); }
    Signal<> changed;

    /// Writes the set as a data record at `<data folder>/<path>.json` and forgets any cached
    /// copy of that path; the result's error says what failed.
    FileStatus save(std::string_view path) const;

    /// The record fields, as plain values (tile_set_record.cpp). A malformed value logs one
    /// error line and leaves the set as it was.
    Array tile_size_value() const;
    void set_tile_size_value(Array value);
    Array physics_layers_value() const;
    void set_physics_layers_value(Array value);
    Array terrain_sets_value() const;
    void set_terrain_sets_value(Array value);
    Array sources_value() const;
    void set_sources_value(Array value);

private:
    TileCoords _tile_size{16, 16};
    std::vector<TilePhysicsLayer> _physics_layers;
    std::vector<TileTerrainSet> _terrain_sets;
    std::map<int, std::unique_ptr<TileAtlasSource>> _sources;
};

}  // namespace tarvik
