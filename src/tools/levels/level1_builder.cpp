/*
 * Builds level 1 in three separate steps, chosen by name: the tile set, the whole scene, or just
 * the tile layers of a scene already saved. The last two first redraw the text map, which is the
 * common source of the tile layers and the support checks. The scene step then fills a node tree
 * through a kit that records problems instead of stopping, so one run reports as many as it can.
 * Problems come in two grades: a failed assembly is not saved at all, while an incomplete one is
 * saved but still makes the step return false.
 */
#include "tools/levels/level1_builder.h"

#include <map>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_packer.h"
#include "game/data/level_data.h"
#include "game/level/level.h"
#include "tools/levels/level23_builder.h"
#include "tools/levels/level_scene_kit.h"
#include "tools/levels/tile_legend.h"

namespace tarvik {

namespace {

constexpr const char* VEHICLE_SPAWN = "scenes/vehicles/vehicle_spawn";
constexpr const char* CHECKPOINT = "scenes/level_objects/checkpoint";
constexpr const char* BOSS_ARENA = "scenes/level/boss_arena";
constexpr const char* SWAMP_WATER = "scenes/level/swamp_water";

// Rounds halves away from zero, where a plain cast would cut toward it: 2.5 gives 3 and -2.5 gives
// -3.
int whole(float v) {
    return static_cast<int>(v < 0.0f ? v - 0.5f : v + 0.5f);
}

}  // namespace

const std::vector<std::string>& Level1Builder::prewarm_paths() {
    static const std::vector<std::string> paths = {"scenes/bosses/swamp_creature/acid_glob",
                                                   "scenes/bosses/level1_boss/mortar_shell",
                                                   "scenes/bosses/level1_boss/shockwave",
                                                   "scenes/props/enemy_shell_blast",
                                                   "scenes/props/boss_death_blast",
                                                   "scenes/props/barrel_explosion",
                                                   "scenes/props/prop_debris"};
    return paths;
}

// First and last tile column of each pool, both included: {80, 85} is six columns wide.
const std::vector<std::pair<int, int>>& Level1Builder::waters() {
    static const std::vector<std::pair<int, int>> spans = {{80, 85},   {98, 104},  {120, 125},
                                                           {262, 266}, {360, 367}, {392, 396}};
    return spans;
}

// _support is handed the member map while it is still undrawn. draw_map later assigns a new map
// into that same object.
Level1Builder::Level1Builder() : _support(_map, LevelLegends::level1()) {}

// All three steps take their recipe from here, so the tile set and the layers that use it follow
// the same legend and the same ground pass. The recipe holds only a pointer to the legend.
LevelTileRecipe Level1Builder::tile_recipe() const {
    LevelTileRecipe recipe;
    recipe.legend = &LevelLegends::level1();
    recipe.passes.push_back({GROUND_CHARS, GROUND_SEED, 0.8f, 0.35f, 0});
    return recipe;
}

// Step names must match exactly; anything else prints the usage text and counts as failure.
bool Level1Builder::run(const std::string& step) {
    if (step == "tileset") return build_tileset();
    if (step == "scene") return build_scene();
    if (step == "tiles") return build_tiles();
    Log::print("%s", Level23Builder::USAGE);
    return false;
}

bool Level1Builder::build_tileset() {
    return LevelTiles::build_tile_set(tile_recipe(), PNG_PATH, GROUND_PNG_PATH, TILESET_PATH);
}

// Starts from an empty map each time, so a second step in the same run does not draw over the
// first. The flag has to be cleared before the terrain is drawn, because _put only ever raises it.
void Level1Builder::draw_map() {
    _map = TextMap(WIDTH);
    _drawing_failed = false;
    _build_terrain();
}

bool Level1Builder::build_scene() {
    std::unique_ptr<Node> root = assemble();
    // This message stands unless a save is attempted, so the log line below gives a reason in
    // either case.
    FileStatus saved{"not saved: the scene lacks what it needs"};
    if (!_assembly_failed) saved = ScenePacker::save(root.get(), SCENE_PATH);
    // Support problems are only counted and printed; they do not change the step's result.
    Log::print("scene: %s — support problems: %d", saved.ok() ? "OK" : saved.error.c_str(),
               _support.problems());
    root.reset();
    return saved.ok() && !_assembly_incomplete;
}

bool Level1Builder::build_tiles() {
    draw_map();
    const bool written =
        LevelTiles::rewrite_layers(TILESET_PATH, SCENE_PATH, _map.rows(), tile_recipe());
    return written && !_drawing_failed;
}

// The map comes first because the layers and every support check depend on it, and the checker is
// reset so that its count covers this assembly alone.
std::unique_ptr<Node> Level1Builder::assemble() {
    draw_map();
    _support.reset();

    auto level = std::make_unique<Level>();
    level->set_name("Level1");
    LevelSceneKit kit(*level);
    level->level_data = ResourceLoader::load_record<LevelData>(LEVEL_DATA);
    // fail marks the scene as not worth saving, while left_out, used further down, lets it be
    // saved without the missing item. Neither stops the assembly.
    if (!level->level_data)
        kit.fail(std::string("scene: cannot load the level record ") + LEVEL_DATA);
    for (const std::string& path : Level23Builder::ui_scene_paths()) {
        if (!ResourceLoader::exists(path)) kit.fail("scene: missing interface scene " + path);
    }
    level->ui_scenes = Level23Builder::ui_scene_paths();
    // Listed whether or not each exists (the level reports a missing one when it starts), but
    // a missing one still fails the step.
    for (const std::string& path : prewarm_paths()) {
        if (!ResourceLoader::exists(path)) kit.left_out("prewarm: missing " + path);
    }
    level->prewarm_scenes = prewarm_paths();

    Level23Builder::add_parallax(kit, sky_colors(), background_layers());

    LevelTiles::add_layers(kit, *level, TILESET_PATH, _map.rows(), tile_recipe());

    auto* decor = kit.add<Transformable>(*level, "Decor");
    decor->set_z_index(-2);
    _build_decor(kit, *decor);

    auto* water = kit.add<Transformable>(*level, "Water");
    _place_water(kit, *water);

    kit.place_start(*level, WIDTH);

    // Entities must be filled before the triggers, since the boss arenas look up their bosses in
    // it by node name.
    auto* entities = kit.add<Transformable>(*level, "Entities");
    _place_entities(kit, *entities);
    auto* triggers = kit.add<Transformable>(*level, "Triggers");
    _place_triggers(kit, *triggers, *entities);

    // A refused drawing raises both flags, so a map with a missing piece is never saved as a
    // scene.
    _assembly_failed = kit.failed() || _drawing_failed;
    _assembly_incomplete = kit.incomplete() || _drawing_failed;
    return level;
}

void Level1Builder::_place_water(LevelSceneKit& kit, Node& water) {
    for (const auto& [c0, c1] : waters()) {
        const auto x0 = static_cast<float>(TILE * c0);
        // The last column belongs to the pool, hence the + 1. With 16-px tiles, {80, 85} runs from
        // x 1280 to 1376, so the pool is centred on 1328 and is 96 px wide.
        const auto x1 = static_cast<float>(TILE * (c1 + 1));
        // 12 px below the ground's surface, reaching past the bottom of the map.
        Node* pool =
            kit.instance(water, SWAMP_WATER, format("Water%d", c0), {(x0 + x1) * 0.5f, 236.0f});
        if (!pool) continue;
        kit.set(*pool, "size", Vector2(x1 - x0, 40.0f));
        kit.set(*pool, "surface_color", LevelSceneKit::hex("3f7a66", 0.9f));
        kit.set(*pool, "depth_color", LevelSceneKit::hex("10302a", 0.92f));
    }
}

void Level1Builder::_place_entities(LevelSceneKit& kit, Node& entities) {
    auto* props_node = kit.add<Transformable>(entities, "Props");
    for (const PropRow& row : props()) {
        const auto found = LevelSceneKit::prop_scenes().find(row.kind);
        if (found == LevelSceneKit::prop_scenes().end()) {
            // An unknown kind costs only this prop; the remaining rows are still placed.
            kit.left_out("prop: missing " + row.kind);
            continue;
        }
        // The name joins the kind and the rounded x, so a prop at x 812.6 ends in _813. Two props
        // of one kind need positions that round differently to get different names.
        const std::string name =
            format("%s_%d", LevelSceneKit::pascal_case(row.kind).c_str(), whole(row.x));
        if (!kit.instance(*props_node, found->second, name, {row.x, row.y})) continue;
        // A row with a fourth element (the stacked crate) stands on other props, not on tiles.
        if (row.extra.empty()) _support.check(name, {row.x, row.y});
    }

    // Level 1's tables name the weapon records themselves.
    const auto record_path = [&kit](const std::string& weapon, const std::string& who) {
        // The empty name is still returned, so the remaining rows are checked too; the recorded
        // failure is what keeps the scene from being saved.
        if (weapon.empty()) kit.fail("scene: " + who + " names no weapon record");
        return weapon;
    };
    kit.place_hostages(entities, hostages(), _support, record_path);
    kit.place_pickups(entities, pickups(), _support, record_path);

    int n = 0;
    for (const VehicleRow& row : vehicles()) {
        // The counter moves on before the spawn is created, so one that fails leaves a gap and the
        // later names stay tied to their rows.
        const std::string name = format("VehicleSpawn%d", ++n);
        // The spawned tank goes to the spawn point's own parent, Entities.
        if (kit.instance(entities, VEHICLE_SPAWN, name, {row.x, row.y})) {
            _support.check(name, {row.x, row.y});
        }
    }

    // This name and BogCrawler below are the ones _place_triggers searches for, so a rename has to
    // be made in both places.
    if (Node* creature =
            kit.instance(entities, SWAMP_CREATURE, "SwampCreature", {5250.0f, GROUND_Y})) {
        kit.set_on_boss(*creature, "roam_left", 360.0);
        kit.set_on_boss(*creature, "roam_right", 60.0);
    }
    kit.instance(entities, LEVEL1_BOSS, "BogCrawler", {7560.0f, GROUND_Y});
}

void Level1Builder::_place_triggers(LevelSceneKit& kit, Node& triggers, Node& entities) {
    kit.place_spawn_zones(triggers, entities, spawn_zones(), _support);
    kit.place_go_zones(triggers, go_zones());
    for (const CheckpointRow& row : checkpoints()) {
        Node* checkpoint =
            kit.instance(triggers, CHECKPOINT, format("Checkpoint%d", row.id), {row.x, row.y});
        if (checkpoint) kit.set(*checkpoint, "checkpoint_id", row.id);
    }
    if (Node* arena = kit.instance(triggers, BOSS_ARENA, "MiniBossArena", {5070.0f, GROUND_Y})) {
        // Counted from the arena's own x: 5070 + 290 = 5360, which is 110 px beyond the creature's
        // starting point.
        kit.set(*arena, "lock_offset", 290.0);
        kit.set(*arena, "boss", Variant(entities.get_node("SwampCreature")));
        kit.set(*arena, "music_key", std::string("miniboss"));
    }
    // Its lock is the left face of the end wall, (480 - 2) x 16.
    if (Node* arena = kit.instance(triggers, BOSS_ARENA, "FinalBossArena", {7358.0f, GROUND_Y})) {
        // 7358 + 290 = 7648 = 478 x 16, exactly the wall's face. Moving the arena means changing
        // the offset by the same amount the other way.
        kit.set(*arena, "lock_offset", 290.0);
        kit.set(*arena, "boss", Variant(entities.get_node("BogCrawler")));
        // Set for this arena alone, so beating the creature in the first one does not end the
        // level.
        kit.set(*arena, "complete_level_on_defeat", true);
    }
}

// --- Map drawing ----------------------------------------------------------------------------

void Level1Builder::_put(int x0, int x1, int r0, int r1, char c) {
    // The table's rows all lie within the map; one that does not is refused, not clamped.
    if (!_map.put(x0, x1, r0, r1, c, TextMap::Rows::REFUSE)) _drawing_failed = true;
}

// One row of 'G' at `top` with '#' from the next row to the bottom: top 15 gives 'G' in row 15 and
// '#' from row 16 down.
void Level1Builder::_ground(int x0, int x1, int top) {
    _put(x0, x1, top, top, 'G');
    _put(x0, x1, top + 1, BOTTOM_ROW, '#');
}

// Empties the columns over the map's full height, including anything drawn there before, so a pit
// has to be cut after the ground it interrupts.
void Level1Builder::_pit(int x0, int x1) {
    _put(x0, x1, TOP_ROW, BOTTOM_ROW, TextMap::EMPTY);
}

}  // namespace tarvik
