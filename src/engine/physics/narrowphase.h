// Exact tests between two convex shapes: overlap, signed separation, the first contact of a
// translating shape, and rays. Everything works on the Minkowski difference of the two shapes,
// which is again a convex core grown by a radius.
#pragma once

#include "engine/core/math_types.h"
#include "engine/physics/convex_shape.h"

namespace tarvik::narrowphase {

struct Separation {
    /// Gap between the shapes in px; negative when they overlap (minus the depth).
    float distance = 0.0f;
    /// Unit direction in which `a` leaves `b` fastest (points from b toward a).
    Vector2 normal{0.0f, -1.0f};
};

/// True when the interiors overlap; shapes that only touch do not.
bool overlaps(const ConvexShape& a, const ConvexShape& b);

Separation separation(const ConvexShape& a, const ConvexShape& b);

/// First contact of `a` moving by `motion` against `b`, which it must start apart from:
/// `t` is the fraction of the motion in [0, 1] and `normal` points from b toward a.
bool cast(const ConvexShape& a, Vector2 motion, const ConvexShape& b, float& t, Vector2& normal);

/// Ray from `from` to `to`: `t` in [0, 1] and the outward surface normal at the hit. A ray that
/// starts inside the shape does not hit it.
bool ray(const ConvexShape& s, Vector2 from, Vector2 to, float& t, Vector2& normal);

/// True when the point lies strictly inside the shape.
bool contains(const ConvexShape& s, Vector2 p);

}  // namespace tarvik::narrowphase
