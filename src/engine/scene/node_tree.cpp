// Node: entering and leaving the graph, and the process modes.
//
// Callbacks run user code that may add, remove, move or free nodes anywhere in the tree, so the
// walks below never hold an iterator across a callback: they hold the child they just visited
// (as a weak handle, in case it was freed), look its index up again afterwards, and start over
// from the other end when it was taken away. A node visited twice is recognised by its state
// (already inside, already ready, already out) and skipped.
#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

struct Node::ModeChange {
    Ref<Node> node;
    ProcessMode before;
    ProcessMode after;
};

void Node::_propagate_enter(SceneGraph* graph) {
    _graph = graph;
    _exiting = false;
    const uint32_t exits = _exit_count;
    graph->_node_entered(this);
    // Still the same stay in the graph: not removed (and maybe re-added) by a callback.
    auto still_here = [&] { return _graph == graph && _exit_count == exits; };

    _notification(NOTIFICATION_ENTER_TREE);
    if (!still_here()) return;
    _enter_tree();
    if (!still_here()) return;
    tree_entered.emit();
    if (_parent) _parent->child_entered_tree.emit(this);
    graph->node_added.emit(this);

    for (size_t i = 0; i < _children.size() && still_here();) {
        Node* c = _children[i].get();
        if (c->_graph == graph) {  // entered already (added from a callback)
            ++i;
            continue;
        }
        Ref<Node> ref(c);
        c->_propagate_enter(graph);
        i = (ref && c->_parent == this) ? c->_index + 1 : 0;
    }
}

void Node::_propagate_ready() {
    SceneGraph* graph = _graph;
    const uint32_t exits = _exit_count;
    auto still_here = [&] { return _graph == graph && _exit_count == exits; };

    for (size_t i = 0; i < _children.size() && still_here();) {
        Node* c = _children[i].get();
        if (c->_graph != graph) {
            ++i;
            continue;
        }
        Ref<Node> ref(c);
        c->_propagate_ready();
        i = (ref && c->_parent == this) ? c->_index + 1 : 0;
    }
    // A node taken out of the graph by one of its children's callbacks is ready when it is
    // added again.
    if (!still_here() || _ready_done) return;
    _ready_done = true;
    _notification(NOTIFICATION_READY);
    if (!still_here()) return;
    _ready();
    if (!still_here()) return;
    ready_signal.emit();
}

void Node::_propagate_exit() {
    SceneGraph* graph = _graph;
    _exiting = true;
    // Last child first, the mirror of enter.
    for (size_t i = _children.size(); i > 0;) {
        Node* c = _children[i - 1].get();
        if (c->_graph != graph || c->_exiting) {
            --i;
            continue;
        }
        Ref<Node> ref(c);
        c->_propagate_exit();
        i = (ref && c->_parent == this) ? c->_index : _children.size();
    }

    _exit_tree();
    _notification(NOTIFICATION_EXIT_TREE);
    tree_exiting.emit();
    if (_parent) _parent->child_exiting_tree.emit(this);
    graph->node_removed.emit(this);
    graph->_node_exited(this);
    _graph = nullptr;
    _exiting = false;
    ++_exit_count;
    tree_exited.emit();
}

// --- process modes -------------------------------------------------------------------------------

void Node::_refresh_effective_mode(std::vector<ModeChange>* changes) {
    const ProcessMode inherited = _parent ? _parent->_effective_mode : ProcessMode::PAUSABLE;
    const ProcessMode now = _process_mode == ProcessMode::INHERIT ? inherited : _process_mode;
    if (now == _effective_mode) return;  // descendants depend only on this node's result
    if (changes && _graph) changes->push_back({Ref<Node>(this), _effective_mode, now});
    _effective_mode = now;
    if (_graph) _graph->_order.refresh(this);
    for (const std::unique_ptr<Node>& c : _children) {
        if (c->_process_mode == ProcessMode::INHERIT) c->_refresh_effective_mode(changes);
    }
}

ProcessMode Node::effective_process_mode() const {
    return _effective_mode;
}

bool Node::can_process() const {
    return _graph && _runs(_effective_mode, _graph->is_paused());
}

void Node::set_process_mode(ProcessMode mode) {
    if (mode == _process_mode) return;
    _process_mode = mode;
    if (!_graph) {
        _refresh_effective_mode(nullptr);
        return;
    }
    // Every cache first, then the notifications, so a handler sees a consistent tree.
    std::vector<ModeChange> changes;
    _refresh_effective_mode(&changes);
    const bool paused = _graph->is_paused();
    for (const ModeChange& change : changes) {
        Node* n = change.node.get();
        if (!n || !n->_graph) continue;
        const bool was_disabled = change.before == ProcessMode::DISABLED;
        const bool is_disabled = change.after == ProcessMode::DISABLED;
        if (was_disabled != is_disabled) {
            n->_notification(is_disabled ? NOTIFICATION_DISABLED : NOTIFICATION_ENABLED);
            continue;
        }
        const bool ran = _runs(change.before, paused);
        const bool runs = _runs(change.after, paused);
        if (ran != runs) n->_notification(runs ? NOTIFICATION_UNPAUSED : NOTIFICATION_PAUSED);
    }
}

}  // namespace tarvik
