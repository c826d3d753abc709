/*
 * Caches a rounded sine with the span of clocks over which it holds, and works it out again when
 * the clock leaves that span or the rate or width differs.
 */
#include "game/core/rounded_wave.h"

#include <cmath>
#include <limits>

namespace tarvik {

float RoundedWave::at(double clock, double rate, double width) {
    // Far above the rounding error of the sine and of its argument.
    constexpr double MARGIN = 1e-6;
    if (clock >= _from && clock < _steady_until && rate == _rate && width == _width) {
        return _value;
    }
    const double v = std::sin(clock * rate) * width;
    const double rounded = std::round(v);
    _value = static_cast<float>(rounded);
    _rate = rate;
    _width = width;
    _from = clock;
    const double speed = std::abs(width * rate);
    // At clock 0, rate 2, width 3: v is 0 and speed 6, so the value holds for about 0.5 / 6 =
    // 0.083. Within MARGIN of a half this is negative, and the next call computes afresh.
    const double to_half = 0.5 - std::abs(v - rounded) - MARGIN;
    _steady_until = speed > 0.0 ? clock + to_half / speed : std::numeric_limits<double>::infinity();
    return _value;
}

}  // namespace tarvik
