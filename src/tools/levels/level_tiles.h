// LevelTiles: what the level builders need of the tile tools: the tile-set step, loading the
// tile set, the overlay layers, painting a text map onto the three tile layers (strip tiles,
// then each ground pass of the ground painter) and splicing a layer's cells into a saved scene.
// The builders reach the tile tools only through here.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/platform/file_system.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "tools/tools_fwd.h"

namespace tarvik {

/// One pass of the ground painter over the map.
struct GroundPass {
    std::string ground_chars;
    int seed = 0;
    float tips_chance = 0.8f;
    float detail_chance = 0.35f;
    int terrain = 0;
};

/// How one level's text map becomes tiles.
struct LevelTileRecipe {
    /// Character to tile-strip cell, with its one-way columns.
    const TileLegend* legend = nullptr;
    std::vector<GroundPass> passes;
};

class LevelTiles {
public:
    /// The tile-set step: strip and ground atlas into a tile set saved at `tileset_path`.
    /// Prints "tileset: " and the result; false when it failed.
    static bool build_tile_set(const LevelTileRecipe& recipe, const std::string& strip_png,
                               const std::string& ground_png, const std::string& tileset_path);
    /// The saved tile set, or null after a line saying why.
    static std::shared_ptr<TileSet> load_tile_set(const std::string& path);
    /// A layer with collision and navigation off, for grass tips and details.
    static std::unique_ptr<TileLayer> make_layer(const std::string& name,
                                                 std::shared_ptr<TileSet> tile_set, int z);
    /// Strip tiles on `tiles` from the map's rows (origin at map row -18), then every ground
    /// pass in order over the three layers.
    static void paint(TileLayer& tiles, TileLayer& tips, TileLayer& details,
                      const std::vector<std::string>& rows, const LevelTileRecipe& recipe);
    /// Replaces the cells of the layer at `node_path` inside the saved scene at `scene_path`.
    static FileStatus write_tile_data(const std::string& scene_path, const std::string& node_path,
                                      const Bytes& data);

    /// The three tile layers of a level scene ("GroundTips", "Tiles", "GroundDetails") under
    /// `level`, painted from the map's rows; a tile set that cannot be loaded fails the step.
    static void add_layers(LevelSceneKit& kit, Node& level, const std::string& tileset_path,
                           const std::vector<std::string>& rows, const LevelTileRecipe& recipe);
    /// The tiles step: the three layers painted again and spliced into the saved scene at
    /// `scene_path`, a line for each. False when any of them could not be written.
    static bool rewrite_layers(const std::string& tileset_path, const std::string& scene_path,
                               const std::vector<std::string>& rows, const LevelTileRecipe& recipe);
};

}  // namespace tarvik
