// SceneGraph: the running tree. It owns the root and the current scene, keeps groups in tree
// order, runs process and physics callbacks by priority, pauses, scales time, flushes deferred
// calls and frees at the end of each frame, and owns the timers and tweens.
//
// One frame (step_frame): fixed physics steps as real time asks (60 per second, each with
// delta 1/60 * time scale): physics callbacks, physics timers and tweens, the physics stepper;
// then per-frame callbacks, frame timers and tweens; then the end of the frame: deferred calls
// in request order, then deferred frees, then a pending scene change (and the deferred work
// the new scene asked for), then finished timers and tweens are dropped. Tests drive it by
// hand: step_physics(n) runs n frames of exactly one physics step each.
//
// Callback lists are taken as they stand when a step starts: a node added during a step gets
// its first callback in the next step; a node removed or freed during a step is not called
// again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/deferred_queue.h"
#include "engine/scene/group_registry.h"
#include "engine/scene/node.h"
#include "engine/scene/process_order.h"
#include "engine/scene/scene_timer.h"
#include "engine/scene/tween.h"
#include "engine/signal/signal.h"

namespace tarvik {

/// Hook run once per fixed step after the physics callbacks (the physics world steps here).
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void step(double delta) = 0;
};

/// Base of per-graph services that other engine modules attach to a graph (the physics world,
/// the renderer's state), so the scene module needs to know none of them.
class GraphExtension {
public:
    virtual ~GraphExtension() = default;
};

class SceneGraph {
public:
    static constexpr int PHYSICS_TICKS_PER_SECOND = 60;
    static constexpr double PHYSICS_DELTA = 1.0 / PHYSICS_TICKS_PER_SECOND;
    /// At most this many physics steps per frame, so a stall does not snowball.
    static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;

    SceneGraph();
    /// Takes the tree out first, so every node gets its exit callbacks (physics objects leave
    /// their world); timers, tweens and deferred work still pending are dropped.
    ~SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    /// The graph's root node, named "root"; the current scene and services are its children.
    Node* root() const { return _root.get(); }

    // --- current scene ---------------------------------------------------------------------------
    Node* current_scene() const { return _current_scene.get(); }
    /// Replaces the current scene at the end of the frame: the old one exits and is freed, the
    /// new one is added under the root. Returns at once; a later request in the same frame
    /// replaces an earlier one.
    void change_scene_to_node(std::unique_ptr<Node> scene);
    /// Adopts a node already under the root as the current scene (no change of tree).
    void set_current_scene(Node* scene);
    /// Creates the current scene from a path through the installed loader. Fails, leaving the
    /// old scene in place, when no loader is set or the scene cannot be made; the reason goes
    /// to `error`, or to the log when `error` is null. On success the change itself waits for
    /// the end of the frame, like change_scene_to_node.
    bool change_scene_to_file(std::string_view path, std::string* error = nullptr);
    using SceneFactory =
        std::function<std::unique_ptr<Node>(std::string_view path, std::string* error)>;
    /// The resource layer installs this so the graph can load scenes by path.
    void set_scene_factory(SceneFactory factory) { _scene_factory = std::move(factory); }

    // --- groups ----------------------------------------------------------------------------------
    /// Members of a group in tree order.
    std::vector<Node*> nodes_in_group(std::string_view group) const;
    /// The same members in place, without a copy: valid until a node joins or leaves a group
    /// or the tree is reordered, so the caller must not change the tree while it reads them.
    const std::vector<Node*>& group_members(std::string_view group) const;
    Node* first_node_in_group(std::string_view group) const;
    /// Calls `fn` on each member (a snapshot: members added meanwhile are not visited).
    void for_each_in_group(std::string_view group, const std::function<void(Node*)>& fn) const;

    // --- pause and time --------------------------------------------------------------------------
    bool is_paused() const { return _paused; }
    void set_paused(bool paused);
    double time_scale() const { return _time_scale; }
    /// Scales game time: the physics delta is 1/60 * scale (still 60 steps per real second),
    /// the frame delta real time * scale. A negative or non-finite scale is refused.
    void set_time_scale(double scale);

    /// Frames run so far (process frames). Counted when a frame's per-frame callbacks start,
    /// so the first frame reads 1 inside its callbacks.
    uint64_t frame_count() const { return _frame_count; }
    /// Physics steps run so far, counted when a step starts (1 inside the first step).
    uint64_t physics_tick_count() const { return _physics_ticks; }
    /// Real time since the graph started, from its clock, in microseconds.
    uint64_t ticks_usec() const;
    uint64_t ticks_msec() const { return ticks_usec() / 1000; }
    /// A test clock instead of the monotonic one (microseconds).
    /// ticks_usec() counts from the moment the clock is installed.
    void set_clock(std::function<uint64_t()> clock_usec);

    // --- stepping --------------------------------------------------------------------------------
    /// One frame of `real_delta` seconds (real time; the time scale applies inside). Real time
    /// accumulates; each whole 1/60 s runs one physics step, at most
    /// MAX_PHYSICS_STEPS_PER_FRAME per frame (time beyond that is dropped).
    void step_frame(double real_delta);
    /// n frames of one physics step each, with a real frame time of 1/60 s.
    void step_physics(int n = 1);
    /// Installs the physics world's per-step hook (not owned).
    void set_physics_stepper(PhysicsStepper* stepper) { _physics_stepper = stepper; }
    /// Physics delta of the step that is running (1/60 * time scale).
    double physics_delta() const { return PHYSICS_DELTA * _time_scale; }
    /// Real (unscaled) length of the frame whose per-frame callbacks run, in seconds.
    double real_frame_delta() const { return _real_delta; }
    bool is_in_physics_step() const { return _in_physics_step; }
    /// Fraction of a physics step that real time has advanced past the last step.
    double physics_interpolation_fraction() const;

