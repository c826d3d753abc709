// TextDrawer: what Canvas::draw_string does. The canvas knows no fonts, so the text module
// installs this drawer into it; every Font installs it when created, so any text that has a
// font to draw with is drawn.
#pragma once

#include <string_view>

#include "engine/core/math_types.h"
#include "engine/render/canvas.h"
#include "engine/text/text_fwd.h"

namespace tarvik {

class TextDrawer {
public:
    /// Makes Canvas::draw_string draw through `draw`. Harmless to call again.
    static void install();

    /// Lays the text out from `baseline_position` (the pen on the first baseline) and records
    /// its glyph quads with the font's atlas: the shadow first, then the outline, then the
    /// letters, so no letter's outline covers its neighbour.
    static void draw(Canvas& canvas, const Font& font, Vector2 baseline_position,
                     std::string_view utf8, const TextStyle& style);
};

}  // namespace tarvik
