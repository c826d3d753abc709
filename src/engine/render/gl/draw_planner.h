// DrawPlanner: which rows of the view each command of a frame's sorted draw list has to paint,
// and where it may paint without blending, such that the picture stays the same to the pixel:
//  - a command whose colours all have alpha 0 (or less) changes nothing and is left out;
//  - a command of axis-aligned quads on a texture, all sharing one vertical mapping (a band of
//    backdrop and its repeats), is cut along the texture's rows: rows of texels with no alpha
//    are left out, rows of fully opaque texels are painted without blending (when the colours
//    are opaque too);
//  - in the rows of such a band that mix ink and clear texels, wide runs of columns whose texels
//    have no alpha at all are left out (the band is then drawn once per run of columns);
//  - rows that later opaque quads paint over across the command's whole width are left out.
// The cuts are scissor rectangles, never new geometry, so every pixel still painted samples the
// same texel as before and gets the same colour.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/render/canvas.h"

namespace tarvik {

class DrawPlanner {
public:
    /// The view's columns from the left edge on, whatever its width.
    static constexpr int ALL_COLUMNS = std::numeric_limits<int>::max();

    /// A command (by index into the list) painted in view rows [row_begin, row_end) and
    /// columns [col_begin, col_end).
    struct Piece {
        uint32_t command = 0;
        int row_begin = 0;
        int row_end = 0;
        bool opaque = false;  ///< every pixel it paints is fully opaque: no blending needed
        int col_begin = 0;
        int col_end = ALL_COLUMNS;
        bool operator==(const Piece&) const = default;
    };

    /// Plans `list` for a view of `view_width` x `view_height` pixels; the pieces are in draw
    /// order, and a command's pieces never share a row.
    void plan(const DrawList& list, int view_width, int view_height);
    const std::vector<Piece>& pieces() const { return _pieces; }

private:
    enum class Rows : uint8_t { EMPTY, MIXED, OPAQUE };
    struct Rect {
        float x0, y0, x1, y1;  ///< view pixels, x0 < x1, y0 < y1
        float v0, v1;          ///< the texture coordinate at y0 and at y1
        float u0, u1;          ///< at x0 and at x1 (when `_columns_follow`)
    };
    struct Segment {
        int begin, end;
        Rows rows;
    };
    /// Rows [row_begin, row_end) and columns [col_begin, col_end) of one segment; `whole`:
    /// not cut by columns.
    struct Span {
        int row_begin, row_end, col_begin, col_end;
        bool whole;
    };

    /// The command's quads as rectangles; false when it is not made only of axis-aligned quads
    /// whose texture rows follow their view rows. Sets `_columns_follow` when their texture
    /// columns follow their view columns too.
    bool _rects_of(const DrawCommand& command, const std::vector<DrawVertex>& vertices);
    /// Cuts rows [begin, end) of a textured command into runs by what its texels hold.
    void _segments_by_texture(const DrawCommand& command, int begin, int end);
    /// Translucent colours: opaque texels blend too (neighbouring segments join).
    void _blend_opaque_segments();
    /// Cuts a mixed segment of a band into `_spans`: bands of view rows, and in each the runs
    /// of columns that may show ink, when that leaves out enough.
    void _spans_by_columns(const DrawCommand& command, const Segment& segment, int col_begin,
                           int col_end);
    /// Sets `_inked` for view columns [col_begin, col_end) of the band's view rows whose texels
    /// lie in ink bands [band_first, band_last]: whether each may show ink.
    void _mark_inked_columns(const std::vector<uint8_t>& ink, int width, int band_first,
                             int band_last, int col_begin, int col_end);
    /// Whether rectangle `r` may paint ink into view column `col` of those rows, where
    /// `band_ink` says which of the texture's `width` columns hold ink in them.
    static bool _rect_inks_column(const Rect& r, const uint8_t* band_ink, int width, int col);
    bool _hidden(int row, int col_begin, int col_end) const;
    void _cover(int row, int col_begin, int col_end);

    int _width = 0;
    int _height = 0;
    std::vector<Piece> _pieces;
    std::vector<Rect> _rects;
    std::vector<Segment> _segments;
    std::vector<Span> _spans;
    std::vector<std::pair<int, int>> _runs;  ///< columns [first, second) that may show ink
    std::vector<uint8_t> _inked;             ///< per column of a band: it may show ink
    std::vector<uint8_t> _band_ink;          ///< per texel column: ink in the band's texel rows
    bool _columns_follow = false;
    bool _one_mapping = false;  ///< all rectangles map view rows to texture rows alike
    /// Per view row, columns [first, second) that later opaque quads paint.
    std::vector<std::pair<int, int>> _covered;
};

}  // namespace tarvik
