#include "engine/core/math_types.h"

#include "engine/core/math.h"

namespace tarvik {

namespace {
uint32_t channel8(float v) {
    // NaN fails both comparisons in clamp and would reach the cast; treat it as 0.
    if (std::isnan(v)) return 0;
    return static_cast<uint32_t>(math::round_to_int(math::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

uint32_t Color::to_rgba32() const {
    return (channel8(r) << 24) | (channel8(g) << 16) | (channel8(b) << 8) | channel8(a);
}

}  // namespace tarvik
