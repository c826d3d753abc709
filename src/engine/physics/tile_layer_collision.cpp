/*
 * Builds collision shapes from tile polygons, one physics layer at a time. A polygon that is a
 * rectangle across the whole cell joins a horizontal run; any other is moved into layer space and
 * cut into convex pieces at once. Runs stay open while their row is read, close when the row
 * changes, and are merged downwards after the last cell. Joining therefore depends on cells
 * arriving row by row, and from left to right within a row.
 */
#include "engine/physics/tile_layer_collision.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "engine/render/tile_layer.h"

namespace tarvik {

namespace {

/// A horizontal run of strips spanning whole cells, in cells; top and bottom are px offsets
/// from the cell's top edge.
struct Run {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
    // Equal to y until merge_rows() extends the run downwards; both ends are inclusive, as with x0
    // and x1.
    int y1 = 0;  // last row, after merging rows
    float top = 0.0f;
    float bottom = 0.0f;
    bool one_way = false;
};

// Twice the area by the shoelace sum, whose sign gives the winding: the points (0,0), (1,0),
// (1,1), (0,1) yield 2, and the reverse order yields -2.
float signed_area2(const std::vector<Vector2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].cross(p[(i + 1) % p.size()]);
    return a;
}

// Expects positive winding, since a convex polygon wound the other way fails the test. Straight
// corners pass because a zero cross product is accepted.
bool is_convex(const std::vector<Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b - a).cross(c - b) < 0.0f) return false;
    }
    return true;
}

// The triangle must have positive winding. Points on an edge count as inside, so a vertex that
// merely touches a candidate ear blocks it.
bool inside_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return (b - a).cross(p - a) >= 0.0f && (c - b).cross(p - b) >= 0.0f &&
           (a - c).cross(p - c) >= 0.0f;
}

/// Splits a polygon (positive winding) into convex pieces the narrow phase accepts.
void convex_pieces(std::vector<Vector2> p, std::vector<ConvexShape>& out) {
    if (is_convex(p)) {
        // A fan of pieces of at most MAX_VERTICES vertices around the first vertex.
        const int n = static_cast<int>(p.size());
        // Neighbouring pieces share the edge from p[0] to the vertex where the next one starts. If
        // the limit were 8, ten points would give p0 to p7, then p0, p7, p8, p9. Fewer than three
        // points yield nothing.
        for (int start = 1; start + 1 < n; start += ConvexShape::MAX_VERTICES - 2) {
            std::vector<Vector2> piece{p[0]};
            for (int i = start; i < n && static_cast<int>(piece.size()) < ConvexShape::MAX_VERTICES;
                 ++i) {
                piece.push_back(p[i]);
            }
            out.push_back(ConvexShape::polygon(piece.data(), static_cast<int>(piece.size())));
            if (start + ConvexShape::MAX_VERTICES - 2 >= n - 1) break;
        }
        return;
    }
    // Ear clipping into triangles.
    while (p.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // Only a strictly convex corner can be an ear; reflex and straight corners are passed
            // over.
            if ((b - a).cross(c - b) <= 0.0f) continue;
            bool empty = true;
            for (size_t j = 0; j < p.size() && empty; ++j) {
                // Compared by position, so a repeated point equal to one of the ear's corners does
                // not block the cut.
                if (p[j] == a || p[j] == b || p[j] == c) continue;
                empty = !inside_triangle(p[j], a, b, c);
            }
            if (!empty) continue;
            const Vector2 tri[3] = {a, b, c};
            out.push_back(ConvexShape::polygon(tri, 3));
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // Erasing shifted the indices, so the search starts over on the smaller polygon. Each
            // cut removes one vertex, which makes n - 2 triangles for n points.
            break;
        }
        if (!clipped) return;  // self-intersecting input: keep what was cut so far
    }
    out.push_back(ConvexShape::polygon(p.data(), 3));
}

/// Top and bottom offsets when the polygon is an axis-aligned rectangle as wide as the cell.
bool full_width_strip(const std::vector<Vector2>& local, float cell_w, float& top, float& bottom) {
    if (local.size() != 4) return false;
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0;
    for (Vector2 q : local) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // The comparisons are exact, so a strip that falls short of the cell edge by any amount is
    // treated as an ordinary polygon. A flat shape without height is refused too.
    if (x0 != 0.0f || x1 != cell_w || y1 <= y0) return false;
    for (Vector2 q : local) {
        if ((q.x != x0 && q.x != x1) || (q.y != y0 && q.y != y1)) return false;
    }
    // Four corners of a rectangle: every corner appears once.
    for (int corner = 0; corner < 4; ++corner) {
        const Vector2 want{corner & 1 ? x1 : x0, corner & 2 ? y1 : y0};
        // The earlier tests still allow a repeated corner: (0,0), (16,0), (16,0), (0,16) has the
        // right bounds but lacks (16,16).
        if (std::count(local.begin(), local.end(), want) != 1) return false;
    }
    top = y0;
    bottom = y1;
    return true;
}

