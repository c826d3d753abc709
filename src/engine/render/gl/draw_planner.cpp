#include "engine/render/gl/draw_planner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/texture.h"

namespace tarvik {

namespace {

// How far a pixel centre must lie inside a quad's edge to count as surely painted by it (px).
constexpr float EDGE_MARGIN = 1.0f / 64.0f;
// How far interpolation may stray from the exact texture row (texels): a pixel near a row's
// edge is judged by both rows it may sample.
constexpr float ROW_MARGIN = 1.0f / 32.0f;
// Column cuts: made in bands of this many view rows; gaps narrower than MIN_GAP_COLUMNS are
// painted anyway (each run is a draw call of its own), and a band is cut only when that
// leaves out at least MIN_SKIPPED_COLUMNS.
constexpr int COLUMN_BAND_ROWS = 32;
constexpr int MIN_GAP_COLUMNS = 32;
constexpr int MIN_SKIPPED_COLUMNS = 96;

int clamp_to(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo))) return lo;  // NaN too
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

// The whole pixels whose centres lie inside [a, b), with a margin: [first, end).
std::pair<int, int> pixels_inside(float a, float b, int limit) {
    return {clamp_to(std::ceil(a + EDGE_MARGIN - 0.5f), 0, limit),
            clamp_to(std::floor(b - EDGE_MARGIN - 0.5f) + 1.0f, 0, limit)};
}

}  // namespace

void DrawPlanner::plan(const DrawList& list, int view_width, int view_height) {
    _pieces.clear();
    _width = std::max(view_width, 0);
    _height = std::max(view_height, 0);
    _covered.assign(static_cast<size_t>(_height), {0, 0});
    for (size_t n = list.commands.size(); n-- > 0;) {
        const DrawCommand& c = list.commands[n];
        const uint32_t count = c.vertex_count - c.vertex_count % 3;
        if (count == 0 || uint64_t{c.first_vertex} + c.vertex_count > list.vertices.size()) {
            continue;
        }
        float min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
        bool visible = false, full_alpha = true;
        for (uint32_t i = c.first_vertex; i < c.first_vertex + count; ++i) {
            const DrawVertex& v = list.vertices[i];
            min_x = std::min(min_x, v.position.x);
            max_x = std::max(max_x, v.position.x);
            min_y = std::min(min_y, v.position.y);
            max_y = std::max(max_y, v.position.y);
            visible = visible || v.color.a > 0.0f;
            full_alpha = full_alpha && v.color.a >= 1.0f;
        }
        if (!visible) continue;
        // One pixel of margin all round, so rounding never drops a painted pixel.
        const int col_begin = clamp_to(std::floor(min_x) - 1.0f, 0, _width);
        const int col_end = clamp_to(std::ceil(max_x) + 1.0f, 0, _width);
        const int row_begin = clamp_to(std::floor(min_y) - 1.0f, 0, _height);
        const int row_end = clamp_to(std::ceil(max_y) + 1.0f, 0, _height);
        if (col_begin >= col_end || row_begin >= row_end) continue;

        const bool rects = _rects_of(c, list.vertices);
        _segments.clear();
        _one_mapping = false;
        if (c.opaque) {
            _segments.push_back({row_begin, row_end, Rows::OPAQUE});
        } else if (rects && c.texture != nullptr) {
            _segments_by_texture(c, row_begin, row_end);
            if (!full_alpha) _blend_opaque_segments();
        } else {
            _segments.push_back({row_begin, row_end, Rows::MIXED});
        }

        const bool by_columns = rects && c.texture != nullptr && _one_mapping && _columns_follow;
        for (const Segment& s : _segments) {
            if (s.rows == Rows::EMPTY) continue;
            _spans.clear();
            if (s.rows == Rows::MIXED && by_columns) {
                _spans_by_columns(c, s, col_begin, col_end);
            } else {
                _spans.push_back({s.begin, s.end, col_begin, col_end, true});
            }
            for (const Span& span : _spans) {
                int begin = span.row_begin, end = span.row_end;
                while (begin < end && _hidden(begin, span.col_begin, span.col_end)) ++begin;
                while (end > begin && _hidden(end - 1, span.col_begin, span.col_end)) --end;
                if (begin >= end) continue;
                Piece piece{static_cast<uint32_t>(n), begin, end, s.rows == Rows::OPAQUE};
                if (!span.whole) {
                    piece.col_begin = span.col_begin;
                    piece.col_end = span.col_end;
                }
                _pieces.push_back(piece);
            }
        }
        // Only now: a command's own quads never hide each other's pixels.
        if (!rects) continue;
        for (const Segment& s : _segments) {
            if (s.rows != Rows::OPAQUE) continue;
            for (const Rect& r : _rects) {
                const auto [row_first, row_last] = pixels_inside(r.y0, r.y1, _height);
                const auto [col_first, col_last] = pixels_inside(r.x0, r.x1, _width);
                if (col_first >= col_last) continue;
                for (int row = std::max(row_first, s.begin); row < std::min(row_last, s.end);
                     ++row) {
                    _cover(row, col_first, col_last);
                }
            }
        }
    }
    std::reverse(_pieces.begin(), _pieces.end());
}

