#include "engine/text/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/text/text_drawer.h"
#include "engine/text/truetype_check.h"

namespace tarvik {

struct Font::Face {
    stbtt_fontinfo info{};
};

namespace {

/// A glyph box beyond this many pixels per em unit of size is a damaged outline, not art.
constexpr int MAX_GLYPH_EXTENT_PER_SIZE = 4;

uint64_t glyph_key(int glyph_index, int size, int outline) {
    return (uint64_t(uint32_t(size)) << 40) | (uint64_t(uint32_t(outline)) << 32) |
           uint64_t(uint32_t(glyph_index));
}

bool places_no_glyph(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

/// Grows a coverage bitmap by `radius` pixels in every direction: each pixel takes the
/// strongest coverage within a disc around it, the disc's rim weighted by how far it reaches
/// into the pixel, so the outline stays smooth at any width.
std::vector<uint8_t> dilate(const std::vector<uint8_t>& src, int w, int h, int radius) {
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
        for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            const float weight = math::clamp(static_cast<float>(radius) + 0.5f - d, 0.0f, 1.0f);
            if (weight > 0.0f) taps.push_back({dx, dy, weight});
        }
    }
    const int out_w = w + 2 * radius;
    const int out_h = h + 2 * radius;
    std::vector<uint8_t> out(static_cast<size_t>(out_w) * static_cast<size_t>(out_h), 0);
    for (int y = 0; y < out_h; ++y) {
        for (int x = 0; x < out_w; ++x) {
            float best = 0.0f;
            for (const Tap& t : taps) {
                const int sx = x - radius + t.dx;
                const int sy = y - radius + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                best = std::max(best, src[static_cast<size_t>(sy) * w + sx] * t.weight);
            }
            out[static_cast<size_t>(y) * out_w + x] = static_cast<uint8_t>(std::lround(best));
        }
    }
    return out;
}

}  // namespace

// Text can only be drawn with a font, so creating one is what makes the canvas able to.
Font::Font() {
    TextDrawer::install();
}
Font::~Font() = default;

int Font::clamp_size(int size) {
    return math::clamp(size, MIN_SIZE, MAX_SIZE);
}
int Font::clamp_outline(int outline) {
    return math::clamp(outline, 0, MAX_OUTLINE);
}

bool Font::load_from_memory(std::vector<uint8_t> bytes, const std::string& where,
                            std::string* reason) {
    _face.reset();
    _glyphs.clear();
    _atlas.reset();
    const auto refuse = [&](const std::string& why) {
        if (reason) {
            *reason = why;
        } else {
            Log::error("Font: %s is not a usable font (%s)", where.c_str(), why.c_str());
        }
        return false;
    };
    std::string error;
    if (!TrueTypeCheck::validate(bytes, error)) return refuse(error);
    _bytes = std::move(bytes);
    auto face = std::make_unique<Face>();
    if (stbtt_InitFont(&face->info, _bytes.data(), 0) == 0) {
        _bytes.clear();
        return refuse("rejected by the rasteriser");
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    _ascent_units = ascent;
    _descent_units = -descent;
    _line_height_units = ascent - descent + gap;
    _face = std::move(face);
    return true;
}

float Font::_scale(int size) const {
    return stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(clamp_size(size)));
}

float Font::ascent(int size) const {
    return is_valid() ? std::round(_ascent_units * _scale(size)) : 0.0f;
}

float Font::descent(int size) const {
    return is_valid() ? std::round(_descent_units * _scale(size)) : 0.0f;
}

float Font::line_height(int size) const {
    return is_valid() ? std::round(_line_height_units * _scale(size)) : 0.0f;
}

// The character map may name glyphs the font does not have; those count as missing, since
// every table indexed by glyph is only as long as the glyph count.
int Font::_mapped_glyph(char32_t cp) const {
    const int glyph = stbtt_FindGlyphIndex(&_face->info, static_cast<int>(cp));
    return glyph > 0 && glyph < _face->info.numGlyphs ? glyph : 0;
}

