/*
 * Tests the pass that turns rows of map characters into ground tiles, grass tips and details,
 * along with the atlas source and layers it needs. A tile set built from a blank atlas is shared
 * by three layers; a test paints a small grid into them and reads the cells back. Blank images are
 * enough because the checks concern cells and tile data, not pixels. Closed ground gets a random
 * variant, so those tests check ranges or compare whole passes, while edges and end tips have
 * fixed columns.
 */
#include "tools/levels/ground_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/string_hash.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "tools/levels/level_tile_set.h"

namespace tarvik {
namespace {

using GP = GroundPainter;

// Each block is one terrain of 8 by 7 tiles of 16 pixels, so two blocks make a 128x224 atlas whose
// second terrain starts at row 7. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value.
std::shared_ptr<TileSet> ground_set(int blocks) {
    auto set = LevelTileSet::make_empty();
    const Texture atlas(Image(128, 112 * blocks));
    EXPECT_TRUE(GP::add_ground_source(*set, atlas));
    return set;
}

// The three target layers of a pass on one shared tile set. The default of two blocks makes both
// terrain 0 and terrain 1 paintable.
struct Layers3 {
    explicit Layers3(int blocks = 2) : set(ground_set(blocks)) {
        tiles.set_tile_set(set);
        tips.set_tile_set(set);
        details.set_tile_set(set);
    }
    // The grid's origin is fixed at (0, 0), so grid positions are cell positions and overlays
    // above the first row land at y -1. The result is the number of ground cells painted, or
    // REFUSED.
    int paint(const std::vector<std::string>& grid, std::string_view ground = "G#",
              std::string_view solid = "G#S", uint64_t seed = 1, float tips_chance = 0.8f,
              float detail_chance = 0.35f, int terrain = 0) {
        return GP::paint(tiles, tips, details, grid, {0, 0}, ground, solid, seed, tips_chance,
                         detail_chance, terrain);
    }
    std::shared_ptr<TileSet> set;
    TileLayer tiles, tips, details;
};

// A neighbourhood in a small map, and the atlas cell its ground cell gets. A column of -1
// stands for any of the VARIANTS, which are drawn at random.
struct TileCase {
    const char* what;
    std::vector<std::string> grid;
    int x, y;
    // The row is counted over the whole atlas, so rows of the second terrain have 7 added.
    int column, row;
    std::string_view ground = "G#";
    int terrain = 0;
};

TEST(GroundPainter, ChoosesTilesByDepthAndOpenSides) {
    // Open sides are decided first: in "GG..GG" column 1 is open to the right and gets an edge
    // tile, and column 0 is open to the left because outside the map counts as open. With both
    // sides closed, depth picks the row: 0 top, 1 sub, 2 and 3 fill, 4 and beyond deep. A block
    // beside a cell closes that side, a plank does not. Below an S or a plank the ground is still
    // a surface, but masonry below a G is body.
    const TileCase cases[] = {
        {"lone surface", {".G.", ".#.", ".#."}, 1, 0, GP::EDGE_TOP_LR, GP::ROW_EDGE},
        {"lone body", {".G.", ".#.", ".#."}, 1, 1, GP::EDGE_FILL_LR, GP::ROW_EDGE},
        {"lone deep body", {".G.", ".#.", ".#."}, 1, 2, GP::EDGE_FILL_LR, GP::ROW_EDGE},
        {"left bank top", {"GG..GG", "##..##", "##..##"}, 1, 0, GP::EDGE_TOP_R, GP::ROW_EDGE},
        {"left bank sub", {"GG..GG", "##..##", "##..##"}, 1, 1, GP::EDGE_SUB_R, GP::ROW_EDGE},
        {"left bank fill", {"GG..GG", "##..##", "##..##"}, 1, 2, GP::EDGE_FILL_R, GP::ROW_EDGE},
        {"right bank top", {"GG..GG", "##..##", "##..##"}, 4, 0, GP::EDGE_TOP_L, GP::ROW_EDGE},
        {"right bank sub", {"GG..GG", "##..##", "##..##"}, 4, 1, GP::EDGE_SUB_L, GP::ROW_EDGE},
        {"right bank fill", {"GG..GG", "##..##", "##..##"}, 4, 2, GP::EDGE_FILL_L, GP::ROW_EDGE},
        {"first column", {"GG..GG", "##..##", "##..##"}, 0, 0, GP::EDGE_TOP_L, GP::ROW_EDGE},
        {"last column", {"GG..GG", "##..##", "##..##"}, 5, 1, GP::EDGE_SUB_R, GP::ROW_EDGE},
        {"surface", {"GGG", "###", "###", "###", "###", "###"}, 1, 0, -1, GP::ROW_TOP},
        {"depth 1", {"GGG", "###", "###", "###", "###", "###"}, 1, 1, -1, GP::ROW_SUB},
        {"depth 2", {"GGG", "###", "###", "###", "###", "###"}, 1, 2, -1, GP::ROW_FILL},
        {"depth 3", {"GGG", "###", "###", "###", "###", "###"}, 1, 3, -1, GP::ROW_FILL},
        {"depth 4", {"GGG", "###", "###", "###", "###", "###"}, 1, 4, -1, GP::ROW_DEEP},
        {"depth past 4", {"GGG", "###", "###", "###", "###", "###"}, 1, 5, -1, GP::ROW_DEEP},
        {"under a block", {".S.", "GGG", "###"}, 1, 1, -1, GP::ROW_TOP},
        {"under a plank", {".=.", "GGG", "###"}, 1, 1, -1, GP::ROW_TOP},
        {"beside a block", {"SG.", "S#."}, 1, 0, GP::EDGE_TOP_R, GP::ROW_EDGE},
        {"beside a plank", {"=GG", "###"}, 1, 0, GP::EDGE_TOP_L, GP::ROW_EDGE},
        {"masonry column", {"B", "B"}, 0, 0, GP::EDGE_TOP_LR, 7 + GP::ROW_EDGE, "B", 1},
        {"masonry under ground", {"G", "B"}, 0, 1, GP::EDGE_FILL_LR, 7 + GP::ROW_EDGE, "B", 1},
        {"masonry closed", {"BBB", "BBB"}, 1, 1, -1, 7 + GP::ROW_SUB, "B", 1},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.what);
        Layers3 layers;
        // The masonry cases need B among the solid characters, or neighbouring B cells would count
        // as open sides.
        const std::string solid = c.terrain == 0 ? "G#S" : "G#B";
        ASSERT_GT(layers.paint(c.grid, c.ground, solid, 7, 0.8f, 0.35f, c.terrain), 0);
        const TileCell cell = layers.tiles.get_cell(c.x, c.y);
        EXPECT_EQ(cell.source_id, GP::GROUND_SOURCE);
        EXPECT_EQ(cell.atlas.y, c.row);
        if (c.column >= 0) {
            EXPECT_EQ(cell.atlas.x, c.column);
        } else {
            // Closed ground may get any variant, so the column is held to a range and the row
            // alone is exact.
            EXPECT_GE(cell.atlas.x, 0);
            EXPECT_LT(cell.atlas.x, GP::VARIANTS);
        }
    }
}

TEST(GroundPainter, CountsAndLeavesOtherCellsAlone) {
    Layers3 layers;
    layers.tiles.set_cell(1, 0, 0, {3, 0});  // a strip tile the pass must not touch
    // Three G and two # make five. The S is solid but not ground, so it is neither painted nor
    // counted, and the strip tile placed on it stays.
    EXPECT_EQ(layers.paint({".S.", "GGG", "#.#"}), 5);
    EXPECT_EQ(layers.tiles.get_cell(1, 0), (TileCell{0, {3, 0}}));
    EXPECT_TRUE(layers.tiles.get_cell(1, 2).empty());
}

TEST(GroundPainter, TipsSitAboveTheSurfaceWithEndTipsOnOpenSides) {
    Layers3 layers;
    // A tip chance of 1 makes every eligible surface cell get its tip and a detail chance of 0
    // keeps the details out, so the outcome does not hang on luck.
    layers.paint({"GGGGG", "#####"}, "G#", "G#S", 3, 1.0f, 0.0f);
    EXPECT_EQ(layers.tips.get_cell(0, -1).atlas, (TileCoords{6, GP::ROW_TIPS}));
    EXPECT_EQ(layers.tips.get_cell(4, -1).atlas, (TileCoords{7, GP::ROW_TIPS}));
    // Columns 6 and 7 are the left and right end tips; the inner cells draw from the remaining
    // columns 0 to 5.
    for (int x = 1; x <= 3; ++x) {
        const TileCell tip = layers.tips.get_cell(x, -1);
        EXPECT_EQ(tip.source_id, GP::GROUND_SOURCE);
        EXPECT_EQ(tip.atlas.y, GP::ROW_TIPS);
        EXPECT_LE(tip.atlas.x, 5);
    }
    // Nothing below the surface row, and nothing at all on a lone column or under a block.
    EXPECT_EQ(layers.tips.cell_count(), 5u);
    Layers3 lone;
    // Both chances are 1, so an empty cell here means that the position is ruled out: column 5 is
    // a lone column and column 2 has a block on top.
    lone.paint({"..S...", ".GGG.G", "G###.#"}, "G#", "G#S", 3, 1.0f, 1.0f);
    EXPECT_TRUE(lone.tips.get_cell(5, 0).empty());
    EXPECT_TRUE(lone.details.get_cell(5, 0).empty());
    EXPECT_TRUE(lone.tips.get_cell(2, 0).empty());
    EXPECT_TRUE(lone.details.get_cell(2, 0).empty());
}

TEST(GroundPainter, DetailsKeepTheirSpacingAcrossRows) {
    Layers3 layers;
    // The upper ground's closed cell takes the first detail at column 4; the lower row then
    // has details only from column 6 on, and banks have none.
    layers.paint({"...GGG...", "GGGGGGGGG"}, "G#", "G#S", 5, 0.0f, 1.0f);
    // Details lie at least two columns apart, and that limit carries over from row to row. After
    // column 4 in the upper row the next allowed column is 6, so columns 1 and 2 of the lower row
    // are passed over, 6 is taken and 7 is too close.
    std::vector<int> columns;
    layers.details.for_each_cell([&](TileCoords at, const TileCell& cell) {
        EXPECT_EQ(cell.atlas.y, GP::ROW_DETAIL);
        // Standing details in the cell above the surface, lying ones in the surface cell.
        const int surface_row = at.x >= 3 && at.x <= 5 ? 0 : 1;
        EXPECT_EQ(at.y, cell.atlas.x <= 5 ? surface_row - 1 : surface_row);
        columns.push_back(at.x);
    });
    // Sorted so that the check does not depend on the order in which the layer visits its cells.
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<int>{4, 6}));

    Layers3 flat;
    // On a single row of seven, columns 0 and 6 are banks; of the closed cells 1 to 5, every
    // second one gets a detail.
    flat.paint({"GGGGGGG"}, "G#", "G#S", 5, 0.0f, 1.0f);
    columns.clear();
    flat.details.for_each_cell([&](TileCoords at, const TileCell&) { columns.push_back(at.x); });
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<int>{1, 3, 5}));
}

