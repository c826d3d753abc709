// Draw lists for the renderer's tests, built by hand: one command per quad, laid out as the
// canvas records a texture drawn over a rectangle.
#pragma once

#include <cstdint>

#include "engine/core/math_types.h"
#include "engine/render/canvas.h"

namespace tarvik {

/// Appends one command: a quad over `rect` (view pixels) showing the whole texture (a plain
/// colour without one). `opaque` is what the canvas would have said of its pixels.
inline void quad(DrawList& list, const Rect2& rect, Color color, const Texture* texture = nullptr,
                 FlashMaterial material = {}, bool opaque = false) {
    const auto first = static_cast<uint32_t>(list.vertices.size());
    const Vector2 a = rect.position, b = rect.end();
    list.vertices.push_back({a, {0, 0}, color});
    list.vertices.push_back({{b.x, a.y}, {1, 0}, color});
    list.vertices.push_back({b, {1, 1}, color});
    list.vertices.push_back({a, {0, 0}, color});
    list.vertices.push_back({b, {1, 1}, color});
    list.vertices.push_back({{a.x, b.y}, {0, 1}, color});
    DrawCommand c;
    c.texture = texture;
    c.material = material;
    c.first_vertex = first;
    c.vertex_count = 6;
    c.order = list.commands.size();
    c.opaque = opaque;
    list.commands.push_back(c);
}

}  // namespace tarvik
