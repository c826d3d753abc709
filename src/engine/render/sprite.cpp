/*
 * Picks the part of a texture to show and the local rectangle to show it in. _frame_source cuts
 * the chosen frame out of the region or whole texture, and _rect_of places a rectangle of that
 * size; rect() and _draw() share both, so the reported bounds match what is drawn.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace tarvik {

namespace {
// A grid this fine is surely a mistake in a file; it also keeps hframes * vframes in range.
constexpr int MAX_FRAMES_PER_AXIS = 4096;
}  // namespace

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

void Sprite::bind(ClassBuilder<Sprite>& b) {
    b.property("texture", &Sprite::texture, &Sprite::set_texture,
               PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("centered", &Sprite::centered)
        .property("offset", &Sprite::offset)
        .property("flip_h", &Sprite::flip_h)
        .property("flip_v", &Sprite::flip_v)
        .property("region_enabled", &Sprite::region_enabled)
        .property("region_rect", &Sprite::region_rect)
        .property("hframes", &Sprite::hframes, &Sprite::set_hframes)
        .property("vframes", &Sprite::vframes, &Sprite::set_vframes)
        .property("frame", &Sprite::frame, &Sprite::set_frame);
}

void Sprite::set_hframes(int count) {
    // The lower bound of 1 matters as much as the upper one: _frame_source divides by this count
    // and takes a remainder with it.
    _hframes = std::clamp(count, 1, MAX_FRAMES_PER_AXIS);
}
void Sprite::set_vframes(int count) {
    _vframes = std::clamp(count, 1, MAX_FRAMES_PER_AXIS);
}
void Sprite::set_frame(int frame) {
    _frame = std::max(frame, 0);
}

// Reads _texture without a check when no region is enabled, so callers must return early on a null
// texture, as rect() and _draw() do.
Rect2 Sprite::_frame_source() const {
    const Rect2 base = region_enabled ? region_rect : Rect2{{}, _texture->size()};
    const Vector2 size{base.size.x / static_cast<float>(_hframes),
                       base.size.y / static_cast<float>(_vframes)};
    // The limit applies to a local copy, so _frame keeps its value and counts again if the grid
    // grows. On a 128x64 texture with 4 x 2 frames, frame 6 is column 2, row 1: a 32x32 cell at
    // (64, 32).
    const int frame = std::min(_frame, frame_count() - 1);
    const int column = frame % _hframes;
    const int row = frame / _hframes;
    return {base.position +
                Vector2{size.x * static_cast<float>(column), size.y * static_cast<float>(row)},
            size};
}

Rect2 Sprite::rect() const {
    if (!_texture) return {};
    return _rect_of(_frame_source().size);
}

Rect2 Sprite::_rect_of(Vector2 size) const {
    return {offset - (centered ? size * 0.5f : Vector2{}), size};
}

void Sprite::_draw(Canvas& canvas) {
    if (!_texture) return;
    const Rect2 source = _frame_source();
    canvas.draw_texture_rect_region(*_texture, _rect_of(source.size), source, Color{}, flip_h,
                                    flip_v);
}

}  // namespace tarvik
