/*
 * Turns rows of text into collision tiles and coloured rectangles. build() first gives the layer a
 * tile set made in code, lets TileTextMap paint the cells, then walks the rows itself to add the
 * drawing as children of the layer. Collision goes cell by cell, while the drawing merges
 * neighbouring cells into runs to keep the node count low. Both read the same characters, so a new
 * kind of cell needs a tile, a paint entry and a drawing branch.
 */
#include "game/level/text_map_ground.h"

#include <memory>
#include <utility>

#include "engine/render/color_rect.h"
#include "engine/render/tile_atlas_source.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/render/tile_text_map.h"
#include "game/core/layers.h"

namespace tarvik {

namespace {

constexpr TileCoords GROUND_TILE{0, 0};
constexpr TileCoords LEDGE_TILE{1, 0};
// Used both when the source is added to the set and when cells are painted; the two must agree for
// the cells to find their tiles.
constexpr int SOURCE_ID = 0;
// The tile set's physics layers: 0 is WORLD, 1 is ONE_WAY, as in every level.
constexpr int WORLD_PHYSICS_LAYER = 0;
constexpr int ONE_WAY_PHYSICS_LAYER = 1;

std::shared_ptr<TileSet> make_tile_set() {
    auto set = std::make_shared<TileSet>();
    const auto size = TextMapGround::TILE_SIZE;
    set->set_tile_size({size, size});
    set->add_physics_layer(Layers::WORLD, 0);
    set->add_physics_layer(Layers::ONE_WAY, 0);
    // No atlas image: the ground is drawn by colour rectangles laid over the cells.
    auto source = std::make_unique<TileAtlasSource>("", TileCoords{size, size});
    const float h = static_cast<float>(size) * 0.5f;
    // Corners relative to the middle of the cell: with 16 px tiles they lie at -8 and 8, so the
    // shape fills the cell.
    const std::vector<Vector2> square{{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    source->create_tile(GROUND_TILE)->add_collision_polygon(WORLD_PHYSICS_LAYER, square);
    source->create_tile(LEDGE_TILE)->add_collision_polygon(ONE_WAY_PHYSICS_LAYER, square, true);
    // The source is moved into the set here, so its tiles have to be created before this line.
    set->add_source(std::move(source), SOURCE_ID);
    return set;
}

bool cell_is(const std::vector<std::string>& rows, int x, int y, char kind) {
    // Anything outside the text counts as no match. Rows may thus differ in length, and the cell
    // above row 0 reads as open, which gives ground in the top row its grass strip.
    if (y < 0 || static_cast<size_t>(y) >= rows.size()) return false;
    const std::string& row = rows[static_cast<size_t>(y)];
    return x >= 0 && static_cast<size_t>(x) < row.size() && row[static_cast<size_t>(x)] == kind;
}

void add_rect(Node& parent, const std::string& name, Rect2 rect, Color color) {
    auto* art = parent.add_new_child<ColorRect>();
    art->set_name(name);
    art->set_position(rect.position);
    art->size = rect.size;
    art->color = color;
}

}  // namespace

void TextMapGround::build(TileLayer& tiles, const std::vector<std::string>& rows) const {
    tiles.set_tile_set(make_tile_set());
    TileTextMap::paint(tiles, rows, {{GROUND_CELL, GROUND_TILE}, {LEDGE_CELL, LEDGE_TILE}},
                       SOURCE_ID);

    // One rectangle per horizontal run of cells, and a grass strip over ground open above.
    const auto cell = static_cast<float>(TILE_SIZE);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        const int width = static_cast<int>(rows[static_cast<size_t>(y)].size());
        for (int x = 0; x < width;) {
            const char kind = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            // Finds the first cell past the run. In "##==#" the runs start at 0, 2 and 4, giving a
            // ground rectangle 32 px wide, a ledge 32 px wide and a ground rectangle 16 px wide.
            // Other characters form runs too, but draw nothing.
            int end = x + 1;
            while (end < width && cell_is(rows, end, y, kind)) ++end;
            const float left = static_cast<float>(x) * cell;
            const float run = static_cast<float>(end - x) * cell;
            const float top = static_cast<float>(y) * cell;
            const std::string at = std::to_string(x) + "_" + std::to_string(y);
            if (kind == GROUND_CELL) {
                add_rect(tiles, "Ground" + at, Rect2(left, top, run, cell), ground_color);
            } else if (kind == LEDGE_CELL) {
                // The drawing is ledge_thickness high, while the collision shape of the cell keeps
                // its full height.
                add_rect(tiles, "Ledge" + at, Rect2(left, top, run, ledge_thickness), ledge_color);
            }
            x = end;
        }
        // A second pass, because a strip breaks where ground lies above and so can be shorter than
        // its ground run. With " #" over "####", the lower row gets strips at x 0 (16 px) and x 2
        // (32 px).
        for (int x = 0; x < width; ++x) {
            if (!cell_is(rows, x, y, GROUND_CELL) || cell_is(rows, x, y - 1, GROUND_CELL)) {
                continue;
            }
            int end = x + 1;
            while (end < width && cell_is(rows, end, y, GROUND_CELL) &&
                   !cell_is(rows, end, y - 1, GROUND_CELL)) {
                ++end;
            }
            add_rect(tiles, "Top" + std::to_string(x) + "_" + std::to_string(y),
                     Rect2(static_cast<float>(x) * cell, static_cast<float>(y) * cell,
                           static_cast<float>(end - x) * cell, top_strip_height),
                     ground_top_color);
            // The loop's own ++x then lands on end, the first cell not covered by this strip.
            x = end - 1;
        }
    }
}

}  // namespace tarvik
