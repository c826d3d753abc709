// Tween: building the step list and running it. Steps live in groups; the steps of one group
// run together and the group ends with its longest step.
#include "engine/scene/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/node.h"

namespace tarvik {

namespace {

// Thirty updates of 1/60 s do not sum to exactly 0.5 in floating point; without this slack a
// half-second step would end one update late.
constexpr double TIME_EPSILON = 1e-9;

}  // namespace

// One entry of the tween's list; the default kind, INTERVAL, does nothing but take up time.
// started and done hold the progress of the current loop, and clearing both lets the same step run
// again.
struct Tween::Step {
    enum class Kind { PROPERTY, METHOD, CALLBACK, INTERVAL };

    Kind kind = Kind::INTERVAL;
    Ref<Object> object;
    std::string property;
    Variant from;
    Variant to;
    Variant initial;
    /// The property as the object's class registers it, looked up once when the step starts
    /// (an object's class never changes); null: Object::set finds it (or reports it) each time.
    const PropertyInfo* setter = nullptr;
    bool has_from = false;
    std::function<void(const Variant&)> method;
    std::function<void()> callback;
    double duration = 0.0;
    TransitionType trans = TransitionType::LINEAR;
    EaseType ease = EaseType::IN_OUT;
    bool started = false;
    bool done = false;

