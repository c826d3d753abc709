// AsciiTilemap: paints a tile layer from a text map through a legend, and splices one layer's
// tile data into a level scene that was saved before, so a tool can refresh a level's tiles
// without rebuilding (and losing hand edits to) the rest of the scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/render/render_fwd.h"
#include "engine/render/tile_coords.h"
#include "tools/levels/tile_legend.h"

namespace tarvik {

/// What write_tile_data did; text() is the line a tool prints after its label.
struct TileDataWrite {
    enum class Result {
        OK,
        /// The scene file is missing or empty.
        FILE_NOT_FOUND,
        /// No node entry with that name and parent (or the file is not a scene).
        DOES_NOT_EXIST,
        /// The new file could not be written or moved into place; `detail` says why.
        CANT_WRITE,
    };
    Result result = Result::OK;
    std::string detail;

    bool ok() const { return result == Result::OK; }
    std::string text() const;
};

class AsciiTilemap {
public:
    /// "G" ground (0, 0), "#" body (1, 0), "=" one-way plank (2, 0), "S" stone (3, 0).
    static const TileLegend& placeholder_legend();

    /// Clears the layer, then sets cell origin + (character index, row index) to (source_id,
    /// legend cell) for every character that the legend holds; other characters stay empty.
    static void paint(TileLayer& layer, const std::vector<std::string>& rows,
                      const TileLegend& legend = placeholder_legend(), int source_id = 0,
                      TileCoords origin = {});

    /// Replaces the tile data of the layer at `node_path` ("Tiles", "Level/Tiles") in the saved
    /// scene at resource path `scene_path`. The new text goes to a temporary file that then
    /// replaces the scene, so an interrupted or failed write leaves the old scene whole; the
    /// scene is not written at all unless the node is found.
    static TileDataWrite write_tile_data(std::string_view scene_path, std::string_view node_path,
                                         const Bytes& data);
};

}  // namespace tarvik
