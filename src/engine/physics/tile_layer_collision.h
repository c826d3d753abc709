// TileLayerCollision: turns a tile layer's cells into collision shapes in the layer's own
// frame. Tiles whose polygon is a full-width strip are merged into runs along each row, and
// runs of full solid squares into rectangles over consecutive rows, so a level is a few hundred
// boxes instead of thousands and bodies meet no seams along flat ground. One-way strips are
// merged along rows only and never with solid tiles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/convex_shape.h"
#include "engine/render/render_fwd.h"

namespace tarvik {

struct TileShape {
    ConvexShape shape;
    /// Collision layer bits of the tile set's physics layer.
    uint32_t layer = 0;
    bool one_way = false;
};

class TileLayerCollision {
public:
    /// Shapes of every cell on every physics layer with a collision layer; none when the layer
    /// has no tile set or its collision is off.
    static std::vector<TileShape> build(const TileLayer& layer);
};

}  // namespace tarvik
