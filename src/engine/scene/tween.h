// Tween: steps that animate properties by name (or call a method with the value), wait, or run a
// callback. Steps run one after another; parallel() joins the next step to the one before.
// A tween is bound to a node: it stops and is dropped when that node leaves the tree.
//
// Time is exact across steps: a step that ends inside an update hands the rest of that update
// to the next step, so a zero-duration step (a callback) completes in the same update and the
// steps after it start with the leftover time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/scene_fwd.h"
#include "engine/signal/signal.h"

namespace tarvik {

enum class TransitionType { LINEAR, QUAD, BACK };
enum class EaseType { IN, OUT, IN_OUT };
enum class TweenPauseMode {
    BOUND,    ///< runs when its bound node can process
    STOP,     ///< stops while the graph is paused
    PROCESS,  ///< runs paused or not
};

/// Easing of a 0..1 progress value.
float tween_ease(TransitionType trans, EaseType ease, float t);
/// Interpolates numbers, vectors, rectangles and colours; other values jump at the end.
Variant tween_interpolate(const Variant& from, const Variant& to, float t);

class Tween : public Object {
    TARVIK_CLASS(Tween, Object)

public:
    Tween();
    explicit Tween(Node* bound);
    ~Tween() override;

    /// Animates `object.property` from its value when the step starts to `to`. An unknown
    /// property or a null object gives a warning line and a step that only waits. A step
    /// whose object is freed meanwhile ends at once.
    Tween& tween_property(Object* object, std::string property, Variant to, double duration);
    /// Starts the last property step from `from` instead of the current value.
    Tween& from(Variant from_value);
    /// Calls `method` with the interpolated value each update.
    Tween& tween_method(std::function<void(const Variant&)> method, Variant from_value, Variant to,
                        double duration);
    Tween& tween_callback(std::function<void()> callback);
    Tween& tween_interval(double seconds);

    /// The next step runs together with the previous one.
    Tween& parallel();
    /// Every following step runs together with the previous one (until chain()).
    Tween& set_parallel(bool parallel = true);
    /// The next step waits for the previous group (undoes set_parallel for the next step).
    Tween& chain();
    /// Transition and ease of the last step added, or the default for later steps when no
    /// step exists yet.
    Tween& set_trans(TransitionType trans);
    Tween& set_ease(EaseType ease);
    Tween& set_pause_mode(TweenPauseMode mode);
    /// Counts real time, unaffected by the global time scale.
    Tween& set_ignore_time_scale(bool ignore = true);
    /// Advances in physics steps instead of frames.
    Tween& set_process_physics(bool physics = true);
    /// Repeats the whole sequence `loops` times (0 = forever). A forever-looping sequence that
    /// takes no time runs once per update instead of without end.
    Tween& set_loops(int loops = 0);

    /// Stops at once; `finished` is not emitted.
    void kill();
    void pause() { _paused = true; }
    void play() { _paused = false; }
    bool is_running() const { return !_killed && !_finished && !_paused; }
    bool is_valid() const { return !_killed && !_finished; }
    Node* bound_node() const;

    /// After the last step of the last loop.
    Signal<> finished;

private:
    friend class SceneGraph;
    struct Step;

    /// Advances by `delta` seconds; returns false once the tween is done or killed.
    bool _advance(double delta);
    bool _can_run(bool graph_paused) const;
    Tween& _append(std::unique_ptr<Step> step);
    Step* _last_step() const;
    /// Runs the current group up to `elapsed` seconds into it; returns whether it is done.
    bool _run_group(double elapsed);
    void _rewind();

    std::vector<std::vector<std::unique_ptr<Step>>> _groups;
    size_t _current_group = 0;
    double _group_elapsed = 0.0;
    Ref<Node> _bound;
    uint32_t _bound_exits = 0;  ///< the bound node's exit count when the tween was made
    bool _has_bound = false;
    TransitionType _default_trans = TransitionType::LINEAR;
    EaseType _default_ease = EaseType::IN_OUT;
    TweenPauseMode _pause_mode = TweenPauseMode::BOUND;
    bool _ignore_time_scale = false;
    bool _physics = false;
    bool _parallel_next = false;
    bool _parallel_all = false;
    int _loops = 1;
    int _loops_done = 0;
    bool _killed = false;
    bool _finished = false;
    bool _paused = false;
};

}  // namespace tarvik
