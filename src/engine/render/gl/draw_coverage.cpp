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
    const float t = (x - a.x) / (b.x - a.x);
    return {x, a.y + (b.y - a.y) * t};
}

Vector2 at_y(Vector2 a, Vector2 b, float y) {
    const float t = (y - a.y) / (b.y - a.y);
    return {a.x + (b.x - a.x) * t, y};
}

double triangle_area_in_view(Vector2 a, Vector2 b, Vector2 c, Vector2 view) {
    Polygon p;
    p.points[0] = a;
    p.points[1] = b;
    p.points[2] = c;
    p.count = 3;
    const bool inside = a.x >= 0 && b.x >= 0 && c.x >= 0 && a.y >= 0 && b.y >= 0 && c.y >= 0 &&
                        a.x <= view.x && b.x <= view.x && c.x <= view.x && a.y <= view.y &&
                        b.y <= view.y && c.y <= view.y;
    if (!inside) {
        p = clip(
            p, [](Vector2 v) { return v.x >= 0.0f; },
            [](Vector2 u, Vector2 v) { return at_x(u, v, 0.0f); });
        p = clip(
            p, [&](Vector2 v) { return v.x <= view.x; },
            [&](Vector2 u, Vector2 v) { return at_x(u, v, view.x); });
        p = clip(
            p, [](Vector2 v) { return v.y >= 0.0f; },
            [](Vector2 u, Vector2 v) { return at_y(u, v, 0.0f); });
        p = clip(
            p, [&](Vector2 v) { return v.y <= view.y; },
            [&](Vector2 u, Vector2 v) { return at_y(u, v, view.y); });
    }
    double twice = 0.0;
    for (size_t i = 0; i < p.count; ++i) {
        const Vector2 u = p.points[i], v = p.points[(i + 1) % p.count];
        twice += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return std::abs(twice) * 0.5;
}

}  // namespace

double DrawCoverage::area_in_view(std::span<const DrawVertex> triangles, Vector2 view) {
    double area = 0.0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        area += triangle_area_in_view(triangles[i].position, triangles[i + 1].position,
                                      triangles[i + 2].position, view);
    }
    return area;
}

}  // namespace tarvik