bool DrawPlanner::_rects_of(const DrawCommand& c, const std::vector<DrawVertex>& vertices) {
    _rects.clear();
    _columns_follow = true;
    if (c.vertex_count % 6 != 0) return false;
    for (uint32_t i = c.first_vertex; i < c.first_vertex + c.vertex_count; i += 6) {
        // Two triangles (a, b, c) and (a, c, d) around an axis-aligned rectangle, b beside a
        // and d below it (or the other way round), texture rows following view rows.
        const DrawVertex* q = &vertices[i];
        const Vector2 a = q[0].position, b = q[1].position, cc = q[2].position, d = q[5].position;
        const bool shared =
            q[3].position == a && q[3].uv == q[0].uv && q[4].position == cc && q[4].uv == q[2].uv;
        const bool b_beside = b.y == a.y && b.x == cc.x && d.x == a.x && d.y == cc.y &&
                              q[1].uv.y == q[0].uv.y && q[5].uv.y == q[2].uv.y;
        if (!shared || !b_beside || a.x == cc.x || a.y == cc.y || !std::isfinite(a.x) ||
            !std::isfinite(a.y) || !std::isfinite(cc.x) || !std::isfinite(cc.y)) {
            _rects.clear();
            return false;
        }
        Rect r{std::min(a.x, cc.x), std::min(a.y, cc.y), std::max(a.x, cc.x), std::max(a.y, cc.y),
               q[0].uv.y,           q[2].uv.y,           q[0].uv.x,           q[2].uv.x};
        if (a.y > cc.y) std::swap(r.v0, r.v1);
        if (a.x > cc.x) std::swap(r.u0, r.u1);
        _columns_follow = _columns_follow && q[1].uv.x == q[2].uv.x && q[5].uv.x == q[0].uv.x &&
                          q[4].uv.x == q[2].uv.x && q[3].uv.x == q[0].uv.x;
        _rects.push_back(r);
    }
    return !_rects.empty();
}

