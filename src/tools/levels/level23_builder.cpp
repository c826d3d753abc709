/*
 * Turns a recipe's hooks into a tile set and a saved level scene, one step per call of run(). The
 * scene step draws the text map first, because the tile layers, the pits' kill zones and the
 * support check all work from it, then adds backdrop, tiles, decor, entities and triggers through
 * one LevelSceneKit. The kit gathers failures as the assembly goes on, and they decide at the end
 * whether the scene is saved. The tiles step draws the map again and rewrites only the tile layers
 * of the scene already saved, so it has to follow the scene step.
 */
#include "tools/levels/level23_builder.h"

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/scene_packer.h"
#include "game/data/level_data.h"
#include "game/level/level.h"
#include "tools/levels/level_scene_kit.h"
#include "tools/levels/tile_legend.h"

namespace tarvik {

const std::vector<std::string>& Level23Builder::ui_scene_paths() {
    static const std::vector<std::string> paths = {"scenes/ui/touch_controls", "scenes/ui/hud/hud",
                                                   "scenes/fx/fx_director",
                                                   "scenes/menus/level_overlays"};
    return paths;
}

const std::vector<std::string>& Level23Builder::boss_pooled_paths() {
    static const std::vector<std::string> paths = {
        "scenes/bosses/level2_boss/boss_blast", "scenes/bosses/level2_boss/boss_target_marker",
        "scenes/props/barrel_explosion", "scenes/props/prop_debris"};
    return paths;
}

// _map is declared before _support in the class and is therefore already constructed when it is
// passed here; keep that order.
Level23Builder::Level23Builder() : _support(_map, LevelLegends::levels23()) {}
Level23Builder::~Level23Builder() = default;

std::vector<Color> Level23Builder::sky_colors() const {
    return {Color(0.5f, 0.6f, 0.7f, 1.0f), Color(0.8f, 0.75f, 0.6f, 1.0f)};
}

// All three steps use this one recipe, so the tile set and the painted layers agree. The masonry
// seed follows from the ground seed: 7 gives 7 and 107.
LevelTileRecipe Level23Builder::tile_recipe() const {
    LevelTileRecipe recipe;
    recipe.legend = &LevelLegends::levels23();
    recipe.passes.push_back({GROUND_CHARS, ground_seed(), 0.25f, 0.4f, 0});
    recipe.passes.push_back({MASONRY_CHARS, ground_seed() + 100, 0.0f, 0.0f, 1});
    return recipe;
}

// --- Steps --------------------------------------------------------------------------------

bool Level23Builder::run(const std::string& step) {
    if (step == "tileset") return build_tileset();
    if (step == "scene") return build_scene();
    if (step == "tiles") return build_tiles();
    Log::print("%s", USAGE);
    return false;
}

bool Level23Builder::build_tileset() {
    return LevelTiles::build_tile_set(tile_recipe(), tile_png_path(), ground_png_path(),
                                      tileset_path());
}

// Starts from a clean state, so a second drawing neither repeats the pits nor inherits an earlier
// failure.
void Level23Builder::draw_map() {
    _map = TextMap(width());
    _pits.clear();
    _drawing_failed = false;
    build_terrain();
}

bool Level23Builder::build_scene() {
    std::unique_ptr<Node> root = assemble();
    // This text is what gets printed when the assembly failed and the save is skipped.
    FileStatus saved{"not saved: the scene lacks what it needs"};
    if (!_assembly_failed) saved = ScenePacker::save(root.get(), scene_path());
    Log::print("%s: %s — support problems: %d", scene_path().c_str(),
               saved.ok() ? "OK" : saved.error.c_str(), _support.problems());
    // The root is freed whatever the save gave.
    root.reset();
    // An incomplete scene is still saved, but the step reports false. Support problems are printed
    // and do not affect the result.
    return saved.ok() && !_assembly_incomplete;
}

bool Level23Builder::build_tiles() {
    draw_map();
    const bool written =
        LevelTiles::rewrite_layers(tileset_path(), scene_path(), _map.rows(), tile_recipe());
    return written && !_drawing_failed;
}

// --- Assembly -------------------------------------------------------------------------------

std::unique_ptr<Node> Level23Builder::assemble() {
    // S1: the text map.
    draw_map();
    _support.reset();

    // S2: the root and what the level reads of it.
    auto level = std::make_unique<Level>();
    level->set_name(level_name());
    LevelSceneKit kit(*level);
    // Lent to the decor helpers for this call only; it is cleared below, before the local kit is
    // destroyed.
    _kit = &kit;
    level->level_data = ResourceLoader::load_record<LevelData>(level_data_path());
    if (!level->level_data) kit.fail("scene: cannot load the level record " + level_data_path());
    for (const std::string& path : ui_scene_paths()) {
        if (!ResourceLoader::exists(path)) kit.fail("scene: missing interface scene " + path);
    }
    level->ui_scenes = ui_scene_paths();
    // The shared boss scenes come before the recipe's own. A missing one is left out and makes the
    // scene incomplete, whereas a missing interface scene fails the assembly.
    std::vector<std::string> prewarm = boss_pooled_paths();
    for (const std::string& path : prewarm_paths()) prewarm.push_back(path);
    for (const std::string& path : prewarm) {
        if (ResourceLoader::exists(path)) {
            level->prewarm_scenes.push_back(path);
        } else {
            kit.left_out("prewarm: missing " + path);
        }
    }

    // S3: the backdrop.
    add_parallax(kit, sky_colors(), background_layers());

    // S4: the tile layers, painted from the map.
    LevelTiles::add_layers(kit, *level, tileset_path(), _map.rows(), tile_recipe());

    // S5: the decor, its rectangles batched per chunk after its polygons and sprites.
    auto* decor = kit.add<Transformable>(*level, "Decor");
    decor->set_z_index(-2);
    _chunks.clear();
    _decor_nodes = 0;
    build_decor(*decor);
    // _decor_rect only collects rectangles, so their nodes can be made only after build_decor has
    // returned.
    _flush_decor(*decor);

    // S6: a kill zone under each pit, spanning it and one tile to either side.
    auto* pits = kit.add<Transformable>(*level, "Pits");
    for (const auto& [c0, c1] : _pits) {
        const float x0 = static_cast<float>(TILE * c0);
        const float x1 = static_cast<float>(TILE * (c1 + 1));
        // Below the bottom of the map.
        const float y = static_cast<float>((BOTTOM_ROW + 1) * TILE + 24);
        // For a pit over columns 80 to 85, x0 is 1280 and x1 is 1376, so the zone is centred on x
        // 1328 at y 296. Its scale is (96 + 32) / 64 = 2, which covers x 1264 to 1392.
        Node* zone = kit.instance(*pits, "scenes/level_objects/kill_zone", format("KillZone%d", c0),
                                  {(x0 + x1) * 0.5f, y});
        if (auto* placed = dynamic_cast<Transformable*>(zone)) {
            placed->set_scale({(x1 - x0 + 32.0f) / 64.0f, 2.0f});
        }
    }

    // S7 and S8: where the players start, and the camera with the level's scroll limits.
    kit.place_start(*level, width());

    // S9 and S10.
    auto* entities = kit.add<Transformable>(*level, "Entities");
    _place_entities(*entities);
    auto* triggers = kit.add<Transformable>(*level, "Triggers");
    _place_triggers(*triggers, *entities);

    _kit = nullptr;
    // A drawing failure sets both flags: the scene is not saved and the step returns false.
    _assembly_failed = kit.failed() || _drawing_failed;
    _assembly_incomplete = kit.incomplete() || _drawing_failed;
    return level;
}

// --- Map drawing ----------------------------------------------------------------------------

void Level23Builder::_put(int x0, int x1, int r0, int r1, char c) {
    // A refused piece does not stop the drawing; the flag keeps the failure until the next
    // draw_map().
    if (!_map.put(x0, x1, r0, r1, c, TextMap::Rows::CLAMP)) _drawing_failed = true;
}

// Fills from top to the bottom row and leaves the cells above as they were, so it can raise
// earlier ground but not lower it.
void Level23Builder::_ground(int x0, int x1, int top, char top_char, char fill_char) {
    _put(x0, x1, top, top, top_char);
    _put(x0, x1, top + 1, BOTTOM_ROW, fill_char);
}

// Clears the whole height of its columns, so ledges and planks over a pit must be drawn after it.
void Level23Builder::_pit(int x0, int x1) {
    _put(x0, x1, TOP_ROW, BOTTOM_ROW, TextMap::EMPTY);
    _pits.emplace_back(x0, x1);
}

void Level23Builder::_building(int x0, int x1, int top, int floor_step, int door_rows) {
    // The floor loop ends only if row gets smaller each time; a step of zero or less would never
    // bring it up to top.
    if (floor_step < 1) {
        Log::print("scene: a building at columns %d to %d needs a floor step of 1 or more", x0, x1);
        _drawing_failed = true;
        return;
    }
    // The side walls stop above the doorways: with three door rows they end at row 10, leaving
    // rows 11 to 13 open.
    _put(x0, x0, top, GROUND_ROW - 1 - door_rows, 'B');
    _put(x1, x1, top, GROUND_ROW - 1 - door_rows, 'B');
    bool gap_left = true;
    // With top 2 and a step of 4, floors lie at rows 10 and 6, and the roof takes row 2. Each
    // floor has a gap three columns wide, first on the left, then on the right, so the way up
    // changes sides. For any floor to remain beside the gap, x1 must be at least x0 + 5.
    for (int row = GROUND_ROW - floor_step; row > top; row -= floor_step) {
        _put(x0 + 1, x1 - 1, row, row, '-');
        if (gap_left) {
            _put(x0 + 1, x0 + 3, row, row, TextMap::EMPTY);
        } else {
            _put(x1 - 3, x1 - 1, row, row, TextMap::EMPTY);
        }
        gap_left = !gap_left;
    }
    _put(x0, x1, top, top, 'B');
}

}  // namespace tarvik