// Reduces a layer to one number, so that the three layers of a pass can be combined into a single
// value.
uint64_t hash_of(const TileLayer& layer) {
    const Bytes data = layer.tile_data();
    return fnv1a_64_bytes(data.data(), data.size());
}

TEST(GroundPainter, SameMapAndSeedPaintTheSameTiles) {
    const std::vector<std::string> grid{"..........SS....", "GGGG..GGGGGGG.GG", "####..#######.##",
                                        "####..#######.##", "################"};
    Layers3 a, b, c;
    a.paint(grid, "G#", "G#S", 11);
    b.paint(grid, "G#", "G#S", 11);
    c.paint(grid, "G#", "G#S", 12);
    EXPECT_EQ(a.tiles.tile_data(), b.tiles.tile_data());
    EXPECT_EQ(a.tips.tile_data(), b.tips.tile_data());
    EXPECT_EQ(a.details.tile_data(), b.details.tile_data());
    // A new seed has to change the picture as a whole; a single layer may happen to come out the
    // same, so the three are compared together.
    EXPECT_NE(hash_of(a.tiles) ^ hash_of(a.tips) ^ hash_of(a.details),
              hash_of(c.tiles) ^ hash_of(c.tips) ^ hash_of(c.details));

    // Chances of 0 place nothing but still make their draws, so the main layer matches a pass
    // whose tiny chances were never met.
    Layers3 none, never;
    none.paint(grid, "G#", "G#S", 11, 0.0f, 0.0f);
    never.paint(grid, "G#", "G#S", 11, 1e-30f, 1e-30f);
    EXPECT_EQ(none.tips.cell_count() + none.details.cell_count(), 0u);
    EXPECT_EQ(none.tiles.tile_data(), never.tiles.tile_data());
    // The layers share one random sequence: with the same seed, placing tips and details uses
    // further draws and shifts the ground variants that follow. Changing a chance therefore
    // changes the ground tiles as well.
    EXPECT_NE(none.tiles.tile_data(), a.tiles.tile_data());
}

