// Canvas: the drawing calls a Drawable makes in its `_draw`, recorded into the frame's flat draw
// list as textured triangles. Every call is in the drawable's local coordinates; the canvas
// applies the node's global transform, its inherited colour and its flash material.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"

namespace tarvik {

class Font;

/// The hit-flash material: colours are mixed toward `flash_color` by `flash_amount` (0..1)
/// after the texture and the colour multiplier are applied.
struct FlashMaterial {
    Color flash_color{1.0f, 1.0f, 1.0f, 1.0f};
    float flash_amount = 0.0f;
    bool operator==(const FlashMaterial&) const = default;
};

/// One vertex of the draw list: position in view pixels ((0, 0) at the view's top-left, y
/// down), texture coordinate (0..1 across the texture, (0, 0) at its first pixel row) and the
/// colour the texel is multiplied by (components may exceed 1).
struct DrawVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

/// A run of triangles with one texture and one material, in draw order.
struct DrawCommand {
    int layer = 0;                     ///< screen layer number (the world is 0)
    int z_index = 0;                   ///< within the layer
    uint64_t order = 0;                ///< tree order, ties broken by call order inside a node
    const Texture* texture = nullptr;  ///< null: plain colour (a white texel)
    FlashMaterial material;
    uint32_t first_vertex = 0;  ///< into DrawList::vertices
    uint32_t vertex_count = 0;  ///< a multiple of 3
    /// Every pixel it paints is fully opaque (an opaque texture or region, colours with alpha
    /// 1 or more), so it may be drawn without blending: the picture is the same either way.
    bool opaque = false;
};

/// The frame's commands, sorted by (layer, z_index, order) before submission: a backend draws
/// them in list order, each as `vertex_count / 3` triangles, and needs no sorting of its own.
struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    void clear() {
        commands.clear();
        vertices.clear();
    }
};

/// Storage a canvas records into in place of a DrawList: commands, and vertices written where
/// they stand while there is room, so a frame's vertices can be laid out where they end up.
/// `grow` is asked when a call needs more room than is left.
class CanvasTarget {
public:
    std::vector<DrawCommand> commands;
    DrawVertex* vertices = nullptr;
    uint32_t vertex_count = 0;  ///< written so far
    uint32_t vertex_room = 0;   ///< writable from `vertices`

    /// Makes room for `count` vertices after the first `vertex_count`, keeping those: sets
    /// `vertices` and `vertex_room`.
    virtual void grow(uint32_t count) = 0;

protected:
    CanvasTarget() = default;
    // Moved, never copied: `vertices` may point into storage its owner moves along with it.
    CanvasTarget(CanvasTarget&&) noexcept = default;
    CanvasTarget& operator=(CanvasTarget&&) noexcept = default;
    ~CanvasTarget() = default;
};

/// Options for text drawn through the canvas.
struct TextStyle {
    int size = 16;  ///< pixel size
    Color color;
    int outline_size = 0;
    Color outline_color{0.0f, 0.0f, 0.0f, 1.0f};
    Vector2 shadow_offset;  ///< zero: no shadow
    Color shadow_color{0.0f, 0.0f, 0.0f, 0.0f};
};

class Canvas {
public:
    /// Draws text for draw_string; the text module installs it (the canvas knows no fonts).
    using StringDrawer = void (*)(Canvas& canvas, const Font& font, Vector2 baseline_position,
                                  std::string_view utf8, const TextStyle& style);
    static void set_string_drawer(StringDrawer drawer);

    /// Largest segment count of a circle or an arc.
    static constexpr int MAX_SEGMENTS = 1024;

    /// Records into `list` for one drawable: its global transform, the colour that multiplies
    /// everything it draws, its layer, z index, tree order and material.
    Canvas(DrawList& list, const Transform2D& xform, Color modulate, int layer, int z_index,
           uint64_t order, const FlashMaterial& material);
    /// The same, recording into `target`.
    Canvas(CanvasTarget& target, const Transform2D& xform, Color modulate, int layer, int z_index,
           uint64_t order, const FlashMaterial& material);

