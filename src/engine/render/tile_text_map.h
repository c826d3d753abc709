// TileTextMap: paints a tile layer from rows of characters, one character per cell, through a
// legend from character to atlas coordinates. Characters without an entry are empty cells.
// Level tools and tests draw terrain this way.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/render_fwd.h"
#include "engine/render/tile_coords.h"

namespace tarvik {

class TileTextMap {
public:
    using Legend = std::map<char, TileCoords>;

    /// Clears the layer, then sets cell origin + (column, row) for every character of every
    /// row that the legend names, to (source_id, legend[character]).
    static void paint(TileLayer& layer, const std::vector<std::string>& rows, const Legend& legend,
                      int source_id = 0, TileCoords origin = {});
};

}  // namespace tarvik
