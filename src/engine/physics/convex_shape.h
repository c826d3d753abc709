// ConvexShape: one collision shape placed in the world, as a convex core (a point, a segment
// or a polygon) grown by a radius. Circles, capsules, boxes under any transform and tile
// polygons all reduce to it, so the narrow phase has a single case to solve.
#pragma once

#include <array>

#include "engine/core/math_types.h"

namespace tarvik {

struct ConvexShape {
    static constexpr int MAX_VERTICES = 8;

    /// Core vertices. Polygons keep a positive signed area (sum of cross(v[i], v[i+1]) > 0),
    /// so the outward normal of edge v[i] -> v[i+1] is (e.y, -e.x).
    std::array<Vector2, MAX_VERTICES> v{};
    /// 1: a point (circle), 2: a segment (capsule or segment), 3 or more: a polygon.
    int count = 0;
    /// Distance the core is grown by, px.
    float radius = 0.0f;
    /// Bounds including the radius.
    Rect2 aabb;
    /// The core is an axis-aligned box (v[0] is its minimum corner, v[2] its maximum).
    bool box_core = false;
    /// An axis-aligned box without radius.
    bool is_box = false;

    static ConvexShape point(Vector2 center, float radius);
    static ConvexShape segment(Vector2 a, Vector2 b, float radius);
    static ConvexShape box(Vector2 min, Vector2 max);
    /// A convex polygon given in any winding; degenerate input collapses to a segment or point.
    /// Only the first MAX_VERTICES points are used.
    static ConvexShape polygon(const Vector2* points, int n);

    bool valid() const { return count > 0; }
    ConvexShape translated(Vector2 offset) const;
    /// The shape under `xform` (the radius grows by the larger axis scale).
    ConvexShape transformed(const Transform2D& xform) const;
    /// The same core with the radius grown by `by`.
    ConvexShape inflated(float by) const;
    /// Lowest and highest projection of the shape (radius included) on a unit axis.
    void project(Vector2 axis, float& lo, float& hi) const;
    /// The core point farthest along `dir` (the middle of an edge when one faces `dir`).
    Vector2 support_center(Vector2 dir) const;

    /// Recomputes orientation, degeneracy, the box flag and the bounds after editing `v`.
    void finish();
};

}  // namespace tarvik
