// StyleBox: the flat box a control draws behind itself: a fill, borders of their own width on
// each side, rounded corners, a hard shadow and the content margins that keep text and
// children off the border. Drawn without antialiasing, so pixel art stays crisp.
#pragma once

#include <array>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"

namespace tarvik {

enum Side : int { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

class StyleBox {
public:
    Color bg_color{0.6f, 0.6f, 0.6f, 1.0f};
    bool draw_center = true;
    /// Pixels per side, indexed by Side.
    std::array<int, 4> border_width{0, 0, 0, 0};
    Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
    /// The same radius on every corner, in pixels.
    int corner_radius = 0;
    /// A copy of the box's outline in this colour, drawn first at `shadow_offset`.
    Color shadow_color{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 shadow_offset;
    /// Content margins per side; a negative one means "the border's width".
    std::array<float, 4> content_margin{-1.0f, -1.0f, -1.0f, -1.0f};
    /// Kept for themes that ask for it; the box always draws without antialiasing.
    bool anti_aliased = false;

    void set_border_width_all(int width) { border_width = {width, width, width, width}; }
    void set_content_margin_all(float margin) { content_margin = {margin, margin, margin, margin}; }

    float margin(Side side) const;
    /// Left + right and top + bottom margins.
    Vector2 minimum_size() const;
    /// The part of `rect` left for content.
    Rect2 content_rect(const Rect2& rect) const;

    void draw(Canvas& canvas, const Rect2& rect) const;

private:
    void _draw_shape(Canvas& canvas, const Rect2& rect, int radius, Color color) const;
};

}  // namespace tarvik