    /// An outline lies inside the rectangle, `width` pixels thick, so a 1-pixel frame covers
    /// exactly the rectangle's outer ring of pixels.
    void draw_rect(const Rect2& rect, Color color, bool filled = true, float width = 1.0f);
    /// An outline is a ring `width` thick centred on the radius.
    void draw_circle(Vector2 center, float radius, Color color, bool filled = true,
                     float width = 1.0f, int segments = 24);
    /// A ring piece `width` thick centred on the radius, from `start_angle` to `end_angle`.
    void draw_arc(Vector2 center, float radius, float start_angle, float end_angle, int segments,
                  Color color, float width = 1.0f);
    /// Lines are `width` thick, centred on the segment, with square ends at the points.
    void draw_line(Vector2 from, Vector2 to, Color color, float width = 1.0f);
    /// Segments meet in mitred joins (cut back where a corner is very sharp).
    void draw_polyline(std::span<const Vector2> points, Color color, float width = 1.0f,
                       bool closed = false);
    /// A filled simple polygon (triangulated by ear clipping), one colour or one per vertex.
    /// Without `uvs` a texture maps its pixels to the points one to one. Polygons that cannot
    /// be triangulated (crossing edges) draw nothing.
    void draw_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                      std::span<const Vector2> uvs = {}, const Texture* texture = nullptr);
    void draw_colored_polygon(std::span<const Vector2> points, Color color);
    void draw_texture(const Texture& texture, Vector2 position, Color modulate = {});
    /// The whole texture stretched over `dest`.
    void draw_texture_rect(const Texture& texture, const Rect2& dest, Color modulate = {});
    /// `src` in texture pixels; `flip_h`/`flip_v` mirror the region inside `dest`.
    void draw_texture_rect_region(const Texture& texture, const Rect2& dest, const Rect2& src,
                                  Color modulate = {}, bool flip_h = false, bool flip_v = false);
    /// As draw_texture_rect_region, for a region its caller found free of transparent pixels
    /// (once, when it chose the region): what it paints is opaque unless `modulate` or the
    /// canvas colour is translucent.
    void draw_opaque_texture_region(const Texture& texture, const Rect2& dest, const Rect2& src,
                                    Color modulate = {});
    /// Repeats the texture across `dest` at its natural size from its top-left corner; the
    /// tiles at the right and bottom edges are cut, not squeezed.
    void draw_texture_tiled(const Texture& texture, const Rect2& dest, Color modulate = {});
    void draw_string(const Font& font, Vector2 baseline_position, std::string_view utf8,
                     const TextStyle& style);
    /// Raw triangles in local coordinates (three vertices each); colours are multiplied by the
    /// canvas colour like everything else.
    void draw_triangles(std::span<const DrawVertex> vertices, const Texture* texture);

    /// Places the following calls: their coordinates go through `local` before the node's
    /// transform (a hitbox overlay draws each shape where it stands). Identity by default.
    void set_local_transform(const Transform2D& local);

    /// Lets this canvas continue the command the list ends with even when an earlier node
    /// recorded it (same texture, material and opacity, in the same layer and z index): what
    /// merging would make of them later anyway, without the copy. Off by default.
    void set_continues_earlier_nodes(bool continues) { _continues_earlier_nodes = continues; }

    /// Where local coordinates land: view transform times node transform times local one.
    const Transform2D& transform() const { return _xform; }
    Color modulate() const { return _modulate; }

private:
    /// Records into exactly one of `list` and `target`.
    Canvas(DrawList* list, CanvasTarget* target, const Transform2D& xform, Color modulate,
           int layer, int z_index, uint64_t order, const FlashMaterial& material);
    /// Appends vertices given in local coordinates, transformed and tinted, into a command.
    void _emit(std::span<const DrawVertex> local_vertices, const Texture* texture);
    /// Room for `count` more vertices in the command that continues this node's drawing;
    /// `opaque` says whether they paint only opaque pixels.
    DrawVertex* _begin(uint32_t count, const Texture* texture, bool opaque);
    void _quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);
    void _textured_quad(const Texture& texture, const Rect2& dest, const Rect2& uv, Color color,
                        bool opaque_texels);
    void _texture_region(const Texture& texture, const Rect2& dest, const Rect2& src,
                         Color modulate, bool flip_h, bool flip_v, bool opaque_texels);

    DrawList* _list = nullptr;  ///< one of the two is set
    CanvasTarget* _target = nullptr;
    Transform2D _node_xform;
    Transform2D _xform;
    Color _modulate;
    int _layer;
    int _z_index;
    uint64_t _order;
    FlashMaterial _material;
    bool _continues_earlier_nodes = false;
};

}  // namespace tarvik
