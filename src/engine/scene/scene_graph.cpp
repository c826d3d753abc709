// SceneGraph: the root, stepping, pause and time, groups and application notifications. The end
// of the frame (deferred work, frees, scene changes) is in scene_graph_frame_end.cpp, timers and
// tweens in scene_graph_timers.cpp.
#include "engine/scene/scene_graph.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"

namespace tarvik {

namespace {

// Only differences between two readings mean anything, which is why the graph keeps a start value
// to subtract.
uint64_t monotonic_usec() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// Frame times are sums of measured doubles; a frame of 1/180 s three times must still make one
// step.
constexpr double STEP_SLACK = 1e-9;

}  // namespace

SceneGraph::SceneGraph() : _clock(monotonic_usec) {
    _start_usec = _clock();
    _root = std::make_unique<Node>("root");
    _root->_propagate_enter(this);
    _root->_propagate_ready();
}

SceneGraph::~SceneGraph() {
    _shutting_down = true;
    _pending_scene.reset();
    // Nodes get their exit callbacks; whatever they ask of the graph meanwhile is dropped.
    if (_root->_graph) _root->_propagate_exit();
    // Cleared after the exit callbacks, so work they queued goes too, and before the nodes are
    // destroyed.
    _deferred.clear();
    _free_queue.clear();
    _timers.clear();
    _tweens.clear();
    // Destroyed here rather than with the members, so the groups, the process order and the
    // signals still exist while the nodes go.
    _destroy(std::move(_root));
}

void SceneGraph::set_clock(std::function<uint64_t()> clock_usec) {
    // An empty function restores the monotonic clock. The start is read again because two clocks
    // need not share a zero point.
    _clock = clock_usec ? std::move(clock_usec) : std::function<uint64_t()>(monotonic_usec);
    _start_usec = _clock();
}

uint64_t SceneGraph::ticks_usec() const {
    const uint64_t now = _clock();
    // A clock that reads earlier than its start gives 0 instead of wrapping to a huge unsigned
    // value.
    return now >= _start_usec ? now - _start_usec : 0;
}

// --- pause and time ------------------------------------------------------------------------------

void SceneGraph::set_paused(bool paused) {
    if (paused == _paused) return;
    // Weak handles, because the notifications below may free or move nodes while the loop runs.
    const std::vector<Ref<Node>> nodes = _snapshot_tree();
    // Who runs now, before the switch; disabled nodes never run and get nothing.
    std::vector<uint8_t> ran(nodes.size());
    // No null check is needed in this pass: no notification has been sent since the snapshot was
    // taken, so every handle still has its node.
    for (size_t i = 0; i < nodes.size(); ++i) ran[i] = nodes[i]->can_process() ? 1 : 0;
    _paused = paused;
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node* n = nodes[i].get();
        // An earlier handler may have freed this node, taken it out of the graph or disabled it.
        if (!n || !n->_graph || n->is_disabled()) continue;
        const bool runs = n->can_process();
        if (runs != (ran[i] != 0))
            n->_notification(runs ? NOTIFICATION_UNPAUSED : NOTIFICATION_PAUSED);
    }
}

void SceneGraph::set_time_scale(double scale) {
    // The finite test also catches NaN, for which `scale < 0.0` is false. A scale of 0 is
    // accepted: steps still run, with a delta of 0.
    if (!std::isfinite(scale) || scale < 0.0) {
        Log::warning("SceneGraph: time scale %g refused (it must be 0 or more)", scale);
        return;
    }
    _time_scale = scale;
}

double SceneGraph::physics_interpolation_fraction() const {
    // An accumulator of half a step gives 0.5.
    return std::clamp(_physics_accumulator / PHYSICS_DELTA, 0.0, 1.0);
}

// --- stepping ------------------------------------------------------------------------------------

