/*
 * Builds a level's tile set in memory and writes it to disk as the last step. build() starts from
 * make_empty(), adds the strip's tiles with their collision shapes, then the optional ground
 * atlas, and saves only when all of that succeeded. Each failure prints a result line and returns
 * 1 at once.
 */
#include "tools/levels/level_tile_set.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/render/tile_set.h"
#include "game/core/layers.h"
#include "tools/levels/ground_painter.h"

namespace tarvik {

namespace {

// Returns 1 so that a failing branch can print and leave in one statement; the success path
// ignores the value and returns 0 itself.
int report(const char* text) {
    std::printf("tileset: %s\n", text);
    std::fflush(stdout);
    return 1;
}

}  // namespace

std::shared_ptr<TileSet> LevelTileSet::make_empty() {
    auto set = std::make_shared<TileSet>();
    set->set_tile_size({TILE, TILE});
    // The order of these two calls fixes the layer indices: WORLD must come first to match
    // WORLD_PHYSICS_LAYER (0), and ONE_WAY second to match ONE_WAY_PHYSICS_LAYER (1).
    set->add_physics_layer(Layers::WORLD, 0);
    set->add_physics_layer(Layers::ONE_WAY, 0);
    return set;
}

bool LevelTileSet::add_strip_source(TileSet& set, const Texture& strip, const TileLegend& legend) {
    const TileCoords tile = set.tile_size();
    const int columns = legend.strip_columns();
    if (columns <= 0) {
        Log::error("LevelTileSet: the legend names no tile, so the strip has none");
        return false;
    }
    // Five columns of 16 x 16 tiles need a strip of at least 80 x 16 px. A larger image is
    // accepted, and the part beyond the legend's columns gets no tiles.
    if (strip.width() < columns * tile.x || strip.height() < tile.y) {
        Log::error("LevelTileSet: the tile strip %s is %dx%d px, too small for %d tiles of %dx%d",
                   strip.path().c_str(), strip.width(), strip.height(), columns, tile.x, tile.y);
        return false;
    }
    if (set.has_source(STRIP_SOURCE)) {
        Log::error("LevelTileSet: the tile set already has a source %d", STRIP_SOURCE);
        return false;
    }
    const float hx = static_cast<float>(tile.x) * 0.5f;
    const float hy = static_cast<float>(tile.y) * 0.5f;
    // Collision points are relative to the tile's centre with y downward. For a 16-px tile the top
    // edge is -8 and the ledge -8 + 4 = -4, so a one-way tile collides only in its upper 4 px.
    const float ledge = -hy + static_cast<float>(ONE_WAY_DEPTH);
    const std::vector<Vector2> square{{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    const std::vector<Vector2> top{{-hx, -hy}, {hx, -hy}, {hx, ledge}, {-hx, ledge}};
    auto source = std::make_unique<TileAtlasSource>(strip.path(), tile);
    for (int x = 0; x < columns; ++x) {
        TileData* data = source->create_tile({x, 0});
        if (legend.is_one_way_column(x)) {
            data->add_collision_polygon(ONE_WAY_PHYSICS_LAYER, top, true);
        } else {
            data->add_collision_polygon(WORLD_PHYSICS_LAYER, square);
        }
    }
    // The source joins the set only once its tiles are complete, after every check above, so a
    // false return leaves the set as it was.
    set.add_source(std::move(source), STRIP_SOURCE);
    return true;
}

int LevelTileSet::build(const std::string& strip_path, const TileLegend& legend,
                        const std::string& ground_path, const std::string& tileset_path) {
    std::shared_ptr<TileSet> set = make_empty();
    const std::shared_ptr<Texture> strip = Texture::load(strip_path);
    if (!strip) {
        Log::error("LevelTileSet: cannot load the tile strip %s", strip_path.c_str());
        return report("File not found");
    }
    if (!add_strip_source(*set, *strip, legend)) return report("Invalid data");
    if (!ground_path.empty()) {
        const std::shared_ptr<Texture> ground = Texture::load(ground_path);
        if (!ground) {
            Log::error("LevelTileSet: cannot load the ground atlas %s", ground_path.c_str());
            return report("File not found");
        }
        if (!GroundPainter::add_ground_source(*set, *ground)) return report("Invalid data");
    }
    const FileStatus saved = set->save(tileset_path);
    if (!saved.ok()) {
        Log::error("LevelTileSet: cannot write %s (%s)", tileset_path.c_str(), saved.error.c_str());
        return report(("Can't write (" + saved.error + ")").c_str());
    }
    report("OK");
    return 0;
}

}  // namespace tarvik
