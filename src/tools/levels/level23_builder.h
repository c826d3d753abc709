// Level23Builder: the content tool that writes the tile sets and level scenes of levels 2 and 3.
// A recipe (BuildLevel2, BuildLevel3) overrides the hooks with its level's paths, seeds,
// backdrop, terrain, object tables and decor; the base assembles the scene in a fixed order,
// checks that every standing object stands on a tile, saves the scene, and can later refresh
// only the tiles of a saved scene. One step per run: "tileset", then "scene", then "tiles".
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "tools/levels/level_tables.h"
#include "tools/levels/level_tiles.h"
#include "tools/levels/support_check.h"
#include "tools/levels/text_map.h"
#include "tools/tools_fwd.h"

namespace tarvik {

class Polygon;
class Sprite;

class Level23Builder {
public:
    static constexpr int TILE = TextMap::TILE;
    static constexpr int TOP_ROW = TextMap::TOP_ROW;
    static constexpr int BOTTOM_ROW = TextMap::BOTTOM_ROW;
    static constexpr int GROUND_ROW = 14;
    static constexpr float GROUND_Y = 224.0f;
    static constexpr const char* GROUND_CHARS = "G#";
    static constexpr const char* MASONRY_CHARS = "B";
    static constexpr float BG_FILL_BOTTOM = 900.0f;
    static constexpr float DECOR_CHUNK_PX = 512.0f;
    /// Bands repeat to cover a view this wide.
    static constexpr float BAND_VIEW_WIDTH = 480.0f;
    static constexpr const char* DECOR_GRAIN =
        "assets/tilesets/war_tileset_quillane/decor_grain.png";
    static constexpr const char* USAGE = "usage: -- tileset | scene | tiles";

    /// The in-level interface scenes, in the order the level makes them.
    static const std::vector<std::string>& ui_scene_paths();
    /// Pooled scenes every level 2-3 boss fight uses, prewarmed first.
    static const std::vector<std::string>& boss_pooled_paths();

    virtual ~Level23Builder();

    // --- Hooks ----------------------------------------------------------------------------
    virtual std::string level_name() const { return "Level"; }
    virtual int width() const { return 480; }
    virtual std::string tile_png_path() const { return {}; }
    virtual std::string tileset_path() const { return {}; }
    virtual std::string ground_png_path() const { return {}; }
    virtual int ground_seed() const { return 0; }
    virtual std::string scene_path() const { return {}; }
    virtual std::string level_data_path() const { return {}; }
    virtual std::vector<std::string> prewarm_paths() const { return {}; }
    /// Sky gradient: the first colour at the top, the last at the bottom.
    virtual std::vector<Color> sky_colors() const;
    virtual std::vector<BandRow> background_layers() const { return {}; }
    virtual void build_terrain() {}
    virtual void build_decor(Node& /*decor*/) {}
    virtual std::vector<SpawnZoneRow> spawn_zones() const { return {}; }
    virtual std::vector<GoZoneRow> go_zones() const { return {}; }
    virtual std::vector<CheckpointRow> checkpoints() const { return {}; }
    virtual std::vector<HostageRow> hostages() const { return {}; }
    virtual std::vector<PropRow> props() const { return {}; }
    virtual std::vector<PickupRow> pickups() const { return {}; }
    virtual std::vector<VehicleRow> vehicles() const { return {}; }
    virtual std::optional<BossRow> boss() const { return std::nullopt; }

    // --- Steps ----------------------------------------------------------------------------
    /// Runs one step by its name; another name prints the usage line. False when the step
    /// failed (a file that cannot be loaded or written, a usage error); support problems
    /// alone never fail it.
    bool run(const std::string& step);
    bool build_tileset();
    bool build_scene();
    bool build_tiles();

    /// The level scene as the scene step builds it, unsaved (null when it cannot be made).
    std::unique_ptr<Node> assemble();
    /// Draws the text map alone, as the first thing of the scene and tiles steps.
    void draw_map();

    const TextMap& map() const { return _map; }
    /// Every pit drawn, (first column, last column) as given to _pit.
    const std::vector<std::pair<int, int>>& pits() const { return _pits; }
    int support_problems() const { return _support.problems(); }
    /// Whether the last assembly missed a required file or setting (nothing is saved then).
    bool assembly_failed() const { return _assembly_failed; }
    /// Whether the last assembly left out something the tables name.
    bool assembly_incomplete() const { return _assembly_incomplete; }
    LevelTileRecipe tile_recipe() const;

    // --- Backdrop, shared with the level-1 builder ------------------------------------------
    /// `Background` with its gradient `Sky`, then one parallax band per row under `root`.
    static void add_parallax(LevelSceneKit& kit, const std::vector<Color>& sky,
                             const std::vector<BandRow>& layers);
    /// The mean colour of the bottom row's opaque pixels, or transparent when fewer than 90%
    /// of that row are opaque.
    static Color bottom_color(const Image& image);
    /// Copies of a band `texture_width` wide that cover the view while it scrolls.
    static int band_repeat_count(int texture_width);
    /// Chunk of a decor rectangle by its left edge.
    static int decor_chunk_of(float x);

protected:
    Level23Builder();

    // Map drawing (columns clamped to the map; rows clamped to -18..16).
    void _put(int x0, int x1, int r0, int r1, char c);
    void _ground(int x0, int x1, int top, char top_char = 'G', char fill_char = '#');
    void _pit(int x0, int x1);
    void _building(int x0, int x1, int top, int floor_step = 4, int door_rows = 3);

    // Decor, for build_decor.
    void _decor_rect(Rect2 rect, Color color);
    Polygon* _poly(Node& parent, std::vector<Vector2> points, Color color);
    Sprite* _decor_sprite(Node& parent, const std::string& texture_path, Vector2 feet);

private:
    struct DecorChunk {
        std::vector<float> rects;
        std::vector<Color> colors;
    };

    void _flush_decor(Node& decor);
    void _place_entities(Node& entities);
    void _place_triggers(Node& triggers, Node& entities);

    TextMap _map{1};
    std::vector<std::pair<int, int>> _pits;
    SupportCheck _support;
    std::map<int, DecorChunk> _chunks;
    LevelSceneKit* _kit = nullptr;
    int _decor_nodes = 0;
    bool _drawing_failed = false;
    bool _assembly_failed = false;
    bool _assembly_incomplete = false;
};

}  // namespace tarvik
