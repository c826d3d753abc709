/*
 * Works out on each draw where the texture lands from the control's size, the texture's size and
 * the stretch mode. Only the texture and the expand flag affect the minimum size, so only their
 * setters queue a layout.
 */
#include "engine/ui/picture_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace tarvik {

PictureRect::PictureRect() {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void PictureRect::bind(ClassBuilder<PictureRect>& b) {
    b.property("texture", &PictureRect::texture, &PictureRect::set_texture)
        .property("stretch_mode", &PictureRect::stretch_mode, &PictureRect::set_stretch_mode)
        .property("expand", &PictureRect::expand, &PictureRect::set_expand);
}

void PictureRect::set_texture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
    queue_layout();
}

void PictureRect::set_stretch_mode(int mode) {
    _stretch = std::clamp(mode, static_cast<int>(STRETCH_KEEP_CENTERED),
                          static_cast<int>(STRETCH_KEEP_ASPECT_CENTERED));
}

void PictureRect::set_expand(bool expand) {
    _expand = expand;
    queue_layout();
}

Vector2 PictureRect::_minimum_size() {
    return (_texture && !_expand) ? _texture->size() : Vector2{};
}

Rect2 PictureRect::texture_rect() {
    const Vector2 own = size();
    if (!_texture) return {};
    const Vector2 ts = _texture->size();
    if (_stretch == STRETCH_SCALE) return {{}, own};
    // A texture with an empty side skips the division and is centred as it is.
    if (_stretch == STRETCH_KEEP_ASPECT_CENTERED && ts.x > 0 && ts.y > 0) {
        // The tighter axis sets the scale: a 32x32 texture in a 100x50 box gets min(3.125,
        // 1.5625), so it is 50x50 at (25, 0).
        const float s = std::min(own.x / ts.x, own.y / ts.y);
        const Vector2 fit = ts * s;
        return {{std::floor((own.x - fit.x) / 2), std::floor((own.y - fit.y) / 2)}, fit};
    }
    // A texture larger than the box gets a negative offset and sticks out on both sides.
    return {{std::floor((own.x - ts.x) / 2), std::floor((own.y - ts.y) / 2)}, ts};
}

void PictureRect::_draw_control(Canvas& canvas) {
    if (_texture) canvas.draw_texture_rect(*_texture, texture_rect());
}

}  // namespace tarvik
