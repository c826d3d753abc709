/*
 * Ties map characters to cells of a tile strip and derives the solid or one-way distinction from
 * the cell's column alone. Lookups scan the entries in order, and the two shared legends at the
 * end supply the data.
 */
#include "tools/levels/tile_legend.h"

#include <algorithm>
#include <utility>

namespace tarvik {

TileLegend::TileLegend(std::initializer_list<LegendEntry> entries, std::vector<int> one_way_columns)
    : _entries(entries), _one_way_columns(std::move(one_way_columns)) {}

const LegendEntry* TileLegend::find(char c) const {
    for (const LegendEntry& e : _entries) {
        if (e.character == c) return &e;
    }
    return nullptr;
}

bool TileLegend::is_one_way_column(int column) const {
    return std::find(_one_way_columns.begin(), _one_way_columns.end(), column) !=
           _one_way_columns.end();
}

bool TileLegend::is_one_way(char c) const {
    const LegendEntry* e = find(c);
    // A character without an entry is not one-way, so callers that need to tell it from a solid
    // tile must also ask whether the legend has it.
    return e && is_one_way_column(e->cell.x);
}

std::string TileLegend::solid_chars() const {
    std::string out;
    for (const LegendEntry& e : _entries) {
        if (!is_one_way_column(e.cell.x)) out += e.character;
    }
    return out;
}

int TileLegend::strip_columns() const {
    int columns = 0;
    // Columns count from 0, so a highest column of 6 gives 7; an empty legend gives 0.
    for (const LegendEntry& e : _entries) columns = std::max(columns, e.cell.x + 1);
    return columns;
}

std::map<char, TileCoords> TileLegend::to_map() const {
    std::map<char, TileCoords> out;
    // emplace keeps the first entry of a repeated character, matching what find returns.
    for (const LegendEntry& e : _entries) out.emplace(e.character, e.cell);
    return out;
}

const TileLegend& LevelLegends::level1() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Columns 2 and 4 make '=' and 'L' one-way, leaving "G#SWR" as the solid characters.
    static const TileLegend legend({{'G', {0, 0}},
                                    {'#', {1, 0}},
                                    {'=', {2, 0}},
                                    {'S', {3, 0}},
                                    {'L', {4, 0}},
                                    {'W', {5, 0}},
                                    {'R', {6, 0}}},
                                   {2, 4});
    return legend;
}

const TileLegend& LevelLegends::levels23() {
    static const TileLegend legend({{'G', {0, 0}},
                                    {'#', {1, 0}},
                                    {'=', {2, 0}},
                                    {'B', {3, 0}},
                                    {'-', {4, 0}},
                                    {'C', {5, 0}},
                                    {'R', {6, 0}}},
                                   {2, 4});
    return legend;
}

}  // namespace tarvik
