/*
 * Measures each triangle by cutting it against the rectangle's four sides in turn and taking the
 * area of the polygon that remains. The sum runs in double precision and keeps nothing between
 * calls.
 */
#include "engine/render/gl/draw_coverage.h"

#include <array>
#include <cmath>

namespace tarvik {

namespace {

// A triangle clipped by four edges has at most seven corners.
constexpr size_t MAX_CORNERS = 7;

struct Polygon {
    std::array<Vector2, MAX_CORNERS + 1> points;
    size_t count = 0;
};

// Keeps the part of `in` where `inside(p)` holds; `cut(a, b)` is where edge ab crosses the line.
template <typename Inside, typename Cut>
Polygon clip(const Polygon& in, Inside inside, Cut cut) {
    // Each edge gives its start if that is inside, then the crossing if its ends differ. Cutting
    // (0,0), (4,0), (0,4) at x <= 2 leaves (0,0), (2,0), (2,2), (0,4). An empty polygon skips the
    // loop, so the modulo never sees a zero count.
    Polygon out;
    for (size_t i = 0; i < in.count; ++i) {
        const Vector2 a = in.points[i];
        const Vector2 b = in.points[(i + 1) % in.count];
        const bool a_in = inside(a), b_in = inside(b);
        if (a_in && out.count < out.points.size()) out.points[out.count++] = a;
        if (a_in != b_in && out.count < out.points.size()) out.points[out.count++] = cut(a, b);
    }
    return out;
}

Vector2 at_x(Vector2 a, Vector2 b, float x) {
    // Called only for an edge whose ends lie on different sides of the line, so the divisor is not
    // zero.
    const float t = (x - a.x) / (b.x - a.x);
    return {x, a.y + (b.y - a.y) * t};
}

Vector2 at_y(Vector2 a, Vector2 b, float y) {
    const float t = (y - a.y) / (b.y - a.y);
    return {a.x + (b.x - a.x) * t, y};
}

double triangle_area_in(Vector2 a, Vector2 b, Vector2 c, Vector2 lo, Vector2 hi) {
    Polygon p;
    p.points[0] = a;
    p.points[1] = b;
    p.points[2] = c;
    p.count = 3;
    const auto in = [&](Vector2 v) {
        return v.x >= lo.x && v.y >= lo.y && v.x <= hi.x && v.y <= hi.y;
    };
    // A triangle wholly inside needs no cutting and goes straight to the area sum.
    const bool inside = in(a) && in(b) && in(c);
    if (!inside) {
        p = clip(
            p, [&](Vector2 v) { return v.x >= lo.x; },
            [&](Vector2 u, Vector2 v) { return at_x(u, v, lo.x); });
        p = clip(
            p, [&](Vector2 v) { return v.x <= hi.x; },
            [&](Vector2 u, Vector2 v) { return at_x(u, v, hi.x); });
        p = clip(
            p, [&](Vector2 v) { return v.y >= lo.y; },
            [&](Vector2 u, Vector2 v) { return at_y(u, v, lo.y); });
        p = clip(
            p, [&](Vector2 v) { return v.y <= hi.y; },
            [&](Vector2 u, Vector2 v) { return at_y(u, v, hi.y); });
    }
    // Shoelace sum, twice the signed area; the four corners above give 4 + 8 = 12, so 6. Its sign
    // follows the winding, hence the `abs`. A polygon clipped away to nothing adds 0.
    double twice = 0.0;
    for (size_t i = 0; i < p.count; ++i) {
        const Vector2 u = p.points[i], v = p.points[(i + 1) % p.count];
        twice += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return std::abs(twice) * 0.5;
}

}  // namespace

double DrawCoverage::area_in(std::span<const DrawVertex> triangles, const Rect2& clip) {
    const Vector2 lo = clip.position, hi = clip.end();
    double area = 0.0;
    // One or two vertices left over at the end are ignored: 7 vertices count as two triangles.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        area += triangle_area_in(triangles[i].position, triangles[i + 1].position,
                                 triangles[i + 2].position, lo, hi);
    }
    return area;
}

}  // namespace tarvik
