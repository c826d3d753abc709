/*
 * Turns shapes, textures and polygons into triangles, six vertices to a quad, with positions
 * transformed and colours multiplied by the canvas colour as they are recorded. The shape calls
 * work out local corners and pass them to a quad helper, or write triangles straight into the room
 * _begin gives them. _begin is the one place that touches the storage: it extends the last command
 * or opens a new one, in a DrawList or a CanvasTarget. Opacity is decided before _begin is called,
 * because it is part of what lets calls share a command. Text goes out through a hook shared by
 * all canvases.
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/render/polygon_triangulator.h"
#include "engine/render/texture.h"

namespace tarvik {

namespace {

Canvas::StringDrawer g_string_drawer = nullptr;

// A tiled fill of a tiny texture over a huge rectangle would make millions of quads; beyond this
// many in one call the remaining rows are left out.
constexpr size_t MAX_TILES_PER_CALL = 16384;
// Miter joins of very sharp corners are cut back to this many line widths.
constexpr float MITER_LIMIT = 2.0f;

// Fewer than 3 segments enclose no area, and the upper bound keeps one filled circle to 1024 * 3 =
// 3072 vertices.
int clamp_segments(int segments) {
    return math::clamp(segments, 3, Canvas::MAX_SEGMENTS);
}

// Moves the origin to the top-left when a size is negative: x 10 with width -4 becomes x 6 with
// width 4.
Rect2 normalized(const Rect2& r) {
    Rect2 out = r;
    if (out.size.x < 0.0f) {
        out.position.x += out.size.x;
        out.size.x = -out.size.x;
    }
    if (out.size.y < 0.0f) {
        out.position.y += out.size.y;
        out.size.y = -out.size.y;
    }
    return out;
}

// Colours are clamped to 1 where they are drawn, so alpha at or above 1 covers fully.
bool covers(Color tint) {
    return tint.a >= 1.0f;
}

// No texture means plain colour, so only the tint can make it translucent.
bool all_texels_opaque(const Texture* texture) {
    return texture == nullptr || texture->is_opaque();
}

// The direction turned a quarter: a segment along (1, 0) gives (0, 1). The points must differ,
// since equal ones have no direction.
Vector2 segment_normal(Vector2 a, Vector2 b) {
    const Vector2 d = (b - a).normalized();
    return {-d.y, d.x};
}

}  // namespace

void Canvas::set_string_drawer(StringDrawer drawer) {
    g_string_drawer = drawer;
}

Canvas::Canvas(DrawList& list, const Transform2D& xform, Color modulate, int layer, int z_index,
               uint64_t order, const FlashMaterial& material)
    : Canvas(&list, nullptr, xform, modulate, layer, z_index, order, material) {}

Canvas::Canvas(CanvasTarget& target, const Transform2D& xform, Color modulate, int layer,
               int z_index, uint64_t order, const FlashMaterial& material)
    : Canvas(nullptr, &target, xform, modulate, layer, z_index, order, material) {}

// Both transforms start as the node's; _node_xform then stays fixed as the base for
// set_local_transform.
Canvas::Canvas(DrawList* list, CanvasTarget* target, const Transform2D& xform, Color modulate,
               int layer, int z_index, uint64_t order, const FlashMaterial& material)
    : _list(list),
      _target(target),
      _node_xform(xform),
      _xform(xform),
      _modulate(modulate),
      _layer(layer),
      _z_index(z_index),
      _order(order),
      _material(material) {}

void Canvas::set_local_transform(const Transform2D& local) {
    // Built from the node's transform, not the current one, so a second call replaces the first
    // instead of adding to it.
    _xform = _node_xform * local;
}

// Returns room for exactly `count` vertices, already counted in the command, so the caller must
// fill them all. The pointer holds only until the next _begin, which may move the storage.
DrawVertex* Canvas::_begin(uint32_t count, const Texture* texture, bool opaque) {
    std::vector<DrawCommand>& commands = _target ? _target->commands : _list->commands;
    const auto base =
        _target ? _target->vertex_count : static_cast<uint32_t>(_list->vertices.size());
    // A command describes one unbroken run of vertices, so besides matching state its end must
    // meet `base`; otherwise a new command starts there.
    DrawCommand* last = commands.empty() ? nullptr : &commands.back();
    // Consecutive calls of one node with one texture continue the same command.
    if (last != nullptr && last->texture == texture &&
        (last->order == _order || _continues_earlier_nodes) && last->layer == _layer &&
        last->z_index == _z_index && last->material == _material && last->opaque == opaque &&
        last->first_vertex + last->vertex_count == base) {
        last->vertex_count += count;
    } else {
        commands.push_back({_layer, _z_index, _order, texture, _material, base, count, opaque});
    }
    if (_target != nullptr) {
        // Written in place: no vertex is initialised only to be overwritten.
        if (base + count > _target->vertex_room) _target->grow(count);
        // Raised only after grow, which keeps the first vertex_count vertices and so must still
        // see the old count. With 90 written and room for 100, a call for 12 needs 102 and grows
        // first.
        _target->vertex_count = base + count;
        return _target->vertices + base;
    }
    _list->vertices.resize(base + count);
    return &_list->vertices[base];
}

void Canvas::_emit(std::span<const DrawVertex> local_vertices, const Texture* texture) {
    // Returning here keeps a command with no vertices out of the list.
    if (local_vertices.empty()) return;
    // One translucent vertex makes the whole call non-opaque, because colours blend across a
    // triangle.
    const bool opaque =
        all_texels_opaque(texture) &&
        std::all_of(local_vertices.begin(), local_vertices.end(),
                    [this](const DrawVertex& v) { return covers(v.color * _modulate); });
    DrawVertex* out = _begin(static_cast<uint32_t>(local_vertices.size()), texture, opaque);
    for (const DrawVertex& v : local_vertices) {
        *out++ = {_xform.xform(v.position), v.uv, v.color * _modulate};
    }
}

void Canvas::_quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    const Color tint = color * _modulate;
    DrawVertex* out = _begin(6, nullptr, covers(tint));
    // Two triangles sharing the diagonal a-c, so the corners must be given in order around the
    // outline.
    const Vector2 corners[6] = {a, b, c, a, c, d};
    for (const Vector2& p : corners) *out++ = {_xform.xform(p), {}, tint};
}

void Canvas::_textured_quad(const Texture& texture, const Rect2& dest, const Rect2& uv, Color color,
                            bool opaque_texels) {
    const Color tint = color * _modulate;
    const Vector2 p0 = dest.position, p1 = dest.end();
    const Vector2 t0 = uv.position, t1 = uv.end();
    DrawVertex* out = _begin(6, &texture, opaque_texels && covers(tint));
    *out++ = {_xform.xform(p0), t0, tint};
    *out++ = {_xform.xform({p1.x, p0.y}), {t1.x, t0.y}, tint};
    *out++ = {_xform.xform(p1), t1, tint};
    *out++ = {_xform.xform(p0), t0, tint};
    *out++ = {_xform.xform(p1), t1, tint};
    *out++ = {_xform.xform({p0.x, p1.y}), {t0.x, t1.y}, tint};
}

void Canvas::draw_rect(const Rect2& rect, Color color, bool filled, float width) {
    const Rect2 r = normalized(rect);
    const Vector2 p = r.position, e = r.end();
    if (filled) {
        _quad(p, {e.x, p.y}, e, {p.x, e.y}, color);
        return;
    }
    // The bands cannot be thicker than half the shorter side: a 10 x 4 rectangle with width 3 gets
    // w = 2.
    const float w = std::min({width, r.size.x * 0.5f, r.size.y * 0.5f});
    if (!(w > 0.0f)) return;
    // Four bands that do not overlap, so a translucent frame has even corners.
    _quad(p, {e.x, p.y}, {e.x, p.y + w}, {p.x, p.y + w}, color);
    _quad({p.x, e.y - w}, {e.x, e.y - w}, e, {p.x, e.y}, color);
    // When top and bottom bands already meet, as in that 10 x 4 case (4 > 4 is false), there is no
    // height left for the sides.
    if (r.size.y > 2.0f * w) {
        _quad({p.x, p.y + w}, {p.x + w, p.y + w}, {p.x + w, e.y - w}, {p.x, e.y - w}, color);
        _quad({e.x - w, p.y + w}, {e.x, p.y + w}, {e.x, e.y - w}, {e.x - w, e.y - w}, color);
    }
}

void Canvas::draw_circle(Vector2 center, float radius, Color color, bool filled, float width,
                         int segments) {
    segments = clamp_segments(segments);
    if (!filled) {
        draw_arc(center, radius, 0.0f, math::TAU, segments, color, width);
        return;
    }
    // Written as a negation so that a NaN radius is rejected too.
    if (!(radius > 0.0f)) return;
    const Color tint = color * _modulate;
    // A fan around the centre, one triangle per segment: the default 24 segments take 72 vertices,
    // reserved in one go.
    DrawVertex* out = _begin(static_cast<uint32_t>(segments) * 3, nullptr, covers(tint));
    const Vector2 c = _xform.xform(center);
    Vector2 prev = _xform.xform(center + Vector2{radius, 0.0f});
    for (int i = 1; i <= segments; ++i) {
        // Computed from i each time rather than by adding a step, so rounding errors do not build
        // up around the circle.
        const float angle = math::TAU * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 next = _xform.xform(center + Vector2::from_angle(angle) * radius);
        *out++ = {c, {}, tint};
        *out++ = {prev, {}, tint};
        *out++ = {next, {}, tint};
        prev = next;
    }
}

void Canvas::draw_arc(Vector2 center, float radius, float start_angle, float end_angle,
                      int segments, Color color, float width) {
    segments = clamp_segments(segments);
    if (!(radius > 0.0f) || !(width > 0.0f)) return;
    // A ring wider than its diameter closes in the middle: radius 2 and width 6 give inner 0, not
    // -1, and outer 5.
    const float inner = std::max(radius - width * 0.5f, 0.0f);
    const float outer = radius + width * 0.5f;
    // May be negative; the arc is then stepped the other way round.
    const float span = end_angle - start_angle;
    Vector2 dir = Vector2::from_angle(start_angle);
    for (int i = 1; i <= segments; ++i) {
        const float angle =
            start_angle + span * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 next = Vector2::from_angle(angle);
        _quad(center + dir * inner, center + dir * outer, center + next * outer,
              center + next * inner, color);
        // The next piece starts on the very direction this one ended on, so the two share an edge
        // without a gap.
        dir = next;
    }
}

void Canvas::draw_line(Vector2 from, Vector2 to, Color color, float width) {
    if (from == to || !(width > 0.0f)) return;
    // Half the width goes to each side: width 4 moves the corners 2 away from the segment.
    const Vector2 n = segment_normal(from, to) * (width * 0.5f);
    _quad(from + n, to + n, to - n, from - n, color);
}

void Canvas::draw_polyline(std::span<const Vector2> points, Color color, float width, bool closed) {
    if (!(width > 0.0f)) return;
    // Repeated points would have no direction; drop them first.
    std::vector<Vector2> pts;
    pts.reserve(points.size());
    for (const Vector2& p : points) {
        // Only neighbouring repeats are dropped; a path may still return to an earlier point.
        if (pts.empty() || pts.back() != p) pts.push_back(p);
    }
    // Closing adds the last segment itself, so a final point equal to the first would give that
    // segment no length.
    if (closed && pts.size() > 2 && pts.front() == pts.back()) pts.pop_back();
    const size_t n = pts.size();
    if (n < 2) return;
    // Closing two points would draw the same segment twice, which shows when the colour is
    // translucent.
    if (n == 2) closed = false;
    const float half = width * 0.5f;
    // One offset per point, used by both segments that meet there, so their edges join exactly.
    std::vector<Vector2> offsets(n);
    for (size_t i = 0; i < n; ++i) {
        const bool has_prev = closed || i > 0;
        const bool has_next = closed || i + 1 < n;
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: point 0
        // of 4 gets (0 + 3) % 4 = 3.
        const Vector2 n_in = has_prev ? segment_normal(pts[(i + n - 1) % n], pts[i]) : Vector2{};
        const Vector2 n_out = has_next ? segment_normal(pts[i], pts[(i + 1) % n]) : Vector2{};
        // An open end has just one segment, so its normal alone gives a square end.
        if (!has_prev || !has_next) {
            offsets[i] = (has_prev ? n_in : n_out) * half;
            continue;
        }
        const Vector2 miter = (n_in + n_out).normalized();
        // Cosine of half the turn. The offset grows as it shrinks: at a right angle it is about
        // 0.707, so width 4 gives 2 / 0.707 = 2.83, well under the cap of 8. The cap takes over
        // below 0.25.
        const float cos_half = miter.dot(n_out);
        // Caught before the division below, which would otherwise be by nearly zero.
        if (miter == Vector2{} || cos_half < 1e-3f) {
            offsets[i] = n_out * half;  // the line turns straight back
            continue;
        }
        offsets[i] = miter * std::min(half / cos_half, width * MITER_LIMIT);
    }
    const size_t segment_count = closed ? n : n - 1;
    for (size_t i = 0; i < segment_count; ++i) {
        const size_t j = (i + 1) % n;
        _quad(pts[i] + offsets[i], pts[j] + offsets[j], pts[j] - offsets[j], pts[i] - offsets[i],
              color);
    }
}

void Canvas::draw_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                          std::span<const Vector2> uvs, const Texture* texture) {
    std::vector<uint32_t> indices;
    if (!PolygonTriangulator::triangulate(points, indices) || indices.empty()) return;
    // With fewer colours than points the first one is used for the whole polygon.
    const bool per_vertex = colors.size() >= points.size();
    const Color single = colors.empty() ? Color{} : colors[0];
    const bool has_uvs = uvs.size() >= points.size();
    // Turns pixels into texture coordinates: on a texture 64 wide, x = 32 maps to 0.5. Stays zero
    // without a usable size, which avoids dividing by zero.
    const Vector2 texel = texture && texture->width() > 0 && texture->height() > 0
                              ? Vector2{1.0f / texture->size().x, 1.0f / texture->size().y}
                              : Vector2{};
    // Looks only at vertices the triangles use, with the same colour choice as the loop below.
    const bool opaque =
        all_texels_opaque(texture) && std::all_of(indices.begin(), indices.end(), [&](uint32_t i) {
            return covers((per_vertex ? colors[i] : single) * _modulate);
        });
    DrawVertex* out = _begin(static_cast<uint32_t>(indices.size()), texture, opaque);
    for (const uint32_t i : indices) {
        const Vector2 uv = has_uvs ? uvs[i] : points[i] * texel;
        *out++ = {_xform.xform(points[i]), uv, (per_vertex ? colors[i] : single) * _modulate};
    }
}

void Canvas::draw_colored_polygon(std::span<const Vector2> points, Color color) {
    draw_polygon(points, std::span<const Color>(&color, 1));
}

void Canvas::draw_texture(const Texture& texture, Vector2 position, Color modulate) {
    draw_texture_rect(texture, {position, texture.size()}, modulate);
}

void Canvas::draw_texture_rect(const Texture& texture, const Rect2& dest, Color modulate) {
    // An empty texture has no texels to show, so no command is recorded for it.
    if (texture.width() == 0 || texture.height() == 0) return;
    _textured_quad(texture, dest, {0.0f, 0.0f, 1.0f, 1.0f}, modulate, texture.is_opaque());
}

void Canvas::draw_texture_rect_region(const Texture& texture, const Rect2& dest, const Rect2& src,
                                      Color modulate, bool flip_h, bool flip_v) {
    _texture_region(texture, dest, src, modulate, flip_h, flip_v, texture.is_opaque());
}

void Canvas::draw_opaque_texture_region(const Texture& texture, const Rect2& dest, const Rect2& src,
                                        Color modulate) {
    // Passing true instead of asking the texture lets a solid region of a partly transparent
    // texture go into an opaque command.
    _texture_region(texture, dest, src, modulate, false, false, true);
}

void Canvas::_texture_region(const Texture& texture, const Rect2& dest, const Rect2& src,
                             Color modulate, bool flip_h, bool flip_v, bool opaque_texels) {
    if (texture.width() == 0 || texture.height() == 0) return;
    const Vector2 inv{1.0f / texture.size().x, 1.0f / texture.size().y};
    Rect2 uv{src.position * inv, src.size * inv};
    // Starts from the far edge and runs backwards: position 0.25 with size 0.5 becomes 0.75 with
    // size -0.5. `dest` is untouched, so only the picture is mirrored.
    if (flip_h) {
        uv.position.x += uv.size.x;
        uv.size.x = -uv.size.x;
    }
    if (flip_v) {
        uv.position.y += uv.size.y;
        uv.size.y = -uv.size.y;
    }
    _textured_quad(texture, dest, uv, modulate, opaque_texels);
}

void Canvas::draw_texture_tiled(const Texture& texture, const Rect2& dest, Color modulate) {
    if (texture.width() == 0 || texture.height() == 0) return;
    // The loops count up from zero, so a negative size would draw nothing if it were not turned
    // round first.
    const Rect2 r = normalized(dest);
    const Vector2 tile = texture.size();
    const bool opaque = texture.is_opaque();
    size_t tiles = 0;
    for (float y = 0.0f; y < r.size.y; y += tile.y) {
        // Edge tiles are cut together with their texture coordinates: a 64-pixel tile over 100
        // pixels leaves 36 for the second, which samples up to 36 / 64 = 0.5625.
        const float h = std::min(tile.y, r.size.y - y);
        for (float x = 0.0f; x < r.size.x; x += tile.x) {
            // Counted over the whole call, so the cut can fall in the middle of a row. What was
            // recorded before it is still drawn, and the warning is logged once, not every frame.
            if (++tiles > MAX_TILES_PER_CALL) {
                static bool warned = false;
                if (!warned) {
                    Log::warning("Canvas: tiled fill cut at %zu tiles", MAX_TILES_PER_CALL);
                    warned = true;
                }
                return;
            }
            const float w = std::min(tile.x, r.size.x - x);
            _textured_quad(texture, {r.position + Vector2{x, y}, {w, h}},
                           {0.0f, 0.0f, w / tile.x, h / tile.y}, modulate, opaque);
        }
    }
}

void Canvas::draw_string(const Font& font, Vector2 baseline_position, std::string_view utf8,
                         const TextStyle& style) {
    if (g_string_drawer == nullptr) {
        static bool warned = false;
        if (!warned) {
            Log::warning("Canvas: no text drawer installed; strings are not drawn");
            warned = true;
        }
        return;
    }
    // The drawer receives this canvas, so what it draws through it gets the same transform, colour
    // and order as the node's other calls.
    g_string_drawer(*this, font, baseline_position, utf8, style);
}

void Canvas::draw_triangles(std::span<const DrawVertex> vertices, const Texture* texture) {
    // Leftover vertices are dropped, 8 becoming 6, because a command's count must stay a multiple
    // of 3.
    _emit(vertices.first(vertices.size() - vertices.size() % 3), texture);
}

}  // namespace tarvik
