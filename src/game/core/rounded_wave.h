// RoundedWave: a look that wobbles by whole pixels, round(sin(clock × rate) × width), as a
// bobbing bonus or a tied hostage's twitch. The wave moves at most |width × rate| a second, so
// until the clock has run long enough to reach the nearest half pixel its rounding cannot have
// changed, and the sine is worked out only a few times a second instead of every step.
#pragma once

namespace tarvik {

class RoundedWave {
public:
    /// round(sin(clock × rate) × width), bit for bit; clocks must not run backwards while the
    /// rate and width stay.
    float at(double clock, double rate, double width);

private:
    float _value = 0.0f;
    double _rate = 0.0;
    double _width = 0.0;
    /// The clocks from _from up to this one give _value; none before the first value.
    double _steady_until = 0.0;
    double _from = 1.0;
};

}  // namespace tarvik
