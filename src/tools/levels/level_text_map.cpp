/*
 * Stores the terrain as one string per map row, with row - TOP_ROW as the index, so row -18 is
 * string 0 and row 16 is string 34. Call reset() before drawing: until then the width is 0 and no
 * cell can be set.
 */
#include "tools/levels/level_text_map.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

void LevelTextMap::reset(int width) {
    _width = std::max(width, 0);
    _rows.assign(ROW_COUNT, std::string(static_cast<size_t>(_width), EMPTY));
}

char LevelTextMap::at(int column, int row) const {
    if (column < 0 || column >= _width || row < TOP_ROW || row > BOTTOM_ROW) return EMPTY;
    return _rows[static_cast<size_t>(row - TOP_ROW)][static_cast<size_t>(column)];
}

char LevelTextMap::at_world(float x, float y) const {
    // Rounding down matters left of the map: x = -5 gives column -1, which reads as empty, while
    // truncation would give column 0.
    const auto column = static_cast<int>(std::floor(x / static_cast<float>(TILE)));
    const auto row = static_cast<int>(std::floor(y / static_cast<float>(TILE)));
    return at(column, row);
}

bool LevelTextMap::set(int column, int row, char c) {
    if (column < 0 || column >= _width || row < TOP_ROW || row > BOTTOM_ROW) return false;
    _rows[static_cast<size_t>(row - TOP_ROW)][static_cast<size_t>(column)] = c;
    return true;
}

bool LevelTextMap::fill(int x0, int x1, int r0, int r1, char c) {
    if (r0 < TOP_ROW || r1 > BOTTOM_ROW) return false;
    const int first = std::max(x0, 0);
    const int last = std::min(x1, _width - 1);
    for (int row = r0; row <= r1; ++row) {
        for (int column = first; column <= last; ++column) set(column, row, c);
    }
    return true;
}

}  // namespace tarvik
