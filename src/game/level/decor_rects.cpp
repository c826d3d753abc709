/*
 * Draws parallel lists of rectangles and colours, tiled with the texture when one is set.
 */
#include "game/level/decor_rects.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace tarvik {

DecorRects::DecorRects() = default;
DecorRects::~DecorRects() = default;

void DecorRects::bind(ClassBuilder<DecorRects>& b) {
    b.property("rects", &DecorRects::rects)
        .property("colors", &DecorRects::colors)
        .property("texture", &DecorRects::texture, &DecorRects::set_texture,
                  PROPERTY_STORED | PROPERTY_RESOURCE_PATH);
}

size_t DecorRects::rect_count() const {
    // Incomplete entries are dropped: 10 floats make 2 whole rectangles, so with 3 colours 2 are
    // drawn and _draw stays inside both lists.
    return std::min(colors.size(), rects.size() / 4);
}

// Not range-checked: index must be below rect_count(). Index 1 reads floats 4 to 7.
Rect2 DecorRects::rect_at(size_t index) const {
    const size_t at = index * 4;
    return Rect2(rects[at], rects[at + 1], rects[at + 2], rects[at + 3]);
}

void DecorRects::_draw(Canvas& canvas) {
    const size_t count = rect_count();
    for (size_t i = 0; i < count; ++i) {
        if (_texture) {
            canvas.draw_texture_tiled(*_texture, rect_at(i), colors[i]);
        } else {
            canvas.draw_rect(rect_at(i), colors[i]);
        }
    }
}

}  // namespace tarvik
