// TileLayer: a grid of cells, each naming a tile of its TileSet (source id and atlas
// coordinates). Drawing and collision both read it; collision can be switched off for overlay
// layers. Cell (x, y) covers local px [x * w, (x + 1) * w) by [y * h, (y + 1) * h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/variant.h"
#include "engine/render/tile_coords.h"
#include "engine/render/tile_draw_table.h"
#include "engine/render/tile_set.h"
#include "engine/render/transformable.h"

namespace tarvik {

struct TileCell {
    /// -1 for an empty cell.
    int source_id = -1;
    TileCoords atlas;
    bool empty() const { return source_id < 0; }
    bool operator==(const TileCell&) const = default;
};

class TileLayer : public Transformable {
    TARVIK_CLASS(TileLayer, Transformable)

public:
    /// Version byte at the start of `tile_data`.
    static constexpr uint8_t TILE_DATA_VERSION = 1;

    TileLayer();
    ~TileLayer() override;
    static void bind(ClassBuilder<TileLayer>& b);

    const std::shared_ptr<TileSet>& tile_set() const { return _tile_set; }
    void set_tile_set(std::shared_ptr<TileSet> tile_set);

    /// Sets a cell; a negative source id empties it.
    void set_cell(int x, int y, int source_id, TileCoords atlas);
    void erase_cell(int x, int y) { set_cell(x, y, -1, {}); }
    /// The cell (empty when unset).
    TileCell get_cell(int x, int y) const;
    int get_cell_source_id(int x, int y) const { return get_cell(x, y).source_id; }
    TileCoords get_cell_atlas_coords(int x, int y) const { return get_cell(x, y).atlas; }
    void clear();

    size_t cell_count() const { return _cells.size(); }
    /// Every used cell, row by row.
    std::vector<TileCoords> used_cells() const;
    /// The smallest cell rectangle holding every used cell (in cells; empty when none).
    Rect2 used_rect() const;
    /// Visits used cells row by row.
    void for_each_cell(const std::function<void(TileCoords, const TileCell&)>& fn) const;

    /// Local position of a cell's centre, and the cell holding a local point.
    Vector2 map_to_local(TileCoords cell) const;
    TileCoords local_to_map(Vector2 local) const;

    /// Whether the layer's tiles collide (off for decoration layers).
    bool collision_enabled() const { return _collision_enabled; }
    void set_collision_enabled(bool enabled);

    /// The cells as bytes, little-endian: version (u8), count (u32), then per cell in row
    /// order x, y, source id, atlas x, atlas y (each i16).
    Bytes tile_data() const;
    /// Replaces every cell from bytes made by tile_data(); malformed bytes change nothing and
    /// log an error.
    void set_tile_data(const Bytes& data);

    /// After any change of cells, tile set or collision switch.
    Signal<> changed;
    /// After the layer's global transform changed.
    Signal<> transform_changed;

    /// Draws the cells in view from their sources' atlas textures (tile_layer_drawing.cpp).
    void _draw(Canvas& canvas) override;

protected:
    void _transform_changed() override;

private:
    void _emit_changed();

    std::shared_ptr<TileSet> _tile_set;
    ConnectionId _tile_set_connection = 0;
    std::map<TileCoords, TileCell, TileCoordsRowMajor> _cells;
    bool _collision_enabled = true;
    /// The cells as drawing reads them, rebuilt at the first draw after a change.
    TileDrawTable _draw_table;
    bool _draw_table_stale = true;
};

}  // namespace tarvik
