// SceneGraph: the running tree. It owns the root and the current scene, keeps groups in tree
// order, runs process and physics callbacks by priority, pauses, scales time, flushes deferred
// calls and frees at the end of each frame, and owns the timers and tweens.
//
// One frame (step_frame): fixed physics steps as real time asks (60 per second, each with
// delta 1/60 * time scale), then per-frame callbacks, timers and tweens, then deferred calls in
// request order, then deferred frees. Tests drive it by hand: step_physics(n) runs n frames of
// exactly one physics step each.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"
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

class SceneGraph {
public:
    static constexpr int PHYSICS_TICKS_PER_SECOND = 60;
    static constexpr double PHYSICS_DELTA = 1.0 / PHYSICS_TICKS_PER_SECOND;
    /// At most this many physics steps per frame, so a stall does not snowball.
    static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;

    SceneGraph();
    ~SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    /// The graph's root node, named "root"; the current scene and services are its children.
    Node* root() const { return _root.get(); }

    // --- current scene ---------------------------------------------------------------------------
    Node* current_scene() const { return _current_scene.get(); }
    /// Replaces the current scene at the end of the frame: the old one exits and is freed, the
    /// new one is added under the root. Returns at once.
    void change_scene_to_node(std::unique_ptr<Node> scene);
    /// Adopts a node already under the root as the current scene (no change of tree).
    void set_current_scene(Node* scene);
    /// Creates the current scene from a path through the installed loader. Fails, leaving the
    /// old scene in place, when no loader is set or the scene cannot be made.
    bool change_scene_to_file(std::string_view path, std::string* error = nullptr);
    using SceneFactory = std::function<std::unique_ptr<Node>(std::string_view path, std::string* error)>;
    /// The resource layer installs this so the graph can load scenes by path.
    void set_scene_factory(SceneFactory factory) { _scene_factory = std::move(factory); }

    // --- groups ----------------------------------------------------------------------------------
    /// Members of a group in tree order.
    std::vector<Node*> nodes_in_group(std::string_view group) const;
    Node* first_node_in_group(std::string_view group) const;
    /// Calls `fn` on each member (a snapshot: members added meanwhile are not visited).
    void for_each_in_group(std::string_view group, const std::function<void(Node*)>& fn) const;

    // --- pause and time --------------------------------------------------------------------------
    bool is_paused() const { return _paused; }
    void set_paused(bool paused);
    double time_scale() const { return _time_scale; }
    void set_time_scale(double scale);

    /// Frames run so far (process frames).
    uint64_t frame_count() const { return _frame_count; }
    /// Physics steps run so far.
    uint64_t physics_tick_count() const { return _physics_ticks; }
    /// Real time since the graph started, from its clock, in microseconds.
    uint64_t ticks_usec() const;
    uint64_t ticks_msec() const { return ticks_usec() / 1000; }
    /// A test clock instead of the monotonic one (microseconds).
    void set_clock(std::function<uint64_t()> clock_usec) { _clock = std::move(clock_usec); }

    // --- stepping --------------------------------------------------------------------------------
    /// One frame of `real_delta` seconds (real time; the time scale applies inside).
    void step_frame(double real_delta);
    /// n frames of one physics step each, with a real frame time of 1/60 s.
    void step_physics(int n = 1);
    /// Installs the physics world's per-step hook (not owned).
    void set_physics_stepper(PhysicsStepper* stepper) { _physics_stepper = stepper; }
    /// Physics delta of the step that is running (1/60 * time scale).
    double physics_delta() const { return PHYSICS_DELTA * _time_scale; }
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
    /// A one-shot timer owned by the graph; with a bound node it stops when that node leaves.
    SceneTimer* create_timer(double seconds, const TimerOptions& options = {}, Node* bound = nullptr);
    /// A tween bound to a node (it stops and is dropped when the node leaves the tree).
    Tween* create_tween(Node* bound);
    /// Tweens still running, for tests and for killing a node's tweens.
    std::vector<Tween*> tweens_of(const Node* bound) const;

    // --- application -----------------------------------------------------------------------------
    /// Sends an application notification (focus, background) to every node.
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

    void _physics_step();
    void _process_frame(double real_delta);
    void _flush_deferred();
    void _apply_pending_scene();
    void _advance_timers(double real_delta, double scaled_delta, bool in_physics);
    void _advance_tweens(double real_delta, double scaled_delta, bool in_physics);

    // Called by Node.
    void _node_entered(Node* node);
    void _node_exiting(Node* node);
    void _callbacks_changed() { _order_dirty = true; }
    void _group_added(Node* node, std::string_view group);
    void _group_removed(Node* node, std::string_view group);
    void _rebuild_order();

    struct Deferred {
        std::function<void()> fn;
        uint64_t bound_id;
        bool bound;
    };
    struct GroupList;
    struct Callbacks;

    std::unique_ptr<Node> _root;
    Ref<Node> _current_scene;
    std::unique_ptr<Node> _pending_scene;
    bool _has_pending_scene = false;
    SceneFactory _scene_factory;

    std::unique_ptr<std::vector<std::pair<std::string, std::vector<Node*>>>> _groups;
    bool _order_dirty = true;
    std::vector<Node*> _process_order;
    std::vector<Node*> _physics_order;
    std::vector<Node*> _tree_order;  ///< all nodes, depth first, for group sorting

    std::vector<Deferred> _deferred;
    std::vector<Ref<Node>> _free_queue;
    std::vector<std::unique_ptr<SceneTimer>> _timers;
    std::vector<std::unique_ptr<Tween>> _tweens;

    PhysicsStepper* _physics_stepper = nullptr;
    std::function<uint64_t()> _clock;
    uint64_t _start_usec = 0;
    double _physics_accumulator = 0.0;
    double _time_scale = 1.0;
    uint64_t _frame_count = 0;
    uint64_t _physics_ticks = 0;
    bool _paused = false;
    bool _in_physics_step = false;
    bool _quit_requested = false;
    int _exit_code = 0;
};

}  // namespace tarvik
