// Node: names, the child list, groups, metadata and the processing switches. Entering and
// leaving the graph lives in node_tree.cpp, paths in node_paths.cpp.
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

namespace {

// A "/" inside a name would make the node's path name another node.
std::string sanitized_name(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '/', '_');
    return out;
}

}  // namespace

Node::Node() = default;

// The name is not checked for clashes here, as there are no siblings yet; add_child does that when
// the node gets a parent.
Node::Node(std::string name) : _name(sanitized_name(name)) {}

Node::~Node() {
    // Normally a node has left the graph before it is destroyed (the graph frees through
    // remove_child); this keeps the graph's lists clean should one be destroyed inside it.
    if (_graph) _graph->_node_destroyed_inside(this);
    // Last child first, the mirror of creation; each child sees its parent already gone.
    while (!_children.empty()) {
        // The child leaves the vector before it is destroyed, so code run by its destructor finds
        // a child list without it.
        std::unique_ptr<Node> child = std::move(_children.back());
        _children.pop_back();
        child->_parent = nullptr;
        child.reset();
    }
}

void Node::bind(ClassBuilder<Node>& b) {
    // Scene files carry the name beside the properties, so it is reachable but not stored.
    b.property("name", &Node::name, &Node::_set_name_property, PROPERTY_NONE);
    b.property("process_mode", &Node::process_mode, &Node::set_process_mode);
    b.property("process_priority", &Node::process_priority, &Node::set_process_priority);
    b.property("physics_process_priority", &Node::physics_process_priority,
               &Node::set_physics_process_priority);
}

// --- names ---------------------------------------------------------------------------------------

void Node::set_name(std::string_view name) {
    std::string wanted = sanitized_name(name);
    // An unchanged name needs no clash check. An empty one goes on, because under a parent it has
    // to be replaced by an automatic name.
    if (wanted == _name && !wanted.empty()) return;
    if (_parent) {
        _name = _parent->_unique_child_name(wanted, this);
    } else {
        _name = std::move(wanted);
    }
}

bool Node::_has_child_named(std::string_view name, const Node* except) const {
    for (const std::unique_ptr<Node>& c : _children) {
        if (c.get() != except && c->_name == name) return true;
    }
    return false;
}

// Keeps the wanted name if it is not empty and no sibling other than for_child has it. Otherwise
// it counts up until a candidate is free. The counter belongs to the parent and is shared by all
// child classes: if the first automatic name ends in "@1", the next ends in "@2" even for another
// class.
std::string Node::_unique_child_name(std::string_view wanted, const Node* for_child) {
    if (!wanted.empty() && !_has_child_named(wanted, for_child)) return std::string(wanted);
    const std::string prefix = "@" + for_child->class_name() + "@";
    while (true) {
        std::string candidate = prefix + std::to_string(++_auto_name_counter);
        if (!_has_child_named(candidate, for_child)) return candidate;
    }
}

// --- hierarchy -----------------------------------------------------------------------------------

int Node::index() const {
    return _parent ? static_cast<int>(_index) : -1;
}

// Restores the rule that each child's _index equals its position in _children. remove_child and
// move_child index the vector with it directly, so every change of order has to end here.
void Node::_renumber_children(size_t from) {
    for (size_t i = from; i < _children.size(); ++i)
        _children[i]->_index = static_cast<uint32_t>(i);
}

// The walk starts at the parent, so a node is not its own ancestor; add_child and reparent test
// for that case separately.
bool Node::is_ancestor_of(const Node* node) const {
    if (!node) return false;
    for (const Node* p = node->_parent; p; p = p->_parent) {
        if (p == this) return true;
    }
    return false;
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) {
        Log::error("Node %s: add_child of a null node", _name.c_str());
        return nullptr;
    }
    Node* c = child.get();
    if (c->_parent || c == this || c->is_ancestor_of(this)) {
        // Someone else owns it (its parent, or the caller through this node): dropping the
        // pointer here would free a node that is still in use, so ownership is given back.
        Log::error("Node %s: cannot add %s, it already has a parent or contains this node",
                   _name.c_str(), c->_name.c_str());
        (void)child.release();
        return nullptr;
    }
    c->_parent = this;
    c->_index = static_cast<uint32_t>(_children.size());
    // Runs after _parent is set but before the notification, so a PARENTED handler already sees
    // the final name.
    c->_name = _unique_child_name(c->_name, c);
    _children.push_back(std::move(child));
    // Passes up the child's own bits and those of its subtree, since a walk may skip any subtree
    // whose bits lack the base it seeks.
    _note_bits_below(this, c->_base_bits | c->_bits_below);
    c->_refresh_effective_mode(nullptr);
    c->_notification(NOTIFICATION_PARENTED);

    // The PARENTED handler may have moved the child or brought it into a graph already, so both
    // are checked again. A node that is itself exiting does not bring new children in.
    if (_graph && !_exiting && c->_parent == this && !c->_graph) {
        SceneGraph* graph = _graph;
        // Enter callbacks can free the child or take it out of the graph. The reference turns null
        // in the first case and the graph comparison catches the second, so ready runs only for a
        // child that is still there.
        Ref<Node> ref(c);
        c->_propagate_enter(graph);
        if (ref && c->_graph == graph) c->_propagate_ready();
    }
    return c;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->_parent != this) {
        Log::error("Node %s: remove_child of a node that is not its child", _name.c_str());
        return nullptr;
    }
    if (child->_graph && !child->_exiting) {
        Ref<Node> ref(child);
        child->_propagate_exit();
        // An exit callback may have moved or freed it meanwhile.
        if (!ref || child->_parent != this) return nullptr;
    }
    // The index is read only now because exit callbacks may have added, removed or moved siblings.
    const size_t at = child->_index;
    std::unique_ptr<Node> owned = std::move(_children[at]);
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(at));
    _renumber_children(at);
    child->_parent = nullptr;
    child->_index = 0;
    // An inherited mode was resolved through the old parent, so the cached mode of the whole
    // subtree is computed again. Passing null means that no mode changes are recorded.
    child->_refresh_effective_mode(nullptr);
    child->_notification(NOTIFICATION_UNPARENTED);
    return owned;
}

