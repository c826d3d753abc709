#include "game/core/ticks.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

/// A step's worth this close to a whole number of ticks is that number: 1/60 * 60 must be 1.
constexpr double WHOLE_TICK_SNAP = 1e-9;

}  // namespace

int64_t ticks_for(double seconds) {
    if (!(seconds > 0.0)) return 0;
    return static_cast<int64_t>(std::ceil(seconds * TICKS_PER_SECOND - TICK_TOLERANCE));
}

double ticks_in(double delta) {
    if (!(delta > 0.0)) return 0.0;
    const double ticks = delta * TICKS_PER_SECOND;
    const double whole = std::round(ticks);
    return std::fabs(ticks - whole) <= WHOLE_TICK_SNAP ? whole : ticks;
}

void Countdown::start(double seconds) {
    _left = static_cast<double>(ticks_for(seconds));
    _overrun = 0.0;
}

void Countdown::restart_on_time(double seconds) {
    _left = std::max(ticks_in(seconds) - _overrun, 0.0);
    _overrun = 0.0;
}

bool Countdown::advance(double delta) {
    if (!running()) {
        _overrun = 0.0;
        return false;
    }
    _left -= ticks_in(delta);
    if (running()) return false;
    // At most one tick: a delta of several ticks (a test's or a hitch's) carries no backlog.
    _overrun = std::clamp(-_left, 0.0, 1.0);
    _left = 0.0;
    return true;
}

void Countdown::set_seconds_left(double seconds) {
    _left = seconds > 0.0 ? ticks_in(seconds) : 0.0;
    // Older peers let the left time run on below zero: only one step's overrun counts.
    _overrun = seconds < 0.0 ? std::min(ticks_in(-seconds), 1.0) : 0.0;
}

void Stopwatch::advance(double delta) {
    _ticks += ticks_in(delta);
}

bool Stopwatch::reached(double seconds) const {
    return _ticks + TICK_TOLERANCE >= static_cast<double>(ticks_for(seconds));
}

void Stopwatch::set_seconds(double seconds) {
    _ticks = seconds > 0.0 ? ticks_in(seconds) : 0.0;
}

}  // namespace tarvik
