// SceneGraph: the timers and tweens it owns. Both are advanced after the callbacks of their kind
// of step (frame or physics) and dropped at the end of the frame once they are done.
#include <algorithm>

#include "engine/scene/scene_graph.h"

namespace tarvik {

bool SceneGraph::_bound_gone(const Ref<Node>& bound, uint32_t exits_when_bound) {
    const Node* n = bound.get();
    return !n || n->_exit_count != exits_when_bound;
}

SceneTimer* SceneGraph::create_timer(double seconds, const TimerOptions& options, Node* bound) {
    auto timer = std::make_unique<SceneTimer>(seconds, options, bound);
    if (bound) timer->_bound_exits = bound->_exit_count;
    // While the graph shuts down a timer is still handed out, for the caller's connect, but
    // it never runs.
    if (_shutting_down) timer->_finished = true;
    SceneTimer* out = timer.get();
    _timers.push_back(std::move(timer));
    return out;
}

Tween* SceneGraph::create_tween(Node* bound) {
    auto tween = std::make_unique<Tween>(bound);
    if (bound) tween->_bound_exits = bound->_exit_count;
    Tween* out = tween.get();
    if (_shutting_down) tween->_killed = true;  // as for timers: handed out, never run
    _tweens.push_back(std::move(tween));
    return out;
}

std::vector<Tween*> SceneGraph::tweens_of(const Node* bound) const {
    std::vector<Tween*> out;
    for (const std::unique_ptr<Tween>& t : _tweens) {
        if (t->is_valid() && t->_has_bound && t->_bound == bound) out.push_back(t.get());
    }
    return out;
}

void SceneGraph::_advance_timers(double real_delta, double scaled_delta, bool in_physics) {
    // Timers made while these run start counting in the next pass.
    const size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        SceneTimer* t = _timers[i].get();
        if (t->_finished || t->_options.process_in_physics != in_physics) continue;
        if (t->_has_bound && _bound_gone(t->_bound, t->_bound_exits)) {
            t->_finished = true;
            continue;
        }
        if (_paused && !t->_options.process_always) continue;
        t->_advance(real_delta, scaled_delta);
    }
}

void SceneGraph::_advance_tweens(double real_delta, double scaled_delta, bool in_physics) {
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = _tweens[i].get();
        if (!t->is_valid() || t->_physics != in_physics) continue;
        if (t->_has_bound && _bound_gone(t->_bound, t->_bound_exits)) {
            t->_killed = true;
            continue;
        }
        if (!t->_can_run(_paused)) continue;
        t->_advance(t->_ignore_time_scale ? real_delta : scaled_delta);
    }
}

void SceneGraph::_drop_finished() {
    std::erase_if(_timers, [](const std::unique_ptr<SceneTimer>& t) { return t->_finished; });
    std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return !t->is_valid(); });
}

}  // namespace tarvik
