// TileSet: the shared description of a family of tiles: the cell size, the atlas sources by id,
// and the physics layers whose collision layer and mask the tiles' polygons take. Layers hold
// it by shared_ptr; loaders cache it by path like any resource.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/tile_atlas_source.h"
#include "engine/render/tile_coords.h"
#include "engine/resource/resource.h"
#include "engine/signal/signal.h"

namespace tarvik {

struct TilePhysicsLayer {
    uint32_t collision_layer = 1;
    uint32_t collision_mask = 0;
};

class TileSet : public Resource {
    TARVIK_CLASS(TileSet, Resource)

public:
    TileSet();
    ~TileSet() override;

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

    /// Tells the layers using this set to rebuild; call after editing sources or tiles.
    void emit_changed() { changed.emit(); }
    Signal<> changed;

private:
    TileCoords _tile_size{16, 16};
    std::vector<TilePhysicsLayer> _physics_layers;
    std::map<int, std::unique_ptr<TileAtlasSource>> _sources;
};

}  // namespace tarvik
