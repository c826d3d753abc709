// One-shot timers owned by the graph (SceneGraph::create_timer). The Timer node lives in
// timer.h, included here for the code that reaches both through this header.
#pragma once

#include <cstdint>

#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "engine/scene/timer.h"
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
    uint32_t _bound_exits = 0;  ///< the bound node's exit count when the timer was made
    bool _has_bound = false;
    bool _finished = false;
};

}  // namespace tarvik
