#include "engine/scene/scene_timer.h"

namespace tarvik {

namespace {

// Sixty steps of 1/60 do not add up to exactly 1 in floating point; without this slack a
// one-second timer would fire one step late.
constexpr double TIME_EPSILON = 1e-9;

}  // namespace

SceneTimer::SceneTimer(double seconds, TimerOptions options, Node* bound)
    : _time_left(seconds), _options(options), _bound(bound), _has_bound(bound != nullptr) {}

void SceneTimer::_advance(double real_delta, double scaled_delta) {
    if (_finished) return;
    _time_left -= _options.ignore_time_scale ? real_delta : scaled_delta;
    if (_time_left > TIME_EPSILON) return;
    _time_left = 0.0;
    _finished = true;
    timeout.emit();
}

}  // namespace tarvik
