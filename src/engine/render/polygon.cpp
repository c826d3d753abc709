/*
 * Keeps an outline and passes it to the canvas on each draw. set_points test-fills it once, so a
 * bad outline is reported when it is set and not on every frame.
 */
#include "engine/render/polygon.h"

#include "engine/core/log.h"
#include "engine/render/polygon_triangulator.h"
#include "engine/render/texture.h"

namespace tarvik {

Polygon::Polygon() = default;
Polygon::~Polygon() = default;

void Polygon::bind(ClassBuilder<Polygon>& b) {
    b.property("points", &Polygon::points, &Polygon::set_points)
        .property("color", &Polygon::color)
        .property("vertex_colors", &Polygon::vertex_colors)
        .property("texture", &Polygon::texture, &Polygon::set_texture,
                  PROPERTY_STORED | PROPERTY_RESOURCE_PATH);
}

void Polygon::set_points(std::vector<Vector2> points) {
    _points = std::move(points);
    std::vector<uint32_t> indices;
    // The indices are discarded; only success matters here. Fewer than three points bring no
    // warning, as _draw skips them.
    if (_points.size() >= 3 && !PolygonTriangulator::triangulate(_points, indices)) {
        Log::warning("Polygon: %s has an outline that cannot be filled (%zu points)",
                     name().c_str(), _points.size());
    }
}

void Polygon::_draw(Canvas& canvas) {
    if (_points.size() < 3) return;
    // With too few colours for the points, the whole list is ignored and `color` is passed as a
    // span of one.
    if (vertex_colors.size() >= _points.size()) {
        canvas.draw_polygon(_points, vertex_colors, {}, _texture.get());
    } else {
        canvas.draw_polygon(_points, std::span<const Color>(&color, 1), {}, _texture.get());
    }
}

}  // namespace tarvik