// Extends a run that ends in the previous column with the same offsets and one-way flag, or else
// starts a new one. The open list must hold runs of a single row, because the row is not compared
// here.
void add_run(std::vector<Run>& open, std::vector<Run>& closed, int x, int y, float top,
             float bottom, bool one_way) {
    for (Run& r : open) {
        if (r.x1 == x - 1 && r.top == top && r.bottom == bottom && r.one_way == one_way) {
            r.x1 = x;
            return;
        }
    }
    // Runs that can no longer grow are done; keeps the open list short.
    for (auto it = open.begin(); it != open.end();) {
        // Runs ending at x - 1 stay open, as another polygon of this same cell may still extend
        // them.
        if (it->x1 < x - 1) {
            closed.push_back(*it);
            it = open.erase(it);
        } else {
            ++it;
        }
    }
    open.push_back({y, x, x, y, top, bottom, one_way});
}

/// Joins runs of full solid squares that cover the same columns on consecutive rows.
std::vector<Run> merge_rows(std::vector<Run> runs, float cell_h) {
    // Going from top to bottom means the run a square could attach to is already in the output.
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.y < b.y || (a.y == b.y && a.x0 < b.x0); });
    std::vector<Run> out;
    std::map<std::pair<int, int>, size_t> growing;  // (x0, x1) -> index in out
    for (const Run& r : runs) {
        // A strip lower than the cell would leave a gap between rows, so just full-height solid
        // runs may grow downwards.
        const bool square = !r.one_way && r.top == 0.0f && r.bottom == cell_h;
        if (square) {
            auto it = growing.find({r.x0, r.x1});
            if (it != growing.end() && out[it->second].y1 == r.y - 1) {
                out[it->second].y1 = r.y;
                continue;
            }
        }
        out.push_back(r);
        // Replaces an older entry after a gap: equal squares on rows 2, 3 and 5 become one box for
        // 2 to 3 and another for 5.
        if (square) growing[{r.x0, r.x1}] = out.size() - 1;
    }
    return out;
}

}  // namespace

std::vector<TileShape> TileLayerCollision::build(const TileLayer& layer) {
    std::vector<TileShape> out;
    const TileSet* set = layer.tile_set().get();
    if (!layer.collision_enabled() || !set) return out;
    const float w = static_cast<float>(set->tile_size().x),
                h = static_cast<float>(set->tile_size().y);

    for (int pl = 0; pl < set->physics_layer_count(); ++pl) {
        const uint32_t bits = set->physics_layer(pl).collision_layer;
        if (bits == 0) continue;
        std::vector<Run> open, closed;
        // A value below any real row makes the first cell start a new one.
        int row = std::numeric_limits<int>::min();
        layer.for_each_cell([&](TileCoords at, const TileCell& cell) {
            const TileData* data = set->tile_data(cell.source_id, cell.atlas);
            if (!data) return;
            if (at.y != row) {
                closed.insert(closed.end(), open.begin(), open.end());
                open.clear();
                row = at.y;
            }
            const Vector2 origin{static_cast<float>(at.x) * w, static_cast<float>(at.y) * h};
            for (int i = 0; i < data->collision_polygon_count(pl); ++i) {
                const TileCollisionPolygon* poly = data->collision_polygon(pl, i);
                // Relative to the cell's top-left corner.
                std::vector<Vector2> local;
                local.reserve(poly->points.size());
                // Polygon points are measured from the cell's centre, so half a tile moves them to
                // its corner.
                for (Vector2 p : poly->points) local.push_back(p + Vector2{w * 0.5f, h * 0.5f});
                float top, bottom;
                if (full_width_strip(local, w, top, bottom)) {
                    add_run(open, closed, at.x, at.y, top, bottom, poly->one_way);
                    continue;
                }
                for (Vector2& p : local) p += origin;
                // convex_pieces() needs positive winding, while tile polygons may come in either
                // order.
                if (signed_area2(local) < 0.0f) std::reverse(local.begin(), local.end());
                std::vector<ConvexShape> pieces;
                convex_pieces(local, pieces);
                for (const ConvexShape& s : pieces) out.push_back({s, bits, poly->one_way});
            }
        });
        // No row change follows the last row, so its runs are closed here.
        closed.insert(closed.end(), open.begin(), open.end());
        for (const Run& r : merge_rows(std::move(closed), h)) {
            const Vector2 lo{static_cast<float>(r.x0) * w, static_cast<float>(r.y) * h + r.top};
            // x1 is inclusive, hence the extra cell: columns 3 to 5 at width 16 span 48 to 96.
            const Vector2 hi{static_cast<float>(r.x1 + 1) * w,
                             static_cast<float>(r.y1) * h + r.bottom};
            out.push_back({ConvexShape::box(lo, hi), bits, r.one_way});
        }
    }
    return out;
}

}  // namespace tarvik
