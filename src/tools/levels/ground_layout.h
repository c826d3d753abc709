// GroundLayout: where each kind of ground tile sits in a ground atlas. The atlas tool draws to
// this layout and the ground painter picks tiles from it, so both read these constants.
#pragma once

namespace tarvik {

struct GroundLayout {
    /// Tiles are square, this many pixels on a side.
    static constexpr int TILE_SIZE = 16;
    /// Columns of the atlas: interchangeable variants of one tile, so the atlas is 128 px wide.
    static constexpr int VARIANTS = 8;
    /// Rows of one terrain's block; terrain t starts at atlas row TERRAIN_ROWS * t.
    static constexpr int TERRAIN_ROWS = 7;

    // The rows of a block.
    static constexpr int ROW_TOP = 0;     ///< surface, closed on both sides
    static constexpr int ROW_SUB = 1;     ///< depth 1, closed on both sides
    static constexpr int ROW_FILL = 2;    ///< depth 2 or 3, closed on both sides
    static constexpr int ROW_EDGE = 3;    ///< open on one or both sides, columns EDGE_*
    static constexpr int ROW_TIPS = 4;    ///< grass tips: 0-5 interior, 6 left end, 7 right end
    static constexpr int ROW_DETAIL = 5;  ///< 0-5 standing above the surface, 6-7 lying in it
    static constexpr int ROW_DEEP = 6;    ///< depth 4, closed on both sides

    // The columns of ROW_EDGE: the depth the tile shows and its open side.
    static constexpr int EDGE_TOP_L = 0;    ///< depth 0, open left
    static constexpr int EDGE_TOP_R = 1;    ///< depth 0, open right
    static constexpr int EDGE_SUB_L = 2;    ///< depth 1, open left
    static constexpr int EDGE_SUB_R = 3;    ///< depth 1, open right
    static constexpr int EDGE_FILL_L = 4;   ///< depth 2 or more, open left
    static constexpr int EDGE_FILL_R = 5;   ///< depth 2 or more, open right
    static constexpr int EDGE_TOP_LR = 6;   ///< depth 0, open on both sides
    static constexpr int EDGE_FILL_LR = 7;  ///< depth 1 or more, open on both sides
};

}  // namespace tarvik
