/*
 * Draws nothing until a texture is set. Each draw then asks rect() for the area, so a change of
 * size, fill_view or view size shows at the next draw without any notification.
 */
#include "engine/render/texture_rect.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/render/viewport.h"

namespace tarvik {

TextureRect::TextureRect() = default;
TextureRect::~TextureRect() = default;

void TextureRect::bind(ClassBuilder<TextureRect>& b) {
    b.property("texture", &TextureRect::texture, &TextureRect::set_texture,
               PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("size", &TextureRect::size)
        .property("stretch_mode", &TextureRect::stretch_mode, &TextureRect::set_stretch_mode)
        .property("fill_view", &TextureRect::fill_view);
}

void TextureRect::set_stretch_mode(StretchMode mode) {
    // An enum made from an int can hold a value outside both modes; it is replaced here, so
    // _draw() has two cases to tell apart.
    if (mode != STRETCH_SCALE && mode != STRETCH_TILE) {
        Log::warning("TextureRect: unknown stretch mode %d, scaling instead",
                     static_cast<int>(mode));
        mode = STRETCH_SCALE;
    }
    _stretch_mode = mode;
}

Rect2 TextureRect::rect() const {
    // Outside a tree there is no graph to ask, so fill_view falls back to `size`.
    if (fill_view && is_inside_tree()) return {{}, graph()->extension<Viewport>().view_size()};
    return {{}, size};
}

void TextureRect::_draw(Canvas& canvas) {
    if (!_texture) return;
    if (_stretch_mode == STRETCH_TILE) {
        canvas.draw_texture_tiled(*_texture, rect());
    } else {
        canvas.draw_texture_rect(*_texture, rect());
    }
}

}  // namespace tarvik
