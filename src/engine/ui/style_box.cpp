/*
 * Serves layout and drawing from the same settings. margin() resolves each side, and minimum_size
 * and content_rect build on it, so the space a control asks for matches what its content loses.
 * draw() layers filled shapes from back to front: shadow, border, then fill. _draw_shape makes
 * each a plain rectangle or a rounded polygon.
 */
#include "engine/ui/style_box.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/canvas.h"

namespace tarvik {

namespace {

constexpr int CORNER_SEGMENTS = 4;
constexpr float HALF_PI = 1.5707963f;

}  // namespace

float StyleBox::margin(Side side) const {
    // Only a negative margin falls back to the border: with a border of 3, -1 gives 3 but 0 stays
    // 0, and content then overlaps the border.
    const float m = content_margin[side];
    return m >= 0.0f ? m : static_cast<float>(border_width[side]);
}

Vector2 StyleBox::minimum_size() const {
    return {margin(SIDE_LEFT) + margin(SIDE_RIGHT), margin(SIDE_TOP) + margin(SIDE_BOTTOM)};
}

Rect2 StyleBox::content_rect(const Rect2& rect) const {
    const Vector2 begin{margin(SIDE_LEFT), margin(SIDE_TOP)};
    // A box smaller than its margins leaves an empty area, not a negative one: 10 wide with
    // margins of 8 and 8 gives width 0.
    return {rect.position + begin,
            {std::max(0.0f, rect.size.x - minimum_size().x),
             std::max(0.0f, rect.size.y - minimum_size().y)}};
}

void StyleBox::_draw_shape(Canvas& canvas, const Rect2& rect, int radius, Color color) const {
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f || color.a <= 0.0f) return;
    // Held to half the shorter side so opposite corners cannot cross: radius 10 on a 30x12 box
    // becomes 6.
    const float r = std::min({static_cast<float>(radius), rect.size.x / 2, rect.size.y / 2});
    if (r < 1.0f) {
        canvas.draw_rect(rect, color);
        return;
    }
    // Corners are stepped arcs; the points go clockwise from the top-left corner's start.
    const Vector2 centres[4] = {rect.position + Vector2{r, r},
                                {rect.end().x - r, rect.position.y + r},
                                rect.end() - Vector2{r, r},
                                {rect.position.x + r, rect.end().y - r}};
    std::vector<Vector2> points;
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, corner 0 starts at half a turn, its leftmost point, and sweeps to
        // its top. Each next corner starts a quarter turn later, so centres must keep this order.
        // Each arc adds five points, twenty in all.
        const float start = HALF_PI * static_cast<float>(corner + 2);
        for (int s = 0; s <= CORNER_SEGMENTS; ++s) {
            const float angle = start + HALF_PI * static_cast<float>(s) / CORNER_SEGMENTS;
            points.push_back(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * r);
        }
    }
    canvas.draw_colored_polygon(points, color);
}

void StyleBox::draw(Canvas& canvas, const Rect2& rect) const {
    if (shadow_color.a > 0.0f) {
        _draw_shape(canvas, {rect.position + shadow_offset, rect.size}, corner_radius,
                    shadow_color);
    }
    const bool has_border =
        std::any_of(border_width.begin(), border_width.end(), [](int w) { return w > 0; });
    const Rect2 inner{
        rect.position + Vector2{static_cast<float>(border_width[SIDE_LEFT]),
                                static_cast<float>(border_width[SIDE_TOP])},
        rect.size -
            Vector2{static_cast<float>(border_width[SIDE_LEFT] + border_width[SIDE_RIGHT]),
                    static_cast<float>(border_width[SIDE_TOP] + border_width[SIDE_BOTTOM])}};
    // Reduced by the widest border: radius 6 with borders of 1 and 2 gives 4, and a border wider
    // than the radius gives square inner corners.
    const int inner_radius =
        std::max(0, corner_radius - *std::max_element(border_width.begin(), border_width.end()));
    if (has_border && draw_center) {
        // The border is the outer shape with the inner one drawn over it.
        _draw_shape(canvas, rect, corner_radius, border_color);
        if (draw_center) _draw_shape(canvas, inner, inner_radius, bg_color);
        return;
    }
    if (draw_center) _draw_shape(canvas, rect, corner_radius, bg_color);
    if (!has_border) return;
    const auto w = [this](Side s) { return static_cast<float>(border_width[s]); };
    // Without a fill the middle must stay open, which nested solid shapes cannot do, so each side
    // is a straight strip and corner_radius plays no part.
    canvas.draw_rect({rect.position, {rect.size.x, w(SIDE_TOP)}}, border_color);
    canvas.draw_rect(
        {{rect.position.x, rect.end().y - w(SIDE_BOTTOM)}, {rect.size.x, w(SIDE_BOTTOM)}},
        border_color);
    canvas.draw_rect({rect.position, {w(SIDE_LEFT), rect.size.y}}, border_color);
    canvas.draw_rect(
        {{rect.end().x - w(SIDE_RIGHT), rect.position.y}, {w(SIDE_RIGHT), rect.size.y}},
        border_color);
}

}  // namespace tarvik
