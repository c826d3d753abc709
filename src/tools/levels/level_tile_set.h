// LevelTileSet: the tile-set step of the level tools. A level's tile set is its tile strip
// (source 0, one 16-px tile per legend column, solid or one-way) and, for the levels, its
// ground atlas (source 1, GroundPainter::add_ground_source), over physics layer 0 on WORLD
// and layer 1 on ONE_WAY.
#pragma once

#include <memory>
#include <string>

#include "engine/render/render_fwd.h"
#include "tools/levels/tile_legend.h"

namespace tarvik {

class LevelTileSet {
public:
    static constexpr int TILE = 16;
    static constexpr int STRIP_SOURCE = 0;
    static constexpr int WORLD_PHYSICS_LAYER = 0;
    static constexpr int ONE_WAY_PHYSICS_LAYER = 1;
    /// A one-way tile collides on its top this many px.
    static constexpr int ONE_WAY_DEPTH = 4;

    /// A new set of 16 x 16 tiles with the two physics layers and no source.
    static std::shared_ptr<TileSet> make_empty();
    /// Adds `strip` as source 0 with tiles (0, 0) to (columns - 1, 0): the full square on
    /// physics layer 0, or for the legend's one-way columns the top strip on layer 1, marked
    /// one-way. False (with an error line, the set unchanged) for an empty legend or a strip
    /// too small to hold its columns.
    static bool add_strip_source(TileSet& set, const Texture& strip, const TileLegend& legend);

    /// The whole step: loads the strip and, unless `ground_path` is empty, the ground atlas
    /// (resource paths), builds the set, saves it at `tileset_path` and prints
    /// "tileset: <result>". Nothing is written when an image is missing or unusable. Returns
    /// the process exit code: 0 when the set was saved, else 1.
    static int build(const std::string& strip_path, const TileLegend& legend,
                     const std::string& ground_path, const std::string& tileset_path);
};

}  // namespace tarvik