// With one block, 0 is the sole valid terrain; 1 and -1 are both refused. The check comes before
// any painting, so the layer stays empty. A layer without a tile set is refused too.
TEST(GroundPainter, RefusesATerrainTheAtlasLacks) {
    Layers3 layers(1);
    EXPECT_EQ(layers.paint({"BB"}, "B", "G#B", 1, 0.0f, 0.0f, 1), GP::REFUSED);
    EXPECT_EQ(layers.paint({"GG"}, "G#", "G#", 1, 0.0f, 0.0f, -1), GP::REFUSED);
    EXPECT_EQ(layers.tiles.cell_count(), 0u);
    TileLayer bare, tips, details;
    EXPECT_EQ(GP::paint(bare, tips, details, {"G"}, {0, 0}, "G#", "G#", 1), GP::REFUSED);
}

TEST(GroundPainter, AtlasSourceHasCollisionAndTerrainOnSolidRowsOnly) {
    struct SizeCase {
        int width, height;
        bool accepted;
        int terrains;
    };
    // The width must be exactly 128 and the height one or two blocks. 336 is a multiple of 112 but
    // would be a third terrain, so it is rejected, and a rejected atlas leaves no source in the
    // set.
    const SizeCase sizes[] = {{128, 112, true, 1},  {128, 224, true, 2},  {128, 336, false, 0},
                              {112, 112, false, 0}, {128, 100, false, 0}, {256, 112, false, 0}};
    for (const SizeCase& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        auto set = LevelTileSet::make_empty();
        EXPECT_EQ(GP::add_ground_source(*set, Texture(Image(s.width, s.height))), s.accepted);
        EXPECT_EQ(set->has_source(GP::GROUND_SOURCE), s.accepted);
        if (!s.accepted) continue;
        ASSERT_EQ(set->terrain_sets().size(), 1u);
        EXPECT_EQ(set->terrain_sets()[0].mode, TerrainMode::MATCH_SIDES);
        EXPECT_EQ(static_cast<int>(set->terrain_sets()[0].terrains.size()), s.terrains);
        // Every cell of the atlas becomes a tile, overlay rows included: 56 for one block, 112 for
        // two.
        EXPECT_EQ(set->source(GP::GROUND_SOURCE)->tile_count(),
                  static_cast<size_t>(8 * 7 * s.terrains));
    }

    auto set = ground_set(2);
    EXPECT_FALSE(GP::add_ground_source(*set, Texture(Image(128, 112))));  // source 1 is taken
    // Overlay tiles carry neither collision nor terrain. The detail is taken from the second
    // block, to show that the rule holds there too.
    const TileData* tip = set->tile_data(1, {0, GP::ROW_TIPS});
    const TileData* detail = set->tile_data(1, {7, 7 + GP::ROW_DETAIL});
    ASSERT_TRUE(tip && detail);
    EXPECT_EQ(tip->used_physics_layers() + detail->used_physics_layers(), 0);
    EXPECT_EQ(tip->terrain(), -1);

    struct TerrainCase {
        TileCoords atlas;
        // The terrain expected on that side, or -1 where the tile must face open space.
        int terrain, top, left, right, bottom;
        float probability;
    };
    // Sub, fill and deep tiles match the same neighbours, and so do EDGE_SUB_R and EDGE_FILL_R, so
    // peering cannot tell them apart; probability does, with 0.05 for sub and deep against 1 for
    // the fill tile. The last case sits in the second block and so names terrain 1 on its closed
    // sides.
    const TerrainCase terrains[] = {
        {{3, GP::ROW_TOP}, 0, -1, 0, 0, 0, 1.0f},
        {{5, GP::ROW_SUB}, 0, 0, 0, 0, 0, 0.05f},
        {{0, GP::ROW_FILL}, 0, 0, 0, 0, 0, 1.0f},
        {{2, GP::ROW_DEEP}, 0, 0, 0, 0, 0, 0.05f},
        {{GP::EDGE_TOP_L, GP::ROW_EDGE}, 0, -1, -1, 0, 0, 1.0f},
        {{GP::EDGE_TOP_LR, GP::ROW_EDGE}, 0, -1, -1, -1, 0, 1.0f},
        {{GP::EDGE_SUB_R, GP::ROW_EDGE}, 0, 0, 0, -1, 0, 0.05f},
        {{GP::EDGE_FILL_LR, 7 + GP::ROW_EDGE}, 1, 1, -1, -1, 1, 1.0f},
    };
    for (const TerrainCase& t : terrains) {
        SCOPED_TRACE(std::to_string(t.atlas.x) + "," + std::to_string(t.atlas.y));
        const TileData* tile = set->tile_data(1, t.atlas);
        ASSERT_TRUE(tile);
        ASSERT_EQ(tile->collision_polygon_count(0), 1);
        // Points are relative to the tile's centre, so -8 to 8 covers the full 16 pixel square, on
        // edge tiles too.
        EXPECT_EQ(tile->collision_polygon(0, 0)->points,
                  (std::vector<Vector2>{{-8, -8}, {8, -8}, {8, 8}, {-8, 8}}));
        EXPECT_EQ(tile->terrain_set(), 0);
        EXPECT_EQ(tile->terrain(), t.terrain);
        EXPECT_EQ(tile->peering(TileSide::TOP), t.top);
        EXPECT_EQ(tile->peering(TileSide::LEFT), t.left);
        EXPECT_EQ(tile->peering(TileSide::RIGHT), t.right);
        EXPECT_EQ(tile->peering(TileSide::BOTTOM), t.bottom);
        EXPECT_FLOAT_EQ(tile->probability(), t.probability);
    }
}

// Collision is switched off on the layer itself, so overlays do not block movement whatever tiles
// they hold. The tile set is shared with the ground, not duplicated.
TEST(GroundPainter, OverlayLayersNeverCollide) {
    auto set = ground_set(1);
    const auto layer = GP::make_layer("GroundDetails", set, 3);
    EXPECT_EQ(layer->name(), "GroundDetails");
    EXPECT_EQ(layer->tile_set(), set);
    EXPECT_FALSE(layer->collision_enabled());
    EXPECT_EQ(layer->z_index(), 3);
}

}  // namespace
}  // namespace tarvik
