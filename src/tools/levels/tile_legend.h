// TileLegend: which tile-strip cell each text-map character stands for, in the legend's order,
// and which strip columns are one-way (a body stands on them from above and passes through
// them from below). Every character without an entry, "." among them, is an empty cell. The
// legends of the levels and of the placeholder test level live here, so builders, painters and
// tests read the same tables.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/render/tile_coords.h"

namespace tarvik {

struct LegendEntry {
    char character = '.';
    TileCoords cell;
};

class TileLegend {
public:
    TileLegend(std::initializer_list<LegendEntry> entries, std::vector<int> one_way_columns);

    const std::vector<LegendEntry>& entries() const { return _entries; }
    const std::vector<int>& one_way_columns() const { return _one_way_columns; }
    /// The entry for `c`, or null.
    const LegendEntry* find(char c) const;
    bool has(char c) const { return find(c) != nullptr; }
    /// Whether `c` has an entry whose strip column is one-way.
    bool is_one_way(char c) const;
    bool is_one_way_column(int column) const;
    /// The characters whose column is not one-way, in the legend's order.
    std::string solid_chars() const;
    /// The strip's width in tiles: one past the highest column named.
    int strip_columns() const;
    /// The legend as the engine's text-map painter takes it.
    std::map<char, TileCoords> to_map() const;

private:
    std::vector<LegendEntry> _entries;
    std::vector<int> _one_way_columns;
};

/// The legends and character classes of the levels.
struct LevelLegends {
    /// Level 1: "G" ground, "#" body, "=" plank, "S", "W" and "R" blocks, "L" ledge.
    static const TileLegend& level1();
    /// Levels 2 and 3: as level 1 but "B" masonry, "-" floor and "C" block.
    static const TileLegend& levels23();
    /// The characters the ground pass paints, in both builders.
    static constexpr const char* GROUND_CHARS = "G#";
    /// The character the masonry pass of levels 2 and 3 paints.
    static constexpr const char* MASONRY_CHARS = "B";
};

}  // namespace tarvik