void DrawPlanner::_segments_by_texture(const DrawCommand& c, int begin, int end) {
    const std::vector<Texture::RowAlpha>& rows = c.texture->row_alpha();
    const Rect& first = _rects.front();
    const bool one_mapping = std::all_of(_rects.begin(), _rects.end(), [&](const Rect& r) {
        return r.y0 == first.y0 && r.y1 == first.y1 && r.v0 == first.v0 && r.v1 == first.v1;
    });
    _one_mapping = one_mapping && !rows.empty();
    if (!one_mapping || rows.empty()) {
        _segments.push_back({begin, end, Rows::MIXED});
        return;
    }
    const float h = static_cast<float>(rows.size());
    const float t0 = first.v0 * h, t1 = first.v1 * h;
    const int last_row = static_cast<int>(rows.size()) - 1;
    // Covered pixels sample inside the quad's texture rows.
    const int lowest = clamp_to(std::floor(std::min(t0, t1)), 0, last_row);
    const int highest = clamp_to(std::ceil(std::max(t0, t1)) - 1.0f, lowest, last_row);
    const float per_pixel = (t1 - t0) / (first.y1 - first.y0);
    for (int row = begin; row < end; ++row) {
        const float t = t0 + (static_cast<float>(row) + 0.5f - first.y0) * per_pixel;
        const int a =
            std::clamp(clamp_to(std::floor(t - ROW_MARGIN), -1, last_row + 1), lowest, highest);
        const int b =
            std::clamp(clamp_to(std::floor(t + ROW_MARGIN), -1, last_row + 1), lowest, highest);
        Rows kind = Rows::MIXED;
        const Texture::RowAlpha ra = rows[static_cast<size_t>(a)];
        if (ra == rows[static_cast<size_t>(b)] && ra != Texture::RowAlpha::MIXED) {
            kind = ra == Texture::RowAlpha::OPAQUE ? Rows::OPAQUE : Rows::EMPTY;
        }
        if (!_segments.empty() && _segments.back().rows == kind && _segments.back().end == row) {
            _segments.back().end = row + 1;
        } else {
            _segments.push_back({row, row + 1, kind});
        }
    }
}

void DrawPlanner::_spans_by_columns(const DrawCommand& c, const Segment& segment, int col_begin,
                                    int col_end) {
    const std::vector<uint8_t>& ink = c.texture->column_ink();
    const int width = c.texture->width(), height = c.texture->height();
    const Rect& first = _rects.front();
    const float h = static_cast<float>(height);
    const float t0 = first.v0 * h;
    const float per_pixel = (first.v1 * h - t0) / (first.y1 - first.y0);
    const auto texel_row = [&](int row, float margin) {
        const float t = t0 + (static_cast<float>(row) + 0.5f - first.y0) * per_pixel + margin;
        return clamp_to(std::floor(t), 0, height - 1);
    };
    size_t group = 0;  // where the spans of the previous band of rows start
    for (int top = segment.begin; top < segment.end;) {
        const int bottom = std::min(segment.end, (top / COLUMN_BAND_ROWS + 1) * COLUMN_BAND_ROWS);
        const int a = std::min(texel_row(top, -ROW_MARGIN), texel_row(bottom - 1, -ROW_MARGIN));
        const int b = std::max(texel_row(top, ROW_MARGIN), texel_row(bottom - 1, ROW_MARGIN));
        const int band_first = std::min(a, b) / Texture::INK_BAND_ROWS;
        const int band_last = std::max(a, b) / Texture::INK_BAND_ROWS;
        _runs.clear();
        int painted = 0;
        _mark_inked_columns(ink, width, band_first, band_last, col_begin, col_end);
        for (int col = col_begin; col < col_end; ++col) {
            if (!_inked[static_cast<size_t>(col - col_begin)]) continue;
            if (!_runs.empty() && col - _runs.back().second < MIN_GAP_COLUMNS) {
                painted += col + 1 - _runs.back().second;
                _runs.back().second = col + 1;
            } else {
                _runs.emplace_back(col, col + 1);
                ++painted;
            }
        }
        const bool cut = col_end - col_begin - painted >= MIN_SKIPPED_COLUMNS;
        if (!cut) {
            _runs.assign(1, {col_begin, col_end});
        }
        // The same runs as the band above: that band's spans grow down instead.
        bool same = _spans.size() - group == _runs.size() && group < _spans.size();
        for (size_t i = 0; same && i < _runs.size(); ++i) {
            const Span& above = _spans[group + i];
            same = above.col_begin == _runs[i].first && above.col_end == _runs[i].second &&
                   above.row_end == top;
        }
        if (same) {
            for (size_t i = group; i < _spans.size(); ++i) _spans[i].row_end = bottom;
        } else {
            group = _spans.size();
            for (const auto& [first_col, end_col] : _runs) {
                _spans.push_back({top, bottom, first_col, end_col, !cut});
            }
        }
        top = bottom;
    }
}

