/*
 * Draws a filled rectangle whose size is looked up at each draw, so with fill_view on it follows
 * the view, and outside a graph it uses `size`.
 */
#include "engine/render/color_rect.h"

#include "engine/render/viewport.h"

namespace tarvik {

ColorRect::ColorRect() = default;

void ColorRect::bind(ClassBuilder<ColorRect>& b) {
    b.property("size", &ColorRect::size)
        .property("color", &ColorRect::color)
        .property("fill_view", &ColorRect::fill_view);
}

Rect2 ColorRect::rect() const {
    if (fill_view && is_inside_tree()) return {{}, graph()->extension<Viewport>().view_size()};
    return {{}, size};
}

void ColorRect::_draw(Canvas& canvas) {
    canvas.draw_rect(rect(), color);
}

}  // namespace tarvik
