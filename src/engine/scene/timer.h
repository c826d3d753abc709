// Timer: a node that counts down `wait_time` seconds of game time and emits `timeout`; it
// repeats unless one-shot, and pauses with its process mode.
#pragma once

#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "engine/signal/signal.h"

namespace tarvik {

class Timer : public Node {
    TARVIK_CLASS(Timer, Node)

public:
    Timer();
    static void bind(ClassBuilder<Timer>& b);

    double wait_time = 1.0;
    bool one_shot = false;
    /// Starts by itself when the node is ready.
    bool autostart = false;
    /// Counts in physics steps instead of frames.
    bool process_in_physics = false;
    /// Counts real time, unaffected by the global time scale.
    bool ignore_time_scale = false;

    /// Starts (or restarts) with `seconds`, which becomes the wait time, or with wait_time when
    /// negative. A wait of zero or less is refused with a warning line.
    void start(double seconds = -1.0);
    void stop();
    bool is_stopped() const { return !_running; }
    double time_left() const { return _running ? _time_left : 0.0; }
    /// Holds the countdown without stopping it.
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
