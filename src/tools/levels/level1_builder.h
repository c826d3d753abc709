// Level1Builder: the content tool of level 1, a jungle swamp 480 columns wide: its tile set and
// its level scene. A standalone twin of Level23Builder with its own constants and tables; it
// takes only the interface scenes and the parallax builder from it, and places through
// LevelSceneKit and LevelTiles as it does. One step per run:
// "tileset", then "scene", then "tiles".
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene_fwd.h"
#include "tools/levels/level_tables.h"
#include "tools/levels/level_tiles.h"
#include "tools/levels/support_check.h"
#include "tools/levels/text_map.h"
#include "tools/tools_fwd.h"

namespace tarvik {

class Level1Builder {
public:
    static constexpr int TILE = TextMap::TILE;
    static constexpr int WIDTH = 480;
    static constexpr int TOP_ROW = TextMap::TOP_ROW;
    static constexpr int BOTTOM_ROW = TextMap::BOTTOM_ROW;
    static constexpr float GROUND_Y = 224.0f;
    static constexpr const char* GROUND_CHARS = "G#";
    static constexpr int GROUND_SEED = 1;
    static constexpr const char* PNG_PATH = "levels/level1/jungle_tiles.png";
    static constexpr const char* GROUND_PNG_PATH = "levels/level1/jungle_ground.png";
    static constexpr const char* TILESET_PATH = "levels/level1/jungle_tileset";
    static constexpr const char* SCENE_PATH = "levels/level1/level1";
    static constexpr const char* LEVEL_DATA = "resources/levels/level1";
    static constexpr const char* SWAMP_CREATURE = "scenes/bosses/swamp_creature/swamp_creature";
    static constexpr const char* LEVEL1_BOSS = "scenes/bosses/level1_boss/level1_boss";
    static constexpr const char* HUT_WALL =
        "assets/tilesets/war_tileset_quillane/decor_hut_wall.png";
    static constexpr const char* HUT_STILT =
        "assets/tilesets/jungle_tile_scene_velloc/decor_stilt.png";
    static constexpr const char* HUT_THATCH =
        "assets/tilesets/jungle_tile_scene_velloc/decor_thatch.png";
    static constexpr const char* VINE_STEM =
        "assets/tilesets/jungle_tile_scene_velloc/decor_vine.png";
    static constexpr const char* VINE_TIP =
        "assets/tilesets/jungle_tile_scene_velloc/decor_vine_tip.png";
    static constexpr int STRIP_SEED = 42;
    /// Vines hanging from the canopy above the map, and the least room, in px, that each leaves
    /// between its tip and the solid ground or block below it.
    static constexpr int VINE_COUNT = 40;
    static constexpr float VINE_CLEARANCE = 48.0f;

    static const std::vector<std::string>& prewarm_paths();
    /// Water spans (first column, last column): the six pits.
    static const std::vector<std::pair<int, int>>& waters();

    Level1Builder();

    /// Runs one step by its name; another name prints the usage line. False when the step
    /// failed; support problems alone never fail it.
    bool run(const std::string& step);
    bool build_tileset();
    bool build_scene();
    bool build_tiles();

    /// The level scene as the scene step builds it, unsaved.
    std::unique_ptr<Node> assemble();
    void draw_map();

    const TextMap& map() const { return _map; }
    int support_problems() const { return _support.problems(); }
    bool assembly_failed() const { return _assembly_failed; }
    bool assembly_incomplete() const { return _assembly_incomplete; }
    LevelTileRecipe tile_recipe() const;

    // The tables.
    static std::vector<SpawnZoneRow> spawn_zones();
    static std::vector<GoZoneRow> go_zones();
    static std::vector<CheckpointRow> checkpoints();
    static std::vector<HostageRow> hostages();
    static std::vector<PropRow> props();
    static std::vector<PickupRow> pickups();
    static std::vector<VehicleRow> vehicles();
    static std::vector<Color> sky_colors();
    static std::vector<BandRow> background_layers();

private:
    // Map drawing: columns clamped to the map, rows that leave it refused.
    void _put(int x0, int x1, int r0, int r1, char c);
    void _ground(int x0, int x1, int top);
    void _pit(int x0, int x1);
    void _build_terrain();
    void _build_decor(LevelSceneKit& kit, Node& decor);
    void _hang_vines(LevelSceneKit& kit, Node& decor);
    void _place_water(LevelSceneKit& kit, Node& water);
    void _place_entities(LevelSceneKit& kit, Node& entities);
    void _place_triggers(LevelSceneKit& kit, Node& triggers, Node& entities);

    TextMap _map{1};
    SupportCheck _support;
    bool _drawing_failed = false;
    bool _assembly_failed = false;
    bool _assembly_incomplete = false;
};

}  // namespace tarvik