void SceneGraph::step_frame(double real_delta) {
    // A bad delta counts as no time passed, and the frame itself still runs.
    if (!std::isfinite(real_delta) || real_delta < 0.0) real_delta = 0.0;
    _physics_accumulator += real_delta;
    int steps = 0;
    while (_physics_accumulator + STEP_SLACK >= PHYSICS_DELTA &&
           steps < MAX_PHYSICS_STEPS_PER_FRAME) {
        // The slack can start a step slightly early, which would leave a tiny negative remainder;
        // max() holds it at 0.
        _physics_accumulator = std::max(0.0, _physics_accumulator - PHYSICS_DELTA);
        ++steps;
    }
    // After a stall the missing steps are dropped rather than run on later frames.
    if (_physics_accumulator + STEP_SLACK >= PHYSICS_DELTA) {
        // Drops whole steps but keeps the fraction. A frame of 0.21 s is worth 12.6 steps: 8 run,
        // 4.6 remain, `whole` is 4, and 0.6 of a step stays for the next frame.
        const double whole = std::floor((_physics_accumulator + STEP_SLACK) / PHYSICS_DELTA);
        _physics_accumulator = std::max(0.0, _physics_accumulator - whole * PHYSICS_DELTA);
    }
    _run_frame(steps, real_delta);
}

void SceneGraph::step_physics(int n) {
    // Bypasses the accumulator, so time left over from step_frame is neither used nor changed.
    for (int i = 0; i < n; ++i) _run_frame(1, PHYSICS_DELTA);
}

void SceneGraph::_run_frame(int physics_steps, double real_delta) {
    // A nested frame would call ensure() and rearrange the lists while the outer frame is walking
    // them.
    if (_in_frame) {
        Log::error("SceneGraph: a frame was stepped from inside a frame; ignored");
        return;
    }
    _in_frame = true;
    for (int i = 0; i < physics_steps; ++i) _physics_step();
    _process_frame(real_delta);
    _end_of_frame();
    _in_frame = false;
}

namespace {

// Walking the callback lists is mostly waiting for memory; asking for a node a few places
// ahead lets those waits overlap.
constexpr size_t PREFETCH_AHEAD = 8;

// Only nodes whose gate is open are read, so only those are asked for.
inline void prefetch_ahead(const std::vector<Node*>& list, const std::vector<uint8_t>& gates,
                           size_t i) {
    // With 20 entries, the walk at 11 asks for entry 19; from 12 on there is nothing far enough
    // ahead.
    if (i + PREFETCH_AHEAD < list.size() && gates[i + PREFETCH_AHEAD] != ProcessOrder::CLOSED)
        __builtin_prefetch(list[i + PREFETCH_AHEAD]);
}

// The mode of an open gate.
inline ProcessMode gate_mode(uint8_t gate) {
    // Callers must rule out CLOSED first, since 0 - 1 is not a mode.
    return static_cast<ProcessMode>(gate - ProcessOrder::OPEN_BASE);
}

}  // namespace

void SceneGraph::_physics_step() {
    _in_physics_step = true;
    ++_physics_ticks;
    physics_frame.emit();
    const double delta = physics_delta();
    // Runs after the signal, so nodes its handlers added still join this step.
    _order.ensure(_root.get());
    // References, not copies: holes and gate changes made by one callback are seen when the walk
    // reaches those entries.
    const std::vector<Node*>& list = _order.physics_list();
    const std::vector<uint8_t>& gates = _order.physics_gates();
    for (size_t i = 0; i < list.size(); ++i) {
        prefetch_ahead(list, gates, i);
        // Read only on arrival, so a node removed or switched off earlier in this walk is skipped.
        // Holes have closed gates, so `list[i]` is not null once the test passes.
        const uint8_t gate = gates[i];
        if (gate != ProcessOrder::CLOSED && Node::_runs(gate_mode(gate), _paused))
            list[i]->_physics_process(delta);
    }
    // Both the fixed and the scaled delta are passed on; `true` marks this as the physics pass,
    // while _process_frame passes `false`.
    _advance_timers(PHYSICS_DELTA, delta, true);
    _advance_tweens(PHYSICS_DELTA, delta, true);
    // Comes last, so the stepper sees what this step's callbacks, timers and tweens have changed.
    if (_physics_stepper) _physics_stepper->step(delta);
    _in_physics_step = false;
}

