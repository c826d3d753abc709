// TileCoords: an integer cell or atlas position, and the row-major order that tile maps use
// wherever cells are listed (rows top to bottom, each left to right).
#pragma once

namespace tarvik {

struct TileCoords {
    int x = 0;
    int y = 0;

    constexpr TileCoords() = default;
    constexpr TileCoords(int px, int py) : x(px), y(py) {}
    constexpr bool operator==(const TileCoords&) const = default;
};

/// Orders cells by row, then column: the order of every cell listing.
struct TileCoordsRowMajor {
    constexpr bool operator()(TileCoords a, TileCoords b) const {
        return a.y < b.y || (a.y == b.y && a.x < b.x);
    }
};

}  // namespace tarvik
