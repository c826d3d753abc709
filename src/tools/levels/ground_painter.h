// GroundPainter: the ground autotiler. It replaces the plain ground (or masonry) cells of a
// text map with tiles of a ground atlas chosen by depth below the surface and by which sides
// face open space, and strews grass tips and small details on two overlay layers. Its draws
// follow one fixed order from one seeded generator, so a map and a seed always give the same
// tiles: a later refresh of a level's tiles repaints exactly what its first build painted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_fwd.h"
#include "engine/render/tile_coords.h"
#include "tools/levels/ground_layout.h"

namespace tarvik {

class GroundPainter : public GroundLayout {
public:
    /// The tile set's source id of the ground atlas (the tile strip is source 0).
    static constexpr int GROUND_SOURCE = 1;
    /// The rows of a block whose tiles collide and carry terrain data.
    static constexpr std::array<int, 5> SOLID_ROWS{ROW_TOP, ROW_SUB, ROW_FILL, ROW_EDGE, ROW_DEEP};
    /// The terrains of the blocks, in block order; an atlas has at most this many blocks.
    static constexpr std::array<const char*, 2> TERRAIN_NAMES{"ground", "masonry"};
    static constexpr int MAX_BLOCKS = static_cast<int>(TERRAIN_NAMES.size());
    static constexpr float DEFAULT_TIPS_CHANCE = 0.8f;
    static constexpr float DEFAULT_DETAIL_CHANCE = 0.35f;
    /// Returned by paint() when it refuses to paint.
    static constexpr int REFUSED = -1;

    /// Paints every cell of `grid` (rows top first, placed at `origin` on the layers) whose
    /// character is one of `ground_chars` with the atlas tile of terrain `terrain`, and puts
    /// tips and details on `tips` and `details`. `solid_chars` decide which neighbours close a
    /// side (and, for terrains other than 0, which cells above count towards the depth).
    /// Returns the number of cells painted, or REFUSED (with an error line, painting nothing)
    /// when the tiles layer's set has no ground atlas block for that terrain.
    static int paint(TileLayer& tiles, TileLayer& tips, TileLayer& details,
                     const std::vector<std::string>& grid, TileCoords origin,
                     std::string_view ground_chars, std::string_view solid_chars, uint64_t seed,
                     float tips_chance = DEFAULT_TIPS_CHANCE,
                     float detail_chance = DEFAULT_DETAIL_CHANCE, int terrain = 0);

    /// Adds the ground atlas `texture` as source GROUND_SOURCE of `set`, cut into the set's
    /// tile size, with one terrain per block of terrain set 0 (match sides), and collision and
    /// terrain data on the solid rows. False (with an error line, the set unchanged) when the
    /// texture is not VARIANTS tiles wide and one or two whole blocks tall, or the source id is
    /// taken.
    static bool add_ground_source(TileSet& set, const Texture& texture);

    /// A new overlay layer named `name` over `set`, drawn at `z`, that never collides.
    static std::unique_ptr<TileLayer> make_layer(const std::string& name,
                                                 std::shared_ptr<TileSet> set, int z);
};

}  // namespace tarvik
