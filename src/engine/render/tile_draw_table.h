// TileDrawTable: what drawing a TileLayer needs, resolved once whenever its cells or its tile set
// change: the cells that show something, row by row and sorted by column in flat arrays, each
// naming an entry of a small table of distinct tiles (atlas texture, source region and whether
// the region is opaque, found once here). A frame then finds the cells in view by two binary
// searches per row and looks nothing up per tile.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/tile_coords.h"

namespace tarvik {

class Texture;
class TileSet;
struct TileCell;

class TileDrawTable {
public:
    struct Tile {
        const Texture* texture = nullptr;
        /// The tile's region of the atlas, in texture pixels; it is drawn centred on its cell.
        Rect2 source;
        /// No pixel of the region is transparent: it hides what lies below.
        bool opaque = false;
    };
    struct Cell {
        int x = 0;
        uint32_t tile = 0;  ///< into tiles()
    };

    /// Resolves every cell against `tile_set`; cells whose source, tile or atlas image is missing
    /// are left out (a missing image logs one error per path and data folder).
    void rebuild(const std::map<TileCoords, TileCell, TileCoordsRowMajor>& cells,
                 const TileSet& tile_set);
    void clear();

    const std::vector<Tile>& tiles() const { return _tiles; }
    /// Whether some tile's region is larger than a cell, so that neighbours may overlap and
    /// their drawing order shows.
    bool cells_may_overlap() const { return _cells_may_overlap; }
    size_t cell_count() const { return _cells.size(); }

    /// Calls `visit(TileCoords cell, const Tile& tile)` for the cells in columns [x0, x1] and
    /// rows [y0, y1], row by row, each left to right.
    template <typename Visit>
    void for_each_in(int x0, int x1, int y0, int y1, Visit&& visit) const {
        auto row = std::lower_bound(_rows.begin(), _rows.end(), y0,
                                    [](const Row& r, int y) { return r.y < y; });
        for (; row != _rows.end() && row->y <= y1; ++row) {
            const auto end = _cells.begin() + row->end;
            auto cell = std::lower_bound(_cells.begin() + row->first, end, x0,
                                         [](const Cell& c, int x) { return c.x < x; });
            for (; cell != end && cell->x <= x1; ++cell) {
                visit(TileCoords{cell->x, row->y}, _tiles[cell->tile]);
            }
        }
    }

private:
    struct Row {
        int y = 0;
        uint32_t first = 0;  ///< into _cells
        uint32_t end = 0;
    };

    std::vector<Tile> _tiles;
    std::vector<Cell> _cells;
    std::vector<Row> _rows;
    bool _cells_may_overlap = false;
    /// Keeps the atlas images alive for as long as the table points at them.
    std::vector<std::shared_ptr<const Texture>> _textures;
};

}  // namespace tarvik
