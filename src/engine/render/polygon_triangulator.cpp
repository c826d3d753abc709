#include "engine/render/polygon_triangulator.h"

#include <cmath>

namespace tarvik {

namespace {

double signed_area(std::span<const Vector2> points) {
    double area = 0.0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        area += static_cast<double>(points[j].x) * points[i].y -
                static_cast<double>(points[i].x) * points[j].y;
    }
    return area * 0.5;
}

// Twice the signed area of (a, b, c); positive when they turn counter-clockwise in a y-up
// frame, which is the orientation the clipper works in after it normalises the winding.
double cross(Vector2 a, Vector2 b, Vector2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

bool inside_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // On the boundary counts as inside, so a reflex vertex touching an ear blocks it.
    return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0;
}

bool is_ear(std::span<const Vector2> pts, const std::vector<uint32_t>& ring, size_t i) {
    const size_t n = ring.size();
    const uint32_t ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
    const Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
    if (cross(a, b, c) <= 0.0) return false;  // reflex or flat corner
    for (size_t k = 0; k < n; ++k) {
        const uint32_t ip = ring[k];
        if (ip == ia || ip == ib || ip == ic) continue;
        const Vector2 p = pts[ip];
        if (p == a || p == b || p == c) continue;  // a repeated point of the outline
        if (inside_triangle(p, a, b, c)) return false;
    }
    return true;
}

// True when two edges cross at a point inside both (touching ends or overlapping collinear
// edges do not count: outlines that touch themselves still fill).
bool edges_cross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const double o1 = cross(a, b, c), o2 = cross(a, b, d);
    const double o3 = cross(c, d, a), o4 = cross(c, d, b);
    return ((o1 > 0.0 && o2 < 0.0) || (o1 < 0.0 && o2 > 0.0)) &&
           ((o3 > 0.0 && o4 < 0.0) || (o3 < 0.0 && o4 > 0.0));
}

bool crosses_itself(std::span<const Vector2> pts) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = pts[i], b = pts[(i + 1) % n];
        // Neighbouring edges share a point and cannot cross properly.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (edges_cross(a, b, pts[j], pts[(j + 1) % n])) return true;
        }
    }
    return false;
}

// Drops corners that are flat (collinear with their neighbours); they would never be ears.
bool drop_flat_corner(std::span<const Vector2> pts, std::vector<uint32_t>& ring) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
        if (cross(a, b, c) == 0.0) {
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

}  // namespace

bool PolygonTriangulator::triangulate(std::span<const Vector2> points,
                                      std::vector<uint32_t>& indices) {
    indices.clear();
    const size_t n = points.size();
    if (n < 3 || n > MAX_POINTS) return false;
    const double area = signed_area(points);
    if (!std::isfinite(area) || crosses_itself(points)) return false;
    if (area == 0.0) return true;

    std::vector<uint32_t> ring(n);
    for (size_t i = 0; i < n; ++i) {
        // Make the ring turn positively whatever the input's winding.
        ring[i] = static_cast<uint32_t>(area > 0.0 ? i : n - 1 - i);
    }
    indices.reserve((n - 2) * 3);
    while (ring.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            if (!is_ear(points, ring, i)) continue;
            const size_t m = ring.size();
            indices.push_back(ring[(i + m - 1) % m]);
            indices.push_back(ring[i]);
            indices.push_back(ring[(i + 1) % m]);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (clipped) continue;
        if (drop_flat_corner(points, ring)) continue;
        // No ear and nothing flat: the outline crosses itself.
        indices.clear();
        return false;
    }
    if (cross(points[ring[0]], points[ring[1]], points[ring[2]]) > 0.0) {
        indices.insert(indices.end(), ring.begin(), ring.end());
    }
    return true;
}

}  // namespace tarvik