void SceneGraph::_process_frame(double real_delta) {
    // Set before the signal, so its handlers already read this frame's length and count.
    _real_delta = real_delta;
    ++_frame_count;
    process_frame.emit();
    const double delta = real_delta * _time_scale;
    // Brought up to date a second time in the frame, because the physics steps may have added,
    // removed or moved nodes.
    _order.ensure(_root.get());
    const std::vector<Node*>& list = _order.process_list();
    const std::vector<uint8_t>& gates = _order.process_gates();
    for (size_t i = 0; i < list.size(); ++i) {
        prefetch_ahead(list, gates, i);
        const uint8_t gate = gates[i];
        if (gate != ProcessOrder::CLOSED && Node::_runs(gate_mode(gate), _paused))
            list[i]->_process(delta);
    }
    _advance_timers(real_delta, delta, false);
    _advance_tweens(real_delta, delta, false);
}

// --- tree bookkeeping (called by Node) ---------------------------------------------------------

void SceneGraph::_node_entered(Node* node) {
    for (const std::string& group : node->groups()) _groups.add(node, group);
    // A node with both callbacks off is in neither list, which keeps the walks short.
    if (node->_process_enabled || node->_physics_enabled) _order.add(node);
}

void SceneGraph::_node_exited(Node* node) {
    for (const std::string& group : node->groups()) _groups.remove(node, group);
    // Called whatever the switches say, since a node with its callback off may still hold an entry
    // with a closed gate.
    _order.remove(node);
    if (_current_scene == node) _current_scene.reset();
}

void SceneGraph::_node_destroyed_inside(Node* node) {
    // Shares the exit bookkeeping, so no list or group keeps a pointer to the destroyed node; no
    // exit callbacks or signals are sent from here.
    _node_exited(node);
}

void SceneGraph::_tree_order_changed() {
    // Process order and groups both depend on tree order. They are only marked here, so several
    // moves in a row cost one update of the lists.
    _order.mark_dirty();
    _groups.mark_all_unsorted();
}

std::vector<Ref<Node>> SceneGraph::_snapshot_tree() const {
    std::vector<Ref<Node>> out;
    std::vector<const Node*> stack{_root.get()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        out.emplace_back(n);
        // Reversed so that children leave the stack in child order, which gives parents first and
        // siblings in sequence.
        for (size_t i = n->_children.size(); i-- > 0;) stack.push_back(n->_children[i].get());
    }
    return out;
}

// --- current scene -------------------------------------------------------------------------------

void SceneGraph::set_current_scene(Node* scene) {
    // Null passes this test and clears the current scene.
    if (scene && scene->_graph != this) {
        Log::error("SceneGraph: set_current_scene of %s, which is not in this graph",
                   scene->name().c_str());
        return;
    }
    _current_scene = scene;
}

// --- groups --------------------------------------------------------------------------------------

std::vector<Node*> SceneGraph::nodes_in_group(std::string_view group) const {
    return _groups.members(group);
}

const std::vector<Node*>& SceneGraph::group_members(std::string_view group) const {
    return _groups.members(group);
}

Node* SceneGraph::first_node_in_group(std::string_view group) const {
    const std::vector<Node*>& members = _groups.members(group);
    return members.empty() ? nullptr : members.front();
}

void SceneGraph::for_each_in_group(std::string_view group,
                                   const std::function<void(Node*)>& fn) const {
    const std::vector<Node*>& members = _groups.members(group);
    // `fn` may change the group, and with it the registry's own vector, so the loop runs over a
    // copy of weak handles.
    const std::vector<Ref<Node>> snapshot(members.begin(), members.end());
    for (const Ref<Node>& ref : snapshot) {
        // A member freed or taken out by an earlier call is not visited.
        Node* n = ref.get();
        if (n && n->_graph == this && n->is_in_group(group)) fn(n);
    }
}

// --- application ---------------------------------------------------------------------------------

void SceneGraph::notify_application(int what) {
    for (const Ref<Node>& ref : _snapshot_tree()) {
        Node* n = ref.get();
        // An earlier handler may have freed this node or taken it out of the graph; nodes added
        // since the snapshot are not notified.
        if (n && n->_graph == this) n->_notification(what);
    }
}

void SceneGraph::quit(int exit_code) {
    // Only records the request and the code: a frame in progress runs on to its end.
    _quit_requested = true;
    _exit_code = exit_code;
}

}  // namespace tarvik
