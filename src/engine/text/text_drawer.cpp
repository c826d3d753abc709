/*
 * Turns a string into textured triangles and records them on a canvas in one draw_triangles call.
 * draw runs add_pass up to three times over one shared vertex list, each pass laying the text out
 * again with its own origin, colour or outline width. Only then does it fetch the atlas texture
 * and scale the texture coordinates.
 */
#include "engine/text/text_drawer.h"

#include <vector>

#include "engine/render/texture.h"
#include "engine/text/font.h"

namespace tarvik {

namespace {

/// Appends the glyph quads of one pass; texture coordinates stay in atlas pixels until every
/// glyph is in, since the atlas may grow while they are added.
void add_pass(std::vector<DrawVertex>& out, const Font& font, std::string_view utf8, int size,
              int outline, Vector2 origin, Color color) {
    // Returning before the layout also keeps the glyphs of an unseen pass from being rasterised
    // into the atlas.
    if (color.a <= 0.0f) return;
    font.layout(utf8, size, [&](int glyph_index, Vector2 pen) {
        const Glyph& glyph = font.glyph(glyph_index, size, outline);
        const ImageRect& r = glyph.region;
        if (r.width == 0 || r.height == 0) return;
        const Vector2 p0 = origin + pen + glyph.offset;
        const Vector2 p1 = p0 + Vector2{static_cast<float>(r.width), static_cast<float>(r.height)};
        const Vector2 t0{static_cast<float>(r.x), static_cast<float>(r.y)};
        const Vector2 t1 = t0 + Vector2{static_cast<float>(r.width), static_cast<float>(r.height)};
        out.push_back({p0, t0, color});
        out.push_back({{p1.x, p0.y}, {t1.x, t0.y}, color});
        out.push_back({p1, t1, color});
        out.push_back({p0, t0, color});
        out.push_back({p1, t1, color});
        out.push_back({{p0.x, p1.y}, {t0.x, t1.y}, color});
    });
}

}  // namespace

void TextDrawer::install() {
    Canvas::set_string_drawer(&TextDrawer::draw);
}

void TextDrawer::draw(Canvas& canvas, const Font& font, Vector2 baseline_position,
                      std::string_view utf8, const TextStyle& style) {
    if (!font.is_valid() || utf8.empty()) return;
    const int size = Font::clamp_size(style.size);
    const int outline = Font::clamp_outline(style.outline_size);

    std::vector<DrawVertex> vertices;
    // A code point takes at least one byte, so the byte count bounds the glyphs: 5 letters with an
    // outline reserve 5 * 6 * 2 = 60 vertices. A shadow is not counted and may make the vector
    // grow.
    vertices.reserve(utf8.size() * 6 * (outline > 0 ? 2 : 1));
    if (style.shadow_offset != Vector2{}) {
        add_pass(vertices, font, utf8, size, outline, baseline_position + style.shadow_offset,
                 style.shadow_color);
    }
    if (outline > 0) {
        add_pass(vertices, font, utf8, size, outline, baseline_position, style.outline_color);
    }
    add_pass(vertices, font, utf8, size, 0, baseline_position, style.color);
    if (vertices.empty()) return;

    // Has to follow the last pass, whose glyphs may have made the atlas taller: pixel row 64 is
    // 0.5 in a picture 128 high but 0.25 once it is 256.
    const Texture* atlas = font.atlas_texture();
    const Vector2 texel{1.0f / static_cast<float>(atlas->width()),
                        1.0f / static_cast<float>(atlas->height())};
    for (DrawVertex& v : vertices) v.uv = v.uv * texel;
    canvas.draw_triangles(vertices, atlas);
}

}  // namespace tarvik
