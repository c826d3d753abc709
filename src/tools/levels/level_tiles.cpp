/*
 * Turns a level's text map into cells on three tile layers that share one tile set. The layers
 * either become nodes of a scene being built or are painted off to the side and spliced into a
 * scene already saved. Both routes load the saved tile set first, so the tile-set step has to run
 * before them. Both then go through the same paint call, so equal rows and an equal recipe are
 * treated alike on either route.
 */
#include "tools/levels/level_tiles.h"

#include "engine/core/log.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/resource/resource_loader.h"
#include "tools/levels/ascii_tilemap.h"
#include "tools/levels/ground_painter.h"
#include "tools/levels/level_scene_kit.h"
#include "tools/levels/level_tile_set.h"
#include "tools/levels/text_map.h"
#include "tools/levels/tile_legend.h"

namespace tarvik {

namespace {

// The three tile layers in the order the scene holds them and the tiles step rewrites them.
constexpr const char* TIPS_LAYER = "GroundTips";
// add_layers names the nodes with these strings and rewrite_layers passes the same strings as node
// paths, so a rename must be matched in scenes already saved.
constexpr const char* MAIN_LAYER = "Tiles";
constexpr const char* DETAILS_LAYER = "GroundDetails";
constexpr int DETAILS_Z = 3;

}  // namespace

bool LevelTiles::build_tile_set(const LevelTileRecipe& recipe, const std::string& strip_png,
                                const std::string& ground_png, const std::string& tileset_path) {
    // The builder reports success as 0, which becomes true here. The legend is dereferenced
    // unchecked, so the recipe must have one set.
    return LevelTileSet::build(strip_png, *recipe.legend, ground_png, tileset_path) == 0;
}

std::shared_ptr<TileSet> LevelTiles::load_tile_set(const std::string& path) {
    std::shared_ptr<TileSet> set = ResourceLoader::load_as<TileSet>(path);
    if (!set) Log::print("tiles: cannot load the tile set %s (run the tileset step)", path.c_str());
    return set;
}

std::unique_ptr<TileLayer> LevelTiles::make_layer(const std::string& name,
                                                  std::shared_ptr<TileSet> tile_set, int z) {
    return GroundPainter::make_layer(name, std::move(tile_set), z);
}

void LevelTiles::paint(TileLayer& tiles, TileLayer& tips, TileLayer& details,
                       const std::vector<std::string>& rows, const LevelTileRecipe& recipe) {
    // The strip painter and every ground pass get this same origin, which keeps their cells lined
    // up.
    const TileCoords origin{0, TextMap::TOP_ROW};
    AsciiTilemap::paint(tiles, rows, *recipe.legend, 0, origin);
    const std::string solid = recipe.legend->solid_chars();
    for (const GroundPass& pass : recipe.passes) {
        // The cast fixes how a negative seed behaves: it wraps, so -1 becomes the largest 64-bit
        // value and still names one repeatable sequence.
        GroundPainter::paint(tiles, tips, details, rows, origin, pass.ground_chars, solid,
                             static_cast<uint64_t>(pass.seed), pass.tips_chance, pass.detail_chance,
                             pass.terrain);
    }
}

FileStatus LevelTiles::write_tile_data(const std::string& scene_path, const std::string& node_path,
                                       const Bytes& data) {
    const TileDataWrite written = AsciiTilemap::write_tile_data(scene_path, node_path, data);
    // An empty FileStatus means success; a failure carries the write's text as its error.
    if (written.ok()) return {};
    return {written.text()};
}

void LevelTiles::add_layers(LevelSceneKit& kit, Node& level, const std::string& tileset_path,
                            const std::vector<std::string>& rows, const LevelTileRecipe& recipe) {
    std::shared_ptr<TileSet> tile_set = load_tile_set(tileset_path);
    if (!tile_set) kit.fail("scene: cannot load the tile set " + tileset_path);
    auto* tips = level.add_child(make_layer(TIPS_LAYER, tile_set, 0));
    // The overlay layers come from make_layer and not from kit.add, so their owner is set by hand.
    tips->set_owner(&kit.root());
    auto* tiles = kit.add<TileLayer>(level, MAIN_LAYER);
    tiles->set_tile_set(tile_set);
    auto* details = level.add_child(make_layer(DETAILS_LAYER, tile_set, DETAILS_Z));
    details->set_owner(&kit.root());
    paint(*tiles, *tips, *details, rows, recipe);
}

bool LevelTiles::rewrite_layers(const std::string& tileset_path, const std::string& scene_path,
                                const std::vector<std::string>& rows,
                                const LevelTileRecipe& recipe) {
    std::shared_ptr<TileSet> tile_set = load_tile_set(tileset_path);
    if (!tile_set) return false;
    // These layers never join a scene. Only their tile data leaves the function, and the unique
    // pointers free them on return.
    auto tiles = std::make_unique<TileLayer>();
    tiles->set_tile_set(tile_set);
    auto tips = make_layer(TIPS_LAYER, tile_set, 0);
    auto details = make_layer(DETAILS_LAYER, tile_set, DETAILS_Z);
    paint(*tiles, *tips, *details, rows, recipe);
    bool ok = true;
    const std::pair<const char*, TileLayer*> layers[] = {
        {MAIN_LAYER, tiles.get()}, {TIPS_LAYER, tips.get()}, {DETAILS_LAYER, details.get()}};
    for (const auto& [name, layer] : layers) {
        const FileStatus written = write_tile_data(scene_path, name, layer->tile_data());
        Log::print("%s: %s", name, written.ok() ? "OK" : written.error.c_str());
        // The write has already happened by this point, so one failed layer does not stop the
        // next. A false result can therefore leave the scene with some layers new and others old.
        ok = ok && written.ok();
    }
    return ok;
}

}  // namespace tarvik
