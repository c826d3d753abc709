// Easing curves and value interpolation for tweens.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/scene/tween.h"

namespace tarvik {

namespace {

// Overshoot of the back curves: about 10% past the end, the customary amount.
constexpr float BACK_OVERSHOOT = 1.70158f;

float quad_in(float t) {
    return t * t;
}

float back_in(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}

// An ease-out curve is the ease-in curve mirrored in time and value; in-out runs the in curve
// over the first half and the out curve over the second.
template <class In>
float ease_with(EaseType ease, float t, In in) {
    switch (ease) {
        case EaseType::IN:
            return in(t);
        case EaseType::OUT:
            return 1.0f - in(1.0f - t);
        case EaseType::IN_OUT:
            break;
    }
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

}  // namespace

float tween_ease(TransitionType trans, EaseType ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (trans) {
        case TransitionType::LINEAR:
            return t;
        case TransitionType::QUAD:
            return ease_with(ease, t, quad_in);
        case TransitionType::BACK:
            return ease_with(ease, t, [](float x) { return back_in(x, BACK_OVERSHOOT); });
    }
    return t;
}

Variant tween_interpolate(const Variant& from, const Variant& to, float t) {
    if (from.is_number() && to.is_number()) {
        if (from.is(VariantType::INT) && to.is(VariantType::INT)) {
            const double a = static_cast<double>(from.to_int());
            const double b = static_cast<double>(to.to_int());
            return static_cast<int64_t>(math::round_half_away(a + (b - a) * t));
        }
        const double a = from.to_float();
        return a + (to.to_float() - a) * static_cast<double>(t);
    }
    if (from.type() == to.type()) {
        switch (from.type()) {
            case VariantType::VECTOR2:
                return from.to_vector2().lerp(to.to_vector2(), t);
            case VariantType::RECT2: {
                const Rect2 a = from.to_rect2();
                const Rect2 b = to.to_rect2();
                return Rect2(a.position.lerp(b.position, t), a.size.lerp(b.size, t));
            }
            case VariantType::COLOR:
                return from.to_color().lerp(to.to_color(), t);
            default:
                break;
        }
    }
    return t >= 1.0f ? to : from;
}

}  // namespace tarvik
