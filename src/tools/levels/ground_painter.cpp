/*
 * Turns a text map into atlas cells, and prepares the tile set those cells come from.
 * add_ground_source() has to run on the set first, because paint() refuses a set without the block
 * it needs. paint() scans the map row by row, measures how deep each cell lies and which sides are
 * open, and picks a tile from that shape; uncovered surface cells may then get a tip and a detail.
 * Tiles, tips and details share one generator, so adding, dropping or reordering a draw changes
 * everything painted after it.
 */
#include "tools/levels/ground_painter.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/render/texture.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"

namespace tarvik {

namespace {

// Counting stops here, so a cell buried under four or more others always takes its tile from
// ROW_DEEP.
constexpr int MAX_DEPTH = 4;
constexpr int TIP_INTERIOR_LAST = 5;
constexpr int TIP_LEFT_END = 6;
constexpr int TIP_RIGHT_END = 7;
constexpr int DETAIL_STANDING_LAST = 5;
// A detail keeps this many columns from the last one placed.
constexpr int DETAIL_SPACING = 2;
// Far enough to the left that even column 0 passes the spacing test: 0 - (-10) is 10.
constexpr int NO_DETAIL_YET = -10;

// Indexed by block together with TERRAIN_NAMES, so a new terrain needs an entry in both.
constexpr std::array<Color, GroundPainter::MAX_BLOCKS> TERRAIN_COLORS{
    Color{0.55f, 0.45f, 0.25f, 1.0f}, Color{0.6f, 0.55f, 0.5f, 1.0f}};

class Grid {
public:
    // Keeps a reference only; the rows must outlive the Grid. They may differ in length, since
    // at() checks each row by its own size.
    explicit Grid(const std::vector<std::string>& rows) : _rows(rows) {}