void DrawPlanner::_mark_inked_columns(const std::vector<uint8_t>& ink, int width, int band_first,
                                      int band_last, int col_begin, int col_end) {
    // Which texel columns hold ink anywhere in those bands, so a view column asks one row.
    _band_ink.assign(ink.begin() + static_cast<ptrdiff_t>(band_first) * width,
                     ink.begin() + static_cast<ptrdiff_t>(band_first + 1) * width);
    for (int band = band_first + 1; band <= band_last; ++band) {
        const uint8_t* row = ink.data() + static_cast<size_t>(band) * width;
        for (int x = 0; x < width; ++x) _band_ink[static_cast<size_t>(x)] |= row[x];
    }
    _inked.assign(static_cast<size_t>(col_end - col_begin), 0);
    // Each rectangle visits only the columns it may reach (a band repeats its picture side by
    // side, so asking every rectangle about every column costs their product).
    for (const Rect& r : _rects) {
        // A column more either side than its centre needs, so rounding never loses one; the
        // exact test below decides.
        const int first =
            clamp_to(std::floor(r.x0 - EDGE_MARGIN - 0.5f) - 1.0f, col_begin, col_end);
        const int end = clamp_to(std::ceil(r.x1 + EDGE_MARGIN - 0.5f) + 2.0f, col_begin, col_end);
        for (int col = first; col < end; ++col) {
            uint8_t& inked = _inked[static_cast<size_t>(col - col_begin)];
            if (inked == 0 && _rect_inks_column(r, _band_ink.data(), width, col)) inked = 1;
        }
    }
}

bool DrawPlanner::_rect_inks_column(const Rect& r, const uint8_t* band_ink, int width, int col) {
    const float centre = static_cast<float>(col) + 0.5f;
    // Pixels near an edge may be painted by it or not: they are judged as inside.
    if (centre < r.x0 - EDGE_MARGIN || centre > r.x1 + EDGE_MARGIN) return false;
    const float u = r.u0 + (centre - r.x0) * (r.u1 - r.u0) / (r.x1 - r.x0);
    const float t = u * static_cast<float>(width);
    const int x0 = clamp_to(std::floor(t - ROW_MARGIN), 0, width - 1);
    const int x1 = clamp_to(std::floor(t + ROW_MARGIN), 0, width - 1);
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
        if (band_ink[x] != 0) return true;
    }
    return false;
}

void DrawPlanner::_blend_opaque_segments() {
    size_t kept = 0;
    for (Segment s : _segments) {
        if (s.rows == Rows::OPAQUE) s.rows = Rows::MIXED;
        if (kept > 0 && _segments[kept - 1].rows == s.rows) {
            _segments[kept - 1].end = s.end;
        } else {
            _segments[kept++] = s;
        }
    }
    _segments.resize(kept);
}

bool DrawPlanner::_hidden(int row, int col_begin, int col_end) const {
    const auto [first, end] = _covered[static_cast<size_t>(row)];
    return first <= col_begin && col_end <= end;
}

void DrawPlanner::_cover(int row, int col_begin, int col_end) {
    auto& [first, end] = _covered[static_cast<size_t>(row)];
    if (col_begin <= end && first <= col_end && end > first) {
        first = std::min(first, col_begin);
        end = std::max(end, col_end);
    } else if (col_end - col_begin > end - first) {
        first = col_begin;
        end = col_end;
    }
}

}  // namespace tarvik
