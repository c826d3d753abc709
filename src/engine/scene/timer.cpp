#include "engine/scene/timer.h"

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

namespace {

constexpr double TIME_EPSILON = 1e-9;  // see SceneTimer: steps of 1/60 do not sum exactly

}  // namespace

Timer::Timer() = default;

void Timer::bind(ClassBuilder<Timer>& b) {
    b.property("wait_time", &Timer::wait_time);
    b.property("one_shot", &Timer::one_shot);
    b.property("autostart", &Timer::autostart);
    b.property("process_in_physics", &Timer::process_in_physics);
    b.property("ignore_time_scale", &Timer::ignore_time_scale);
}

void Timer::start(double seconds) {
    const double wait = seconds < 0.0 ? wait_time : seconds;
    if (!(wait > 0.0)) {
        Log::warning("Timer %s: cannot start with a wait of %g s (it must be above 0)",
                     name().c_str(), wait);
        return;
    }
    wait_time = wait;
    _time_left = wait;
    _running = true;
    // Both callbacks stay on while running, so process_in_physics may change meanwhile.
    set_process(true);
    set_physics_process(true);
}

void Timer::stop() {
    _running = false;
    set_process(false);
    set_physics_process(false);
}

void Timer::_ready() {
    if (autostart && !_running) start();
}

void Timer::_process(double delta) {
    if (process_in_physics) return;
    _tick(ignore_time_scale && graph() ? graph()->real_frame_delta() : delta);
}

void Timer::_physics_process(double delta) {
    if (!process_in_physics) return;
    _tick(ignore_time_scale ? SceneGraph::PHYSICS_DELTA : delta);
}

void Timer::_tick(double delta) {
    if (!_running || _paused) return;
    _time_left -= delta;
    if (_time_left > TIME_EPSILON) return;
    if (one_shot) {
        stop();
        _time_left = 0.0;
    } else {
        // The overshoot carries into the next round, so a repeating timer keeps its rhythm.
        _time_left += wait_time;
    }
    timeout.emit();
}

}  // namespace tarvik