    /// '.' outside the grid, so the map's outer columns are open on their outer side.
    char at(int x, int y) const {
        if (y < 0 || y >= static_cast<int>(_rows.size())) return '.';
        const std::string& row = _rows[static_cast<size_t>(y)];
        if (x < 0 || x >= static_cast<int>(row.size())) return '.';
        return row[static_cast<size_t>(x)];
    }

private:
    const std::vector<std::string>& _rows;
};

bool holds(std::string_view chars, char c) {
    return chars.find(c) != std::string_view::npos;
}

struct CellShape {
    int depth = 0;
    bool open_left = false;
    bool open_right = false;
};

/// The atlas cell (within the block) of a ground cell; draws a column only when closed on
/// both sides.
TileCoords choose_tile(const CellShape& s, Rng& rng) {
    using L = GroundLayout;
    if (s.open_left && s.open_right) {
        return {s.depth == 0 ? L::EDGE_TOP_LR : L::EDGE_FILL_LR, L::ROW_EDGE};
    }
    if (s.open_left || s.open_right) {
        // Relies on each right-hand column following its left-hand twin: at depth 1 with the right
        // side open, EDGE_SUB_L is 2 and 2 + 1 gives EDGE_SUB_R.
        const int left =
            s.depth == 0 ? L::EDGE_TOP_L : (s.depth == 1 ? L::EDGE_SUB_L : L::EDGE_FILL_L);
        return {left + (s.open_right ? 1 : 0), L::ROW_EDGE};
    }
    const int row = s.depth == 0   ? L::ROW_TOP
                    : s.depth == 1 ? L::ROW_SUB
                    : s.depth < 4  ? L::ROW_FILL
                                   : L::ROW_DEEP;
    return {static_cast<int>(rng.randi_range(0, L::VARIANTS - 1)), row};
}

bool is_solid_row(int row) {
    return std::find(GroundPainter::SOLID_ROWS.begin(), GroundPainter::SOLID_ROWS.end(), row) !=
           GroundPainter::SOLID_ROWS.end();
}

/// The sides of an edge tile that face open space.
void open_sides(int column, bool& left, bool& right) {
    using L = GroundLayout;
    left = column == L::EDGE_TOP_L || column == L::EDGE_SUB_L || column == L::EDGE_FILL_L ||
           column == L::EDGE_TOP_LR || column == L::EDGE_FILL_LR;
    right = column == L::EDGE_TOP_R || column == L::EDGE_SUB_R || column == L::EDGE_FILL_R ||
            column == L::EDGE_TOP_LR || column == L::EDGE_FILL_LR;
}

/// Terrain data for a solid tile of block row `row`: sides facing open space join nothing.
void set_terrain(TileData& tile, int row, int column, int terrain) {
    using L = GroundLayout;
    tile.set_terrain(0, terrain);
    bool open_left = false, open_right = false, open_top = false;
    float weight = 1.0f;
    if (row == L::ROW_TOP) open_top = true;
    // These rows join the terrain on the same four sides as ROW_FILL, so peering alone cannot tell
    // them apart. The low weight leaves fill as the usual choice when tiles are picked by terrain;
    // the sub edges below are weighted the same way against the fill edges.
    if (row == L::ROW_SUB || row == L::ROW_DEEP) weight = 0.05f;
    if (row == L::ROW_EDGE) {
        open_sides(column, open_left, open_right);
        open_top = column == L::EDGE_TOP_L || column == L::EDGE_TOP_R || column == L::EDGE_TOP_LR;
        if (column == L::EDGE_SUB_L || column == L::EDGE_SUB_R) weight = 0.05f;
    }
    tile.set_peering(TileSide::TOP, open_top ? -1 : terrain);
    tile.set_peering(TileSide::LEFT, open_left ? -1 : terrain);
    tile.set_peering(TileSide::RIGHT, open_right ? -1 : terrain);
    // The bottom always joins, even on edge tiles; the layout has no tile for an underside.
    tile.set_peering(TileSide::BOTTOM, terrain);
    tile.set_probability(weight);
}

}  // namespace

int GroundPainter::paint(TileLayer& tiles, TileLayer& tips, TileLayer& details,
                         const std::vector<std::string>& grid, TileCoords origin,
                         std::string_view ground_chars, std::string_view solid_chars, uint64_t seed,
                         float tips_chance, float detail_chance, int terrain) {
    const int base = TERRAIN_ROWS * terrain;
    const TileSet* set = tiles.tile_set().get();
    // Looks up the last cell of the block, column 7 of its deep row. add_ground_source() creates
    // every cell of a block, so finding this one means the rest are there.
    if (terrain < 0 || !set || !set->tile_data(GROUND_SOURCE, {VARIANTS - 1, base + ROW_DEEP})) {
        Log::error("GroundPainter: the tile set has no ground atlas block for terrain %d", terrain);
        return REFUSED;
    }
    const Grid map(grid);
    const std::string_view stack_chars = terrain == 0 ? ground_chars : solid_chars;
    Rng rng(seed);
    int last_detail = NO_DETAIL_YET;
    int count = 0;
    for (int y = 0; y < static_cast<int>(grid.size()); ++y) {
        const int width = static_cast<int>(grid[static_cast<size_t>(y)].size());
        for (int x = 0; x < width; ++x) {
            if (!holds(ground_chars, map.at(x, y))) continue;
            ++count;
            CellShape shape;
            // Counts the unbroken run of stack characters directly above. With the surface at row
            // 3, the cell at row 5 finds rows 4 and 3, stops at row 2 and gets depth 2, a fill
            // tile.
            while (shape.depth < MAX_DEPTH && holds(stack_chars, map.at(x, y - shape.depth - 1))) {
                ++shape.depth;
            }
            // Sides are judged by solid_chars, not ground_chars, so a neighbour painted by other
            // means can still close a side.
            shape.open_left = !holds(solid_chars, map.at(x - 1, y));
            shape.open_right = !holds(solid_chars, map.at(x + 1, y));
            const TileCoords cell{origin.x + x, origin.y + y};
            const TileCoords atlas = choose_tile(shape, rng);
            // The tile's row is relative to its block; base moves it to the right terrain, so a
            // fill tile of terrain 1 comes from atlas row 7 + 2 = 9.
            tiles.set_cell(cell.x, cell.y, GROUND_SOURCE, {atlas.x, base + atlas.y});

            const char above = map.at(x, y - 1);
            // Depth 0 is not enough for an overlay: a character outside stack_chars may sit on the
            // cell and cover it. Pillars one cell wide stay bare as well. Above the map's first
            // row at() answers '.', so a surface there counts as uncovered.
            if (shape.depth > 0 || (above != '.' && above != ' ') ||
                (shape.open_left && shape.open_right)) {
                continue;
            }
            if (rng.randf() < tips_chance) {
                // Drawn even when an end column replaces it, so end tips and interior tips use up
                // the same number of draws.
                int column = static_cast<int>(rng.randi_range(0, TIP_INTERIOR_LAST));
                if (shape.open_left) {
                    column = TIP_LEFT_END;
                } else if (shape.open_right) {
                    column = TIP_RIGHT_END;
                }
                tips.set_cell(cell.x, cell.y - 1, GROUND_SOURCE, {column, base + ROW_TIPS});
            }
            // Details go only on cells closed on both sides, away from the ends of a surface.
            if (shape.open_left || shape.open_right || x - last_detail < DETAIL_SPACING) continue;
            if (rng.randf() < detail_chance) {
                last_detail = x;
                // 0 to 5 are standing details and 6 and 7 lying ones, so one draw picks both the
                // picture and the layer cell it goes in.
                const int d = static_cast<int>(rng.randi_range(0, VARIANTS - 1));
                // Standing details stand on the surface from the cell above; lying ones lie in it.
                const int at_y = d <= DETAIL_STANDING_LAST ? cell.y - 1 : cell.y;
                details.set_cell(cell.x, at_y, GROUND_SOURCE, {d, base + ROW_DETAIL});
            }
        }
    }
    return count;
}

bool GroundPainter::add_ground_source(TileSet& set, const Texture& texture) {
    const TileCoords tile = set.tile_size();
    const int rows = tile.y > 0 ? texture.height() / tile.y : 0;
    const int blocks = rows / TERRAIN_ROWS;
    // With 16 px tiles this admits 128x112, one block, and 128x224, two blocks. The checks come
    // before the first change to the set.
    if (texture.width() != VARIANTS * tile.x || texture.height() % (TERRAIN_ROWS * tile.y) != 0 ||
        blocks < 1 || blocks > MAX_BLOCKS) {
        Log::error(
            "GroundPainter: the ground atlas %s is %dx%d px; it must be %d px wide and hold one or "
            "%d whole blocks of %d rows",
            texture.path().c_str(), texture.width(), texture.height(), VARIANTS * tile.x,
            MAX_BLOCKS, TERRAIN_ROWS);
        return false;
    }
    if (set.has_source(GROUND_SOURCE)) {
        Log::error("GroundPainter: the tile set already has a source %d", GROUND_SOURCE);
        return false;
    }
    auto source = std::make_unique<TileAtlasSource>(texture.path(), tile);
    const float hx = static_cast<float>(tile.x) * 0.5f;
    const float hy = static_cast<float>(tile.y) * 0.5f;
    // Corners are measured from the tile's centre: a 16 px tile spans -8 to 8 each way.
    const std::vector<Vector2> square{{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int y = 0; y < rows; ++y) {
        const int row = y % TERRAIN_ROWS;
        for (int x = 0; x < VARIANTS; ++x) {
            TileData* data = source->create_tile({x, y});
            // Tips and details still get a tile, so paint() can place them, but no collision and
            // no terrain.
            if (!is_solid_row(row)) continue;
            data->add_collision_polygon(0, square);
            // Atlas row 9 of a two-block atlas is block row 2 of terrain 1.
            set_terrain(*data, row, x, y / TERRAIN_ROWS);
        }
    }
    // set_terrain() names terrain set 0 by number, so this has to be the first terrain set of the
    // tile set.
    const int terrain_set = set.add_terrain_set(TerrainMode::MATCH_SIDES);
    for (int t = 0; t < blocks; ++t) {
        set.add_terrain(terrain_set, TERRAIN_NAMES[static_cast<size_t>(t)],
                        TERRAIN_COLORS[static_cast<size_t>(t)]);
    }
    set.add_source(std::move(source), GROUND_SOURCE);
    return true;
}

std::unique_ptr<TileLayer> GroundPainter::make_layer(const std::string& name,
                                                     std::shared_ptr<TileSet> set, int z) {
    auto layer = std::make_unique<TileLayer>();
    layer->set_name(name);
    layer->set_tile_set(std::move(set));
    layer->set_collision_enabled(false);
    layer->set_z_index(z);
    return layer;
}

}  // namespace tarvik
