/*
 * Builds the transforms that draw a band's children in view pixels, one for each copy.
 * copy_transforms gathers the scroll, turns it into a screen shift, cancels the parent's transform
 * and then spaces the copies whole periods apart from a wrapped start.
 */
#include "engine/render/parallax_layer.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/parallax_background.h"

namespace tarvik {

namespace {

// Where copy 0 starts so that the copies, one period apart, begin at or left of the view's
// edge: the band's origin wrapped into [-period, 0).
float first_copy_shift(float origin, float period) {
    // Origin 30 with period 100 gives 30 - 100 - 30 = -100, so copy 0 lands at -70 and copy 1 at
    // 30.
    return math::fposmod(origin, period) - period - origin;
}

}  // namespace

ParallaxLayer::ParallaxLayer() = default;

void ParallaxLayer::bind(ClassBuilder<ParallaxLayer>& b) {
    b.property("scroll_scale", &ParallaxLayer::scroll_scale)
        .property("motion_mirroring", &ParallaxLayer::motion_mirroring)
        .property("motion_offset", &ParallaxLayer::motion_offset)
        .property("repeat_times", &ParallaxLayer::repeat_times, &ParallaxLayer::set_repeat_times);
}

void ParallaxLayer::set_repeat_times(int times) {
    _repeat_times = math::clamp(times, 1, MAX_REPEAT_TIMES);
}

void ParallaxLayer::copy_transforms(Vector2 view_origin, std::vector<Transform2D>& out) const {
    out.clear();
    Vector2 scroll = view_origin;
    for (Node* n = parent(); n != nullptr; n = n->parent()) {
        if (auto* layer = dynamic_cast<ScreenLayer*>(n)) {
            if (auto* background = dynamic_cast<ParallaxBackground*>(layer)) {
                scroll += background->scroll_offset;
            }
            // The nearest screen layer ends the search, even when it is no ParallaxBackground and
            // adds nothing.
            break;
        }
    }
    const Vector2 screen_shift = motion_offset - scroll * scroll_scale;
    const Transformable* p = is_top_level() ? nullptr : parent_transformable();
    // The children are drawn relative to the layer's parent as if it sat at screen_shift.
    const Transform2D parent_inverse = p ? p->global_transform().affine_inverse() : Transform2D{};
    // Applied right to left: world to parent space, then the shift. The layer's own transform is
    // not cancelled, so `origin` below has to add position().
    const Transform2D base = Transform2D{{1.0f, 0.0f}, {0.0f, 1.0f}, screen_shift} * parent_inverse;

    // The absolute value keeps the period positive on a mirrored layer; 64 pixels at scale -2
    // repeat every 128.
    const Vector2 local_scale = scale().abs();
    const Vector2 period = motion_mirroring * local_scale;
    const Vector2 origin = screen_shift + position();
    // A zero, negative, infinite or NaN period cannot be wrapped, so that axis gets one unshifted
    // copy.
    const bool repeat_x = period.x > 0.0f && std::isfinite(period.x);
    const bool repeat_y = period.y > 0.0f && std::isfinite(period.y);
    const Vector2 start{repeat_x ? first_copy_shift(origin.x, period.x) : 0.0f,
                        repeat_y ? first_copy_shift(origin.y, period.y) : 0.0f};
    const int copies_x = repeat_x ? _repeat_times : 1;
    const int copies_y = repeat_y ? _repeat_times : 1;
    for (int j = 0; j < copies_y; ++j) {
        for (int i = 0; i < copies_x; ++i) {
            const Vector2 shift =
                start + Vector2{period.x * static_cast<float>(i), period.y * static_cast<float>(j)};
            Transform2D copy = base;
            copy.origin += shift;
            out.push_back(copy);
        }
    }
}

}  // namespace tarvik