bool Font::has_char(char32_t cp) const {
    return is_valid() && _mapped_glyph(cp) != 0;
}

int Font::glyph_index(char32_t cp) const {
    if (!is_valid()) return 0;
    const int glyph = _mapped_glyph(cp);
    if (glyph != 0) return glyph;
    return _mapped_glyph(Utf8Decoder::REPLACEMENT);
}

float Font::char_advance(char32_t cp, int size) const {
    if (!is_valid()) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_face->info, glyph_index(cp), &advance, &bearing);
    return advance * _scale(size);
}

float Font::kerning(char32_t left, char32_t right, int size) const {
    if (!is_valid()) return 0.0f;
    return stbtt_GetGlyphKernAdvance(&_face->info, glyph_index(left), glyph_index(right)) *
           _scale(size);
}

Font::Cursor Font::_start(int size) const {
    Cursor c;
    c.scale = _scale(size);
    c.line_height = line_height(size);
    return c;
}

// Glyphs are rasterised at whole-pixel pens, so each step is rounded on its own: rounding a
// running fractional pen instead would give the same pair 3 px here and 4 px there, and a
// word would seem to break where two such errors meet.
int Font::_advance(Cursor& c, char32_t cp, Vector2& pen) const {
    if (cp == U'\n') {
        ++c.line;
        c.pen_x = 0.0f;
        c.pending_advance = 0.0f;
        c.previous = -1;
        return -1;
    }
    if (places_no_glyph(cp)) return -1;
    const int glyph = glyph_index(cp);
    if (c.previous >= 0) {
        const float kern = stbtt_GetGlyphKernAdvance(&_face->info, c.previous, glyph) * c.scale;
        c.pen_x += std::round(c.pending_advance + kern);
    }
    pen = {c.pen_x, static_cast<float>(c.line) * c.line_height};
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_face->info, glyph, &advance, &bearing);
    c.pending_advance = advance * c.scale;
    c.widest = std::max(c.widest, c.pen_x + std::round(c.pending_advance));
    c.previous = glyph;
    return glyph;
}

Vector2 Font::string_size(std::string_view utf8, int size) const {
    if (!is_valid()) return {};
    Cursor c = _start(size);
    size_t pos = 0;
    Vector2 unused;
    while (pos < utf8.size()) _advance(c, Utf8Decoder::next(utf8, pos), unused);
    return {c.widest, static_cast<float>(c.line + 1) * c.line_height};
}

const Glyph& Font::glyph(int glyph_index, int size, int outline) const {
    size = clamp_size(size);
    outline = clamp_outline(outline);
    const uint64_t key = glyph_key(glyph_index, size, outline);
    auto it = _glyphs.find(key);
    if (it == _glyphs.end())
        it = _glyphs.emplace(key, _rasterise(glyph_index, size, outline)).first;
    return it->second;
}

Glyph Font::_rasterise(int glyph_index, int size, int outline) const {
    Glyph glyph;
    if (!is_valid() || glyph_index < 0 || glyph_index >= _face->info.numGlyphs ||
        stbtt_IsGlyphEmpty(&_face->info, glyph_index)) {
        return glyph;
    }
    const float scale = _scale(size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_face->info, glyph_index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0;
    int h = y1 - y0;
    const int limit = MAX_GLYPH_EXTENT_PER_SIZE * size + 16;
    if (w <= 0 || h <= 0 || w > limit || h > limit) return glyph;

    std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&_face->info, coverage.data(), w, h, w, scale, scale, glyph_index);
    if (outline > 0) {
        coverage = dilate(coverage, w, h, outline);
        w += 2 * outline;
        h += 2 * outline;
        x0 -= outline;
        y0 -= outline;
    }
    glyph.offset = {static_cast<float>(x0), static_cast<float>(y0)};
    if (auto place = _atlas_in_use().add(w, h, coverage)) glyph.region = *place;
    return glyph;
}

GlyphAtlas& Font::_atlas_in_use() const {
    if (!_atlas) _atlas = std::make_unique<GlyphAtlas>();
    return *_atlas;
}

}  // namespace tarvik
