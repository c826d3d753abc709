// TextMapGround: lays out a hand-made test ground from a text map: the "Tiles" layer gets a
// tile set of solid ground ('#') and one-way ledges ('='), one cell per 16-px character, and
// colour rectangles under it draw the cells, with a grass strip on ground open above.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"

namespace tarvik {

struct TextMapGround {
    static constexpr int TILE_SIZE = 16;
    static constexpr char GROUND_CELL = '#';
    static constexpr char LEDGE_CELL = '=';

    Color ground_color{0.36f, 0.27f, 0.18f, 1.0f};
    Color ground_top_color{0.33f, 0.55f, 0.22f, 1.0f};
    Color ledge_color{0.55f, 0.42f, 0.26f, 1.0f};
    /// Height of the grass strip and of a drawn ledge.
    float top_strip_height = 3.0f;
    float ledge_thickness = 5.0f;

    /// Paints `rows` into `tiles` (from its origin) and adds the drawing under it.
    void build(TileLayer& tiles, const std::vector<std::string>& rows) const;
};

}  // namespace tarvik
