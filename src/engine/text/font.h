// Font: a TrueType face loaded from a packaged ".ttf" file ("assets/fonts/dejavu_sans"), usable
// at any pixel size. Measuring needs no GPU, so the UI's word wrap works headless; glyphs are
// rasterised on first use into one atlas shared by every size, outline width and colour.
// Sizes are pixels per em; all metrics are pixels with y growing downward from the baseline.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/image.h"
#include "engine/render/render_fwd.h"
#include "engine/resource/resource.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/utf8_decoder.h"

namespace tarvik {

/// One rasterised glyph at one size and outline width.
struct Glyph {
    ImageRect region;  ///< in the atlas; empty for glyphs without ink (a space)
    Vector2 offset;    ///< from the pen on the baseline to the region's top-left corner
};

class Font : public Resource {
    TARVIK_CLASS(Font, Resource)

public:
    /// Bounds on sizes and outline widths asked by scenes and themes, in pixels.
    static constexpr int MIN_SIZE = 1;
    static constexpr int MAX_SIZE = 256;
    static constexpr int MAX_OUTLINE = 16;

    Font();
    ~Font() override;

    /// Reads a TrueType file's bytes. Returns false with an error line beginning "Font:" and
    /// `where` when they do not hold a usable font; the font then measures and draws nothing.
    /// Given `reason`, the fault is put there instead of logged, for a caller that tells it.
    bool load_from_memory(std::vector<uint8_t> bytes, const std::string& where,
                          std::string* reason = nullptr);
    bool is_valid() const { return _face != nullptr; }

    /// Distance from the baseline up to the top of the tallest letters, rounded.
    float ascent(int size) const;
    /// Distance from the baseline down to the lowest descenders, rounded (positive).
    float descent(int size) const;
    /// Distance between two baselines, rounded.
    float line_height(int size) const;
    bool has_char(char32_t code_point) const;
    /// Pen advance of one character (no kerning), in pixels, unrounded.
    float char_advance(char32_t code_point, int size) const;
    /// The adjustment between two characters (negative pulls them together).
    float kerning(char32_t left, char32_t right, int size) const;
    /// Width of the widest line and the height of all lines ('\n' breaks lines), both whole
    /// pixels; the same layout draw_string uses, without outline or shadow.
    Vector2 string_size(std::string_view utf8, int size) const;

    /// Calls `fn(glyph_index, pen)` for each glyph of the text laid out from (0, 0) on the first
    /// baseline, pen on whole pixels: each glyph steps the pen by its advance plus the kerning
    /// with the next, rounded, so a letter pair is the same distance apart wherever it stands.
    /// Drawing and measuring share it so they always agree.
    template <class Fn>
    void layout(std::string_view utf8, int size, Fn&& fn) const;

    /// The glyph at this size and outline width, rasterised into the atlas on first use.
    const Glyph& glyph(int glyph_index, int size, int outline = 0) const;
    /// Index of the glyph drawn for a code point: the font's own, else its replacement
    /// character, else the font's "missing" box (0).
    int glyph_index(char32_t code_point) const;
    /// The atlas texture, refreshed with glyphs added since the last call.
    const Texture* atlas_texture() const { return _atlas_in_use().texture(); }
    const Image& atlas_image() const { return _atlas_in_use().image(); }
    /// Glyphs rasterised so far, over all sizes and outlines.
    size_t cached_glyph_count() const { return _glyphs.size(); }

    static int clamp_size(int size);
    static int clamp_outline(int outline);

private:
    struct Face;
    /// Where the layout stands: the previous glyph's pen on the current line (whole pixels),
    /// its unrounded advance and index (for kerning), lines so far and the widest line.
    struct Cursor {
        float scale = 0.0f;
        float line_height = 0.0f;
        float pen_x = 0.0f;
        float pending_advance = 0.0f;
        float widest = 0.0f;
        int line = 0;
        int previous = -1;
    };

    Cursor _start(int size) const;
    /// Moves the cursor over one code point; returns the glyph to place at `pen`, or -1 when
    /// the code point places none (a line break, a control character).
    int _advance(Cursor& cursor, char32_t code_point, Vector2& pen) const;
    float _scale(int size) const;
    int _mapped_glyph(char32_t cp) const;
    Glyph _rasterise(int glyph_index, int size, int outline) const;
    /// The atlas, made on first use: a font that only measures (a headless run's) needs none.
    GlyphAtlas& _atlas_in_use() const;

    std::vector<uint8_t> _bytes;
    std::unique_ptr<Face> _face;
    int _line_height_units = 0;
    int _ascent_units = 0;
    int _descent_units = 0;  ///< positive
    // Caches filled while drawing: logically the font does not change.
    mutable std::unique_ptr<GlyphAtlas> _atlas;
    mutable std::map<uint64_t, Glyph> _glyphs;
};

template <class Fn>
void Font::layout(std::string_view utf8, int size, Fn&& fn) const {
    if (!is_valid()) return;
    Cursor cursor = _start(size);
    size_t pos = 0;
    while (pos < utf8.size()) {
        Vector2 pen;
        const int glyph = _advance(cursor, Utf8Decoder::next(utf8, pos), pen);
        if (glyph >= 0) fn(glyph, pen);
    }
}

}  // namespace tarvik
