// Scalar helpers with the exact rounding and clamping rules the game relies on.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/math_types.h"

namespace tarvik::math {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

/// Clamps `v` to [lo, hi]; when the bounds are inverted (lo > hi) the lower bound wins.
template <class T>
constexpr T clamp(T v, T lo, T hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

/// Rounds half away from zero: 2.5 -> 3, -2.5 -> -3 (unlike banker's rounding).
inline double round_half_away(double v) {
    return std::round(v);
}
/// Rounds half away from zero into an int64, saturating at its range; NaN gives 0.
inline int64_t round_to_int(double v) {
    constexpr double LIMIT = 9223372036854775808.0;  // 2^63, exact in a double
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r >= LIMIT) return INT64_MAX;
    if (r < -LIMIT) return INT64_MIN;
    return static_cast<int64_t>(r);
}

/// Moves `from` toward `to` by at most `delta` without overshooting.
constexpr float move_toward(float from, float to, float delta) {
    if (to - from > delta) return from + delta;
    if (from - to > delta) return from - delta;
    return to;
}

template <class T>
constexpr T lerp(T from, T to, float t) {
    return from + (to - from) * t;
}

constexpr float sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}
constexpr float deg_to_rad(float degrees) {
    return degrees * (PI / 180.0f);
}
constexpr float rad_to_deg(float radians) {
    return radians * (180.0f / PI);
}

inline bool is_equal_approx(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}
inline bool is_zero_approx(float a, float eps = 1e-5f) {
    return std::fabs(a) <= eps;
}

/// Positive modulo: the result has the sign of `b` (fposmod(-1, 3) == 2).
inline float fposmod(float a, float b) {
    float r = std::fmod(a, b);
    if ((r < 0.0f && b > 0.0f) || (r > 0.0f && b < 0.0f)) r += b;
    // A tiny negative remainder plus b can round to b itself, which lies outside the range.
    if (r == b) r = 0.0f;
    return r;
}
constexpr int64_t posmod(int64_t a, int64_t b) {
    const int64_t r = a % b;
    return (r < 0 && b > 0) || (r > 0 && b < 0) ? r + b : r;
}

/// Wraps an angle into [-PI, PI).
inline float wrap_angle(float radians) {
    return fposmod(radians + PI, TAU) - PI;
}
/// Signed shortest turn from `from` to `to`, in [-PI, PI).
inline float angle_difference(float from, float to) {
    return wrap_angle(to - from);
}
/// Interpolates along the shortest arc.
inline float lerp_angle(float from, float to, float t) {
    return from + angle_difference(from, to) * t;
}
/// Turns `from` toward `to` by at most `delta` radians along the shortest arc.
inline float rotate_toward(float from, float to, float delta) {
    const float diff = angle_difference(from, to);
    return std::fabs(diff) <= delta ? from + diff : from + sign(diff) * delta;
}

/// Snaps `v` to the nearest multiple of `step` (half away from zero); a step of 0 leaves it.
inline float snapped(float v, float step) {
    return step != 0.0f ? static_cast<float>(std::round(v / step)) * step : v;
}

}  // namespace tarvik::math
