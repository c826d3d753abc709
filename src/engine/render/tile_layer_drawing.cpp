// TileLayer's drawing: the cells in view, each as its tile's region of the source's atlas
// texture, centred on the cell. Kept apart from the cell data and collision in tile_layer.cpp.
//
// Regions no larger than their cells never overlap, so the order of the tiles does not show:
// the opaque ones go first, in one command drawn without blending, and the rest after them.
#include <algorithm>
#include <cmath>

#include "engine/render/tile_layer.h"
#include "engine/render/viewport.h"

namespace tarvik {

namespace {

// Cells beyond this from the origin are never looked for (keeps float-to-int conversion sane).
constexpr float MAX_CELL_INDEX = 1.0e9f;

int cell_index(float local, int cell_size) {
    const float index = std::floor(local / static_cast<float>(cell_size));
    return static_cast<int>(std::clamp(index, -MAX_CELL_INDEX, MAX_CELL_INDEX));
}

}  // namespace

void TileLayer::_draw(Canvas& canvas) {
    if (!_tile_set || _cells.empty()) return;
    const TileCoords cell = _tile_set->tile_size();
    if (cell.x <= 0 || cell.y <= 0) return;
    if (_draw_table_stale) {
        _draw_table.rebuild(_cells, *_tile_set);
        _draw_table_stale = false;
    }

    // The view's corners in local pixels bound the cells worth drawing; one cell of margin
    // covers regions larger than their cells.
    const Vector2 view =
        is_inside_tree() ? graph()->extension<Viewport>().view_size() : Viewport::DEFAULT_VIEW_SIZE;
    const Transform2D to_local = canvas.transform().affine_inverse();
    const Vector2 corners[4] = {to_local.xform({0, 0}), to_local.xform({view.x, 0}),
                                to_local.xform({0, view.y}), to_local.xform(view)};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    const int x0 = cell_index(lo.x, cell.x) - 1, x1 = cell_index(hi.x, cell.x) + 1;
    const int y0 = cell_index(lo.y, cell.y) - 1, y1 = cell_index(hi.y, cell.y) + 1;

    const Vector2 cell_size{static_cast<float>(cell.x), static_cast<float>(cell.y)};
    const auto draw = [&](TileCoords at, const TileDrawTable::Tile& tile) {
        const Vector2 centre =
            (Vector2{static_cast<float>(at.x), static_cast<float>(at.y)} + Vector2{0.5f, 0.5f}) *
            cell_size;
        const Rect2 dest{centre - tile.source.size * 0.5f, tile.source.size};
        if (tile.opaque) {
            canvas.draw_opaque_texture_region(*tile.texture, dest, tile.source);
        } else {
            canvas.draw_texture_rect_region(*tile.texture, dest, tile.source);
        }
    };
    if (_draw_table.cells_may_overlap()) {
        _draw_table.for_each_in(x0, x1, y0, y1, draw);
        return;
    }
    _draw_table.for_each_in(x0, x1, y0, y1, [&](TileCoords at, const TileDrawTable::Tile& tile) {
        if (tile.opaque) draw(at, tile);
    });
    _draw_table.for_each_in(x0, x1, y0, y1, [&](TileCoords at, const TileDrawTable::Tile& tile) {
        if (!tile.opaque) draw(at, tile);
    });
}

}  // namespace tarvik
