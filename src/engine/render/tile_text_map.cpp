/*
 * Empties a layer and redraws it from text, looking up each character in the legend; rows may
 * differ in length.
 */
#include "engine/render/tile_text_map.h"

#include "engine/render/tile_layer.h"

namespace tarvik {

void TileTextMap::paint(TileLayer& layer, const std::vector<std::string>& rows,
                        const Legend& legend, int source_id, TileCoords origin) {
    layer.clear();
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            auto it = legend.find(row[c]);
            if (it == legend.end()) continue;
            // Columns add to x and rows to y: with origin (2, 5), rows[1][3] lands on cell (5, 6).
            layer.set_cell(origin.x + static_cast<int>(c), origin.y + static_cast<int>(r),
                           source_id, it->second);
        }
    }
}

}  // namespace tarvik
