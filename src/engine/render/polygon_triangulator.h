// PolygonTriangulator: splits a simple polygon (either winding, no crossing edges) into
// triangles by ear clipping, for filled polygons.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math_types.h"

namespace tarvik {

class PolygonTriangulator {
public:
    /// Polygons with more points are refused (ear clipping takes quadratic time or worse).
    static constexpr size_t MAX_POINTS = 1024;

    /// Writes three indices into `points` per triangle. Returns false (with `indices` empty)
    /// for fewer than 3 points, more than MAX_POINTS, a point that is not finite, or edges
    /// that cross each other.
    /// Collinear points are allowed; a polygon of zero area gives no triangles.
    static bool triangulate(std::span<const Vector2> points, std::vector<uint32_t>& indices);
};

}  // namespace tarvik
