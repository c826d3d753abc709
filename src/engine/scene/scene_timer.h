// One-shot timers owned by the graph (SceneGraph::create_timer) and the Timer node.
#pragma once

#include <cstdint>

#include "engine/scene/node.h"
#include "engine/signal/signal.h"

namespace tarvik {

struct TimerOptions {
    /// Runs while the graph is paused too.
    bool process_always = false;
    /// Counts down in physics steps instead of frames.
    bool process_in_physics = false;
    /// Counts real time, unaffected by the global time scale.
    bool ignore_time_scale = false;
};

/// A one-shot countdown; `timeout` fires once, then the graph drops the timer at the end of the
/// frame. Hold it only as a weak Ref or through the signal.
class SceneTimer : public Object {
    TARVIK_CLASS(SceneTimer, Object)

public:
    SceneTimer() = default;
    SceneTimer(double seconds, TimerOptions options, Node* bound);

    double time_left() const { return _time_left; }
    void set_time_left(double seconds) { _time_left = seconds; }
    const TimerOptions& options() const { return _options; }
    bool is_finished() const { return _finished; }
    /// Stops without firing.
    void cancel() { _finished = true; }

    Signal<> timeout;

private:
    friend class SceneGraph;
    /// Advances by the right delta for its options; fires when it reaches 0.
    void _advance(double real_delta, double scaled_delta);

    double _time_left = 0.0;
    TimerOptions _options;
    Ref<Node> _bound;
    bool _has_bound = false;
    bool _finished = false;
};

/// A node that counts down `wait_time` seconds (game time) and emits `timeout`; repeats unless
/// one-shot. Pauses with its process mode.
class Timer : public Node {
    TARVIK_CLASS(Timer, Node)

public:
    Timer();
    static void bind(ClassBuilder<Timer>& b);

    double wait_time = 1.0;
    bool one_shot = false;
    bool autostart = false;
    /// Counts in physics steps instead of frames.
    bool process_in_physics = false;
    /// Counts real time, unaffected by the global time scale.
    bool ignore_time_scale = false;

    /// Starts (or restarts) with `seconds`, or wait_time when negative.
    void start(double seconds = -1.0);
    void stop();
    bool is_stopped() const { return !_running; }
    double time_left() const { return _running ? _time_left : 0.0; }
    void set_paused(bool paused) { _paused = paused; }
    bool is_paused() const { return _paused; }

    Signal<> timeout;

protected:
    void _ready() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;

private:
    void _tick(double delta);

    double _time_left = 0.0;
    bool _running = false;
    bool _paused = false;
};

}  // namespace tarvik