    // --- deferred work ---------------------------------------------------------------------------
    /// Runs `fn` at the end of the frame, in request order. With a node, skipped when that
    /// node is freed meanwhile. Calls requested while flushing run in the same flush.
    void call_deferred(std::function<void()> fn, const Object* bound = nullptr);
    /// Frees `node` at the end of the frame, after the deferred calls (see Node::queue_free).
    void queue_free(Node* node);

    // --- timers and tweens -----------------------------------------------------------------------
    /// A one-shot timer owned by the graph; with a bound node it stops (without firing) when
    /// that node leaves the graph or is freed.
    SceneTimer* create_timer(double seconds, const TimerOptions& options = {},
                             Node* bound = nullptr);
    /// A tween bound to a node (it stops and is dropped when the node leaves the tree or is
    /// freed); with a null node the tween is bound to nothing and pauses with the graph. It
    /// takes its first step in the next timer-and-tween pass of its kind (frame or physics).
    Tween* create_tween(Node* bound);
    /// Tweens still running, for tests and for killing a node's tweens.
    std::vector<Tween*> tweens_of(const Node* bound) const;

    // --- extensions ------------------------------------------------------------------------------
    /// The graph's instance of T, created on first use. Extensions outlive every node of the
    /// graph (nodes may unregister from them while the tree is torn down).
    template <class T>
    T& extension() {
        if (T* existing = find_extension<T>()) return *existing;
        _extensions.emplace_back(_extension_key<T>(), std::make_unique<T>(*this));
        return static_cast<T&>(*_extensions.back().second);
    }
    /// The graph's instance of T if one was made, else null (never creates one).
    template <class T>
    T* find_extension() const {
        for (const auto& [k, ext] : _extensions) {
            if (k == _extension_key<T>()) return static_cast<T*>(ext.get());
        }
        return nullptr;
    }

    // --- application -----------------------------------------------------------------------------
    /// Sends an application notification (focus, background) to every node in the graph,
    /// parents first.
    void notify_application(int what);
    void quit(int exit_code = 0);
    bool quit_requested() const { return _quit_requested; }
    int exit_code() const { return _exit_code; }

    // --- signals ---------------------------------------------------------------------------------
    Signal<Node*> node_added;    ///< every node that enters the graph, parents first
    Signal<Node*> node_removed;  ///< every node that leaves the graph
    Signal<> process_frame;      ///< at the start of each frame's per-frame callbacks
    Signal<> physics_frame;      ///< at the start of each physics step
    Signal<> scene_changed;      ///< after the current scene was replaced

private:
    friend class Node;
    friend class SceneGraphAccess;

    static constexpr int MAX_END_OF_FRAME_ROUNDS = 16;

    /// One address per extension type identifies it in _extensions.
    template <class T>
    static const void* _extension_key() {
        static const char key = 0;
        return &key;
    }

    void _run_frame(int physics_steps, double real_delta);
    void _physics_step();
    void _process_frame(double real_delta);
    void _end_of_frame();
    void _flush_deferred();
    void _run_frees();
    void _apply_pending_scene();
    void _advance_timers(double real_delta, double scaled_delta, bool in_physics);
    void _advance_tweens(double real_delta, double scaled_delta, bool in_physics);
    void _drop_finished();
    /// Sends PREDELETE through a detached subtree, parents first, then destroys it.
    static void _destroy(std::unique_ptr<Node> node);
    /// Every node in the graph, parents first, as weak handles (callbacks may free some).
    std::vector<Ref<Node>> _snapshot_tree() const;
    /// A bound node counts as gone once freed or once it left the graph after binding.
    static bool _bound_gone(const Ref<Node>& bound, uint32_t exits_when_bound);

    // Called by Node.
    void _node_entered(Node* node);
    void _node_exited(Node* node);
    void _node_destroyed_inside(Node* node);
    void _tree_order_changed();

    /// Declared first so they are destroyed last, after every node (see extension()).
    std::vector<std::pair<const void*, std::unique_ptr<GraphExtension>>> _extensions;
    std::unique_ptr<Node> _root;
    Ref<Node> _current_scene;
    std::unique_ptr<Node> _pending_scene;
    bool _has_pending_scene = false;
    SceneFactory _scene_factory;

    mutable GroupRegistry _groups;
    ProcessOrder _order;
    DeferredQueue _deferred;
    std::vector<Ref<Node>> _free_queue;
    std::vector<std::unique_ptr<SceneTimer>> _timers;
    std::vector<std::unique_ptr<Tween>> _tweens;

    PhysicsStepper* _physics_stepper = nullptr;
    std::function<uint64_t()> _clock;
    uint64_t _start_usec = 0;
    double _physics_accumulator = 0.0;
    double _time_scale = 1.0;
    double _real_delta = 0.0;
    uint64_t _frame_count = 0;
    uint64_t _physics_ticks = 0;
    bool _paused = false;
    bool _in_physics_step = false;
    bool _in_frame = false;
    bool _shutting_down = false;
    bool _quit_requested = false;
    int _exit_code = 0;
};

}  // namespace tarvik
