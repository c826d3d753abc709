#include "engine/ui/clipped_drawing.h"

#include <algorithm>
#include <vector>

#include "engine/render/canvas.h"

namespace tarvik {

namespace {

DrawVertex mix(const DrawVertex& a, const DrawVertex& b, float t) {
    return {a.position.lerp(b.position, t), a.uv.lerp(b.uv, t), a.color.lerp(b.color, t)};
}

/// Cuts a convex polygon by one edge of the clip (Sutherland-Hodgman); `inside(v)` is the
/// signed distance into the kept side.
template <class Distance>
void cut(std::vector<DrawVertex>& poly, std::vector<DrawVertex>& scratch, Distance distance) {
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const DrawVertex& a = poly[i];
        const DrawVertex& b = poly[(i + 1) % poly.size()];
        const float da = distance(a), db = distance(b);
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) != (db >= 0)) scratch.push_back(mix(a, b, da / (da - db)));
    }
    poly.swap(scratch);
}

}  // namespace

Rect2 ClippedDrawing::intersection(const Rect2& a, const Rect2& b) {
    const Vector2 lo{std::max(a.position.x, b.position.x), std::max(a.position.y, b.position.y)};
    const Vector2 hi{std::min(a.end().x, b.end().x), std::min(a.end().y, b.end().y)};
    if (hi.x <= lo.x || hi.y <= lo.y) return {lo, {}};
    return {lo, hi - lo};
}

void ClippedDrawing::draw(Canvas& canvas, const Rect2& clip,
                          const std::function<void(Canvas&)>& draw) {
    if (clip.size.x <= 0.0f || clip.size.y <= 0.0f) return;
    DrawList aside;
    // Identity and white: the vertices stay in local pixels with their own colours, and the
    // real canvas applies the node's transform, colour and material when they are passed on.
    Canvas local(aside, Transform2D{}, Color{}, 0, 0, 0, FlashMaterial{});
    draw(local);
    std::vector<DrawVertex> poly, scratch, out;
    const float x0 = clip.position.x, y0 = clip.position.y, x1 = clip.end().x, y1 = clip.end().y;
    for (const DrawCommand& command : aside.commands) {
        out.clear();
        for (uint32_t v = 0; v + 2 < command.vertex_count; v += 3) {
            const DrawVertex* tri = &aside.vertices[command.first_vertex + v];
            poly.assign(tri, tri + 3);
            cut(poly, scratch, [x0](const DrawVertex& p) { return p.position.x - x0; });
            cut(poly, scratch, [x1](const DrawVertex& p) { return x1 - p.position.x; });
            cut(poly, scratch, [y0](const DrawVertex& p) { return p.position.y - y0; });
            cut(poly, scratch, [y1](const DrawVertex& p) { return y1 - p.position.y; });
            for (size_t i = 1; i + 1 < poly.size(); ++i) {
                out.push_back(poly[0]);
                out.push_back(poly[i]);
                out.push_back(poly[i + 1]);
            }
        }
        if (!out.empty()) canvas.draw_triangles(out, command.texture);
    }
}

}  // namespace tarvik