void Node::move_child(Node* child, int to_index) {
    if (!child || child->_parent != this) {
        Log::error("Node %s: move_child of a node that is not its child", _name.c_str());
        return;
    }
    const int last = static_cast<int>(_children.size()) - 1;
    // A negative index means the last place, and one too large is clamped to it: with four
    // children, both -1 and 9 give 3.
    const size_t to = static_cast<size_t>(std::clamp(to_index < 0 ? last : to_index, 0, last));
    const size_t from = child->_index;
    if (from == to) return;
    std::unique_ptr<Node> moving = std::move(_children[from]);
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(from));
    // The target is the final index, so it needs no correction after the erase: moving A to 2 in A
    // B C D leaves B C D, then B C A D.
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
    // Children before the lower of the two positions have not shifted.
    _renumber_children(std::min(from, to));
    if (_graph) _graph->_tree_order_changed();
}

void Node::reparent(Node* new_parent) {
    if (!new_parent || new_parent == _parent) return;
    if (new_parent == this || is_ancestor_of(new_parent)) {
        Log::error("Node %s: cannot move a node below itself", _name.c_str());
        return;
    }
    if (!_parent) {
        Log::error("Node %s: reparent needs a parent to take the node from", _name.c_str());
        return;
    }
    std::unique_ptr<Node> self = _parent->remove_child(this);
    // An empty result means that an exit callback moved or freed this node, so only the local
    // pointer is tested and no member is read.
    if (self) new_parent->add_child(std::move(self));
}

// --- graph membership ----------------------------------------------------------------------------

void Node::queue_free() {
    if (_queued_free) return;
    if (_graph) {
        _graph->queue_free(this);
        return;
    }
    if (!_parent) {
        Log::warning("Node %s: queue_free of a node outside any tree; its holder frees it",
                     _name.c_str());
        return;
    }
    // Set before detaching, so that a queue_free call from the UNPARENTED handler returns at once.
    _queued_free = true;
    std::unique_ptr<Node> self = _parent->remove_child(this);
    // This destroys the node whose method is running; nothing after it may touch a member.
    self.reset();
}

// --- groups and metadata -------------------------------------------------------------------------

Node::Extras& Node::_extras_made() {
    // Created on the first write. Reads go through _extras_or_none or test the pointer, so asking
    // about groups or metadata allocates nothing.
    if (!_extras) _extras = std::make_unique<Extras>();
    return *_extras;
}

const Node::Extras& Node::_no_extras() {
    static const Extras none;
    return none;
}

void Node::add_to_group(std::string_view group) {
    // The duplicate check has to be here, because GroupRegistry::add appends without looking for
    // the node.
    if (group.empty() || is_in_group(group)) return;
    _extras_made().groups.emplace_back(group);
    // Outside a graph only the node's own list records the group.
    if (_graph) _graph->_groups.add(this, group);
}

void Node::remove_from_group(std::string_view group) {
    if (!_extras) return;
    std::vector<std::string>& groups = _extras->groups;
    auto it = std::find(groups.begin(), groups.end(), group);
    if (it == groups.end()) return;
    groups.erase(it);
    if (_graph) _graph->_groups.remove(this, group);
}

bool Node::is_in_group(std::string_view group) const {
    const std::vector<std::string>& groups = _extras_or_none().groups;
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

void Node::set_meta(std::string_view key, Variant value) {
    _extras_made().meta.set(Variant(key), std::move(value));
}

Variant Node::get_meta(std::string_view key, const Variant& fallback) const {
    // A node without extras and a missing key both give the fallback.
    return _extras ? _extras->meta.get(Variant(key), fallback) : fallback;
}

bool Node::has_meta(std::string_view key) const {
    return _extras && _extras->meta.has(Variant(key));
}

void Node::remove_meta(std::string_view key) {
    if (_extras) _extras->meta.erase(Variant(key));
}

// --- processing switches -------------------------------------------------------------------------

void Node::set_process(bool enabled) {
    if (_process_enabled == enabled) return;
    _process_enabled = enabled;
    // Switching off needs no change of the lists: the step skips nodes whose gate is closed.
    if (!_graph) return;
    _graph->_order.refresh(this);
    // A node switched off keeps its slot in the list, so switching it on again must not add it a
    // second time; a slot of -1 means it is absent.
    if (enabled && _process_slot < 0) _graph->_order.add(this);
}

// Works as set_process does, with its own flag and slot, so a node can have either callback
// without the other.
void Node::set_physics_process(bool enabled) {
    if (_physics_enabled == enabled) return;
    _physics_enabled = enabled;
    if (!_graph) return;
    _graph->_order.refresh(this);
    if (enabled && _physics_slot < 0) _graph->_order.add(this);
}

void Node::set_process_priority(int priority) {
    // Writing the same value again leaves the order unmarked.
    if (_process_priority == priority) return;
    _process_priority = priority;
    if (_graph && _process_enabled) _graph->_order.mark_dirty();
}

void Node::set_physics_process_priority(int priority) {
    if (_physics_priority == priority) return;
    _physics_priority = priority;
    if (_graph && _physics_enabled) _graph->_order.mark_dirty();
}

}  // namespace tarvik
