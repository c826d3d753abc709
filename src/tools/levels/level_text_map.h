// LevelTextMap: a level's terrain as characters, one per 16-px cell, rows -18 to 16 and columns
// 0 to width - 1, as the level builders draw it before the tiles are painted. Any read outside
// the map gives '.', an empty cell.
#pragma once

#include <string>
#include <vector>

namespace tarvik {

class LevelTextMap {
public:
    static constexpr int TILE = 16;
    static constexpr int TOP_ROW = -18;
    static constexpr int BOTTOM_ROW = 16;
    static constexpr int ROW_COUNT = BOTTOM_ROW - TOP_ROW + 1;
    static constexpr char EMPTY = '.';

    /// An all-empty map `width` columns wide (none below 0).
    void reset(int width);
    int width() const { return _width; }

    /// The character of cell (column, map row), '.' outside the map.
    char at(int column, int row) const;
    /// The character of the cell holding the world point.
    char at_world(float x, float y) const;
    /// Sets one cell; false outside the map (nothing changes).
    bool set(int column, int row, char c);

    /// Fills columns x0..x1 (clamped to the map; nothing when none is left) on rows r0..r1,
    /// which must lie within the map: a row range that leaves it changes nothing and returns
    /// false, so a table cannot silently draw past the top or the bottom.
    bool fill(int x0, int x1, int r0, int r1, char c);

    /// The rows, top row first: string i holds map row i + TOP_ROW.
    const std::vector<std::string>& rows() const { return _rows; }

private:
    int _width = 0;
    std::vector<std::string> _rows;
};

}  // namespace tarvik