    /// Runs the step at `elapsed` seconds after its start.
    void update(double elapsed) {
        // A short step sits here while longer ones in its group go on, so a callback fires once
        // per loop and not on every update.
        if (done) return;
        if (!started) {
            started = true;
            if (kind == Kind::PROPERTY) {
                Object* o = object.get();
                // Done, not merely skipped: a step that never finished would hold its group open
                // forever.
                if (!o) {
                    done = true;
                    return;
                }
                // Read when the step starts, not when it is built, so it sees what earlier groups
                // did: if one moved the property from 0 to 10, a following step to 5 runs from 10
                // to 5. Without from(), a repeated loop likewise begins wherever the property then
                // stands.
                initial = has_from ? from : o->get(property);
                setter = o->class_info().find_property(property);
                if (setter != nullptr && !setter->set) setter = nullptr;
            }
        }
        const bool ends = elapsed + TIME_EPSILON >= duration;
        // The last update uses exactly 1.0, so the step lands on its end even when elapsed is a
        // hair short. With a duration of 2.0, elapsed 0.5 gives 0.25. The duration test also keeps
        // a zero length out of the division.
        const double progress = ends || duration <= 0.0 ? 1.0 : elapsed / duration;
        const float eased = tween_ease(trans, ease, static_cast<float>(progress));
        switch (kind) {
            case Kind::PROPERTY:
                if (Object* o = object.get()) {
                    if (setter != nullptr) {
                        setter->set(*o, tween_interpolate(initial, to, eased));
                    } else {
                        o->set(property, tween_interpolate(initial, to, eased));
                    }
                } else {
                    done = true;  // freed meanwhile: nothing left to animate
                    return;
                }
                break;
            case Kind::METHOD:
                if (method) method(tween_interpolate(from, to, eased));
                break;
            case Kind::CALLBACK:
                done = true;  // before the call, which may rewind or extend the tween
                if (callback) callback();
                return;
            case Kind::INTERVAL:
                break;
        }
        if (ends) done = true;
    }
};

Tween::Tween() = default;

Tween::Tween(Node* bound) : _bound(bound), _has_bound(bound != nullptr) {}

// Defined here because destroying the unique_ptrs to Step needs the complete type.
Tween::~Tween() = default;

Node* Tween::bound_node() const {
    return _bound.get();
}

// --- building --------------------------------------------------------------------------------

Tween& Tween::_append(std::unique_ptr<Step> step) {
    step->trans = _default_trans;
    step->ease = _default_ease;
    // Joins the last group or opens a new one; the very first step has to open one. Appending A,
    // then parallel() and B, then C gives the groups {A, B} and {C}.
    if (_parallel_next && !_groups.empty()) {
        _groups.back().push_back(std::move(step));
    } else {
        _groups.emplace_back();
        _groups.back().push_back(std::move(step));
    }
    // parallel() and chain() hold for one step only; after it the choice falls back to what
    // set_parallel() set.
    _parallel_next = _parallel_all;
    return *this;
}

Tween::Step* Tween::_last_step() const {
    if (_groups.empty() || _groups.back().empty()) return nullptr;
    return _groups.back().back().get();
}

Tween& Tween::tween_property(Object* object, std::string property, Variant to, double duration) {
    auto step = std::make_unique<Step>();
    step->duration = std::max(0.0, duration);
    if (!object || !object->has_property(property)) {
        Log::warning("Tween: cannot animate '%s' of %s; the step only waits", property.c_str(),
                     object ? object->class_name().c_str() : "a null object");
        // The kind is still INTERVAL and the duration is kept, so later groups start on time. A
        // from() chained to this step warns too, as it finds no property step.
        return _append(std::move(step));
    }
    step->kind = Step::Kind::PROPERTY;
    step->object = object;
    step->property = std::move(property);
    step->to = std::move(to);
    return _append(std::move(step));
}

Tween& Tween::from(Variant from_value) {
    Step* last = _last_step();
    if (!last || last->kind != Step::Kind::PROPERTY) {
        Log::warning("Tween: from() needs a property step before it");
        return *this;
    }
    last->from = std::move(from_value);
    // Looked at only when the step starts; on a step already under way it counts from the next
    // loop on.
    last->has_from = true;
    return *this;
}

Tween& Tween::tween_method(std::function<void(const Variant&)> method, Variant from_value,
                           Variant to, double duration) {
    auto step = std::make_unique<Step>();
    step->kind = Step::Kind::METHOD;
    step->method = std::move(method);
    step->from = std::move(from_value);
    step->to = std::move(to);
    step->duration = std::max(0.0, duration);
    return _append(std::move(step));
}

Tween& Tween::tween_callback(std::function<void()> callback) {
    auto step = std::make_unique<Step>();
    step->kind = Step::Kind::CALLBACK;
    step->callback = std::move(callback);
    return _append(std::move(step));
}

Tween& Tween::tween_interval(double seconds) {
    auto step = std::make_unique<Step>();
    step->duration = std::max(0.0, seconds);
    return _append(std::move(step));
}

Tween& Tween::parallel() {
    _parallel_next = true;
    return *this;
}

Tween& Tween::set_parallel(bool parallel) {
    _parallel_all = parallel;
    _parallel_next = parallel;
    return *this;
}

// Useful after set_parallel(true): the next step opens a new group, and those after it join that
// group.
Tween& Tween::chain() {
    _parallel_next = false;
    return *this;
}

// Changes the last step if there is one. The default, which _append copies into each new step, can
// therefore be set only before the first step is added; set_ease works the same way.
Tween& Tween::set_trans(TransitionType trans) {
    if (Step* last = _last_step()) {
        last->trans = trans;
    } else {
        _default_trans = trans;
    }
    return *this;
}

Tween& Tween::set_ease(EaseType ease) {
    if (Step* last = _last_step()) {
        last->ease = ease;
    } else {
        _default_ease = ease;
    }
    return *this;
}

Tween& Tween::set_pause_mode(TweenPauseMode mode) {
    _pause_mode = mode;
    return *this;
}

Tween& Tween::set_ignore_time_scale(bool ignore) {
    _ignore_time_scale = ignore;
    return *this;
}

Tween& Tween::set_process_physics(bool physics) {
    _physics = physics;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    // 0 means endless, so a negative count also loops without end.
    _loops = std::max(0, loops);
    return *this;
}

void Tween::kill() {
    // Only a flag: _run_group tests it after each step, so a kill from within a callback keeps the
    // rest of the group from running, and finished is not emitted.
    _killed = true;
}

// --- running ---------------------------------------------------------------------------------

bool Tween::_can_run(bool graph_paused) const {
    if (_paused) return false;
    switch (_pause_mode) {
        case TweenPauseMode::BOUND:
            if (_has_bound) {
                const Node* bound = _bound.get();
                // A bound node that is gone stops the tween; otherwise the node's own
                // can_process() decides, not graph_paused.
                return bound && bound->can_process();
            }
            return !graph_paused;
        case TweenPauseMode::STOP:
            return !graph_paused;
        case TweenPauseMode::PROCESS:
            return true;
    }
    return !graph_paused;
}

bool Tween::_run_group(double elapsed) {
    // By index: a callback may append steps (also to this group) while it runs.
    bool all_done = true;
    for (size_t i = 0; i < _groups[_current_group].size(); ++i) {
        // The Step itself stays put when the vectors grow, so this pointer survives a callback
        // that appends.
        Step* step = _groups[_current_group][i].get();
        step->update(elapsed);
        if (_killed) return false;
        all_done = all_done && step->done;
    }
    return all_done;
}

// Leaves _loops_done alone, since _advance counts the loops across rewinds.
void Tween::_rewind() {
    for (auto& group : _groups) {
        for (auto& step : group) {
            step->started = false;
            step->done = false;
        }
    }
    _current_group = 0;
    _group_elapsed = 0.0;
}

bool Tween::_advance(double delta) {
    if (_killed || _finished) return false;
    auto longest_step = [](const std::vector<std::unique_ptr<Step>>& group) {
        double longest = 0.0;
        for (const auto& step : group) longest = std::max(longest, step->duration);
        return longest;
    };
    // A negative delta counts as 0, so a tween never runs backwards.
    double elapsed = _group_elapsed + std::max(0.0, delta);
    while (true) {
        if (_current_group >= _groups.size()) {
            ++_loops_done;
            if (_loops != 0 && _loops_done >= _loops) {
                // Set before the signal, so its handlers already find the tween finished.
                _finished = true;
                finished.emit();
                return false;
            }
            _rewind();
            // A sequence that takes no time would otherwise loop forever within one update.
            double total = 0.0;
            for (const auto& group : _groups) total += longest_step(group);
            // Such a tween gets through one loop per update, and the time left over is dropped.
            if (total <= 0.0) return true;
        }
        const double longest = longest_step(_groups[_current_group]);
        // Capped at the group's length; the excess carries over. With groups of 0.5 s and 0.25 s,
        // an update of 0.6 s ends the first at 0.5 and runs the second at 0.1. A loop's end hands
        // its excess to the next loop in the same way.
        const bool done = _run_group(std::min(elapsed, longest));
        if (_killed) return false;
        if (!done) {
            // Stored uncapped, so if a callback added a longer step to this group, no time is
            // lost.
            _group_elapsed = elapsed;
            return true;
        }
        // The group ended: the rest of this update belongs to the next one.
        elapsed = std::max(0.0, elapsed - longest);
        _group_elapsed = 0.0;
        ++_current_group;
    }
}

}  // namespace tarvik
