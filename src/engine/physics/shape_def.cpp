/*
 * Small factories fill in the fields that belong to one kind of shape and leave the others at
 * their defaults. place() switches on the kind, reads just those fields, and returns the matching
 * convex shape in world space.
 */
#include "engine/physics/shape_def.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

ShapeDef ShapeDef::rectangle(Vector2 size) {
    ShapeDef d;
    d.kind = ShapeKind::RECTANGLE;
    d.size = size;
    return d;
}

ShapeDef ShapeDef::circle(float radius) {
    ShapeDef d;
    d.kind = ShapeKind::CIRCLE;
    d.radius = radius;
    return d;
}

ShapeDef ShapeDef::capsule(float radius, float height) {
    ShapeDef d;
    d.kind = ShapeKind::CAPSULE;
    d.radius = radius;
    d.height = height;
    return d;
}

ShapeDef ShapeDef::segment(Vector2 a, Vector2 b) {
    ShapeDef d;
    d.kind = ShapeKind::SEGMENT;
    d.point_a = a;
    d.point_b = b;
    return d;
}

ConvexShape ShapeDef::place(const Transform2D& xform) const {
    // The lengths of the transformed axes are the scale factors: a circle of radius 10 under scale
    // (2, 3) gets radius 30.
    const float radius_scale = std::max(xform.x.length(), xform.y.length());
    switch (kind) {
        case ShapeKind::RECTANGLE: {
            const Vector2 h = size.abs() * 0.5f;
            const Vector2 pts[4] = {xform.xform({-h.x, -h.y}), xform.xform({h.x, -h.y}),
                                    xform.xform({h.x, h.y}), xform.xform({-h.x, h.y})};
            if (xform.x.y == 0.0f && xform.y.x == 0.0f) {
                // Unrotated (possibly mirrored): the fast axis-aligned case of the narrow phase.
                const Vector2 a = pts[0], c = pts[2];
                // Mirroring swaps corners, so they are sorted again: a 20 by 20 square flipped in
                // x has pts[0] at (10, -10), yet its box must start at (-10, -10).
                return ConvexShape::box({std::min(a.x, c.x), std::min(a.y, c.y)},
                                        {std::max(a.x, c.x), std::max(a.y, c.y)});
            }
            return ConvexShape::polygon(pts, 4);
        }
        case ShapeKind::CIRCLE:
            return ConvexShape::point(xform.origin, std::fabs(radius) * radius_scale);
        case ShapeKind::CAPSULE: {
            const float r = std::fabs(radius);
            // The height includes both caps: radius 10 and height 30 put the cap centres at -5 and
            // 5. A height below twice the radius clamps to 0, leaving a circle.
            const float half = std::max(std::fabs(height) * 0.5f - r, 0.0f);
            return ConvexShape::segment(xform.xform({0.0f, -half}), xform.xform({0.0f, half}),
                                        r * radius_scale);
        }
        case ShapeKind::SEGMENT:
            return ConvexShape::segment(xform.xform(point_a), xform.xform(point_b), 0.0f);
    }
    return {};
}

}  // namespace tarvik
