// Ticks: the game's countdowns counted in fixed steps rather than in seconds. A countdown that
// takes 1/60 s off per step drifts in floating point and ends one step late (a 1/6 s fire
// interval takes 11 steps, not 10); one that counts steps ends on the same step for the room
// server, a predicting client and a replay.
//
// Slow motion scales the physics delta, not the step rate. A step of a scaled delta is worth
// its share of a tick (half a tick at half speed), so a countdown keeps its length in game
// time; shares are summed with one shared tolerance so that, say, three steps of a third of a
// tick end a one-tick countdown.
#pragma once

#include <cstdint>

namespace tarvik {

/// Fixed steps per second of game time (the engine's physics rate).
inline constexpr int TICKS_PER_SECOND = 60;
/// Left times at or below this many ticks have run out.
inline constexpr double TICK_TOLERANCE = 1e-6;

/// The fewest whole steps that last `seconds` (0.1 s: 6, 0.09 s: 6, 0.25 s: 15), with the
/// shared tolerance, so a time of whole steps is never a step longer and one between steps
/// lasts at least what it says; 0 for negative or NaN.
int64_t ticks_for(double seconds);
/// What one physics step of `delta` seconds (time scale included) is worth in ticks: exactly 1
/// at full speed, its share of one in slow motion.
double ticks_in(double delta);

/// A countdown that runs out after a whole number of full-speed steps.
class Countdown {
public:
    /// Starts (or restarts) at `seconds`, in whole steps (ticks_for).
    void start(double seconds);
    void stop() { _left = _overrun = 0.0; }
    /// Restarts a repeating countdown (a fire interval) at `seconds`, not rounded, less the
    /// share of a step by which it overran its end in the step before: an interval between
    /// whole steps then keeps its average rate.
    void restart_on_time(double seconds);
    /// One physics step of `delta` s; true on the step that ends it.
    bool advance(double delta);
    bool running() const { return _left > TICK_TOLERANCE; }
    double ticks_left() const { return _left; }
    double seconds_left() const { return _left / TICKS_PER_SECOND; }
    /// The left time for a peer, in seconds: negative by the overrun while that still counts.
    double net_seconds() const { return (_left - _overrun) / TICKS_PER_SECOND; }
    /// Restores a left time read back in seconds (a peer's state, as net_seconds gives it): not
    /// rounded, since slow motion leaves shares of a tick.
    void set_seconds_left(double seconds);

private:
    double _left = 0.0;
    /// Ticks past the end in the step that ended it; gone a step later.
    double _overrun = 0.0;
};

/// The time since a moment, counted in steps the same way (the tap interval's last shot).
class Stopwatch {
public:
    explicit Stopwatch(double seconds = 0.0) { set_seconds(seconds); }
    void reset() { _ticks = 0.0; }
    void advance(double delta);
    /// True once at least `seconds`, in whole steps (ticks_for), have gone by.
    bool reached(double seconds) const;
    double seconds() const { return _ticks / TICKS_PER_SECOND; }
    void set_seconds(double seconds);

private:
    double _ticks = 0.0;
};

}  // namespace tarvik
