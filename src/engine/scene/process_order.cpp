/*
 * Keeps the per-frame and physics lists sorted by priority and then tree order, with a gate byte
 * beside each entry. Between calls to ensure() no entry moves: add() only queues a node, remove()
 * leaves a hole and refresh() rewrites a gate, so a walk by index stays valid. ensure() then
 * either rebuilds both lists from the tree or closes the holes and inserts the arrivals. Nodes
 * store their own slot in each list, so entry, gate and slot have to change together.
 */
#include "engine/scene/process_order.h"

#include <algorithm>

#include "engine/scene/group_registry.h"
#include "engine/scene/node.h"

namespace tarvik {

namespace {

bool process_before(const Node* a, const Node* b) {
    if (a->process_priority() != b->process_priority()) {
        return a->process_priority() < b->process_priority();
    }
    return GroupRegistry::tree_order_less(a, b);
}

bool physics_before(const Node* a, const Node* b) {
    if (a->physics_process_priority() != b->physics_process_priority()) {
        return a->physics_process_priority() < b->physics_process_priority();
    }
    return GroupRegistry::tree_order_less(a, b);
}

// Closes the holes in place without changing the order. `kept` never passes `i`, so an entry is
// read before its place is reused: in [A, null, B], B moves from 2 to 1 and its slot becomes 1.
template <class Gate>
void compact(std::vector<Node*>& list, std::vector<uint8_t>& gates, Gate set_slot) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == nullptr) continue;
        list[kept] = list[i];
        gates[kept] = gates[i];
        set_slot(list[kept], static_cast<int32_t>(kept));
        ++kept;
    }
    list.resize(kept);
    gates.resize(kept);
}

}  // namespace

// The offset keeps a mode of value 0 apart from CLOSED: it is stored as 1.
uint8_t ProcessOrder::_process_gate(const Node* node) {
    return node->_process_enabled
               ? static_cast<uint8_t>(OPEN_BASE + static_cast<uint8_t>(node->_effective_mode))
               : CLOSED;
}

uint8_t ProcessOrder::_physics_gate(const Node* node) {
    return node->_physics_enabled
               ? static_cast<uint8_t>(OPEN_BASE + static_cast<uint8_t>(node->_effective_mode))
               : CLOSED;
}

void ProcessOrder::refresh(const Node* node) {
    const auto slot_p = static_cast<size_t>(node->_process_slot);
    // A negative slot means the node is not listed. The entry must also still name this node, or
    // the gate of another node would be overwritten.
    if (node->_process_slot >= 0 && slot_p < _process.size() && _process[slot_p] == node)
        _process_gates[slot_p] = _process_gate(node);
    const auto slot_f = static_cast<size_t>(node->_physics_slot);
    if (node->_physics_slot >= 0 && slot_f < _physics.size() && _physics[slot_f] == node)
        _physics_gates[slot_f] = _physics_gate(node);
}

void ProcessOrder::add(Node* node) {
    // A pending rebuild collects nodes from the tree itself, so queueing this one would be wasted
    // work.
    if (!_dirty) _arrivals.emplace_back(node);
}

void ProcessOrder::remove(Node* node) {
    const auto slot_p = static_cast<size_t>(node->_process_slot);
    if (node->_process_slot >= 0 && slot_p < _process.size() && _process[slot_p] == node) {
        // Erasing would shift the later entries under a walk in progress. The closed gate makes
        // that walk pass over the null without reading it.
        _process[slot_p] = nullptr;
        _process_gates[slot_p] = CLOSED;
        ++_holes;
    }
    const auto slot_f = static_cast<size_t>(node->_physics_slot);
    if (node->_physics_slot >= 0 && slot_f < _physics.size() && _physics[slot_f] == node) {
        _physics[slot_f] = nullptr;
        _physics_gates[slot_f] = CLOSED;
        ++_holes;
    }
    // Without this reset, _insert would take the node for listed when it enters again and leave it
    // out.
    node->_process_slot = -1;
    node->_physics_slot = -1;
}

void ProcessOrder::ensure(Node* root) {
    // 32 arrivals are still inserted one by one; the 33rd causes a rebuild.
    if (!_dirty && _arrivals.size() > MAX_INSERTS_PER_UPDATE) _dirty = true;
    if (_dirty) {
        _rebuild(root);
        return;
    }
    // Has to come before the inserts, whose binary search reads the nodes it compares and would
    // meet a null.
    if (_holes > 0) _compact();
    if (_arrivals.empty()) return;
    for (const Ref<Node>& ref : _arrivals) {
        Node* n = ref.get();
        // Gone again meanwhile, or moved on to another graph: nothing to add here.
        if (n && root && n->graph() == root->graph()) _insert(n);
    }
    _arrivals.clear();
}

void ProcessOrder::_rebuild(Node* root) {
    _dirty = false;
    _arrivals.clear();
    _holes = 0;
    // Old slots are cleared first because a node whose callback is now off is not collected again
    // and would keep an outdated slot.
    for (Node* n : _process) {
        if (n) n->_process_slot = -1;
    }
    for (Node* n : _physics) {
        if (n) n->_physics_slot = -1;
    }
    _process.clear();
    _physics.clear();

    // Depth first in child order: the tree order that breaks priority ties.
    _stack.clear();
    if (root) _stack.push_back(root);
    while (!_stack.empty()) {
        Node* n = _stack.back();
        _stack.pop_back();
        if (n->_process_enabled) _process.push_back(n);
        if (n->_physics_enabled) _physics.push_back(n);
        // Pushed last to first, so the first child is popped next: with children A and B, A and
        // its whole subtree come before B.
        for (size_t i = n->_children.size(); i-- > 0;) _stack.push_back(n->_children[i].get());
    }

    // The sort must be stable, since it compares priorities only and leaves ties in the tree order
    // collected above.
    std::stable_sort(_process.begin(), _process.end(), [](const Node* a, const Node* b) {
        return a->_process_priority < b->_process_priority;
    });
    std::stable_sort(_physics.begin(), _physics.end(), [](const Node* a, const Node* b) {
        return a->_physics_priority < b->_physics_priority;
    });
    _process_gates.resize(_process.size());
    _physics_gates.resize(_physics.size());
    for (size_t i = 0; i < _process.size(); ++i) {
        _process[i]->_process_slot = static_cast<int32_t>(i);
        _process_gates[i] = _process_gate(_process[i]);
    }
    for (size_t i = 0; i < _physics.size(); ++i) {
        _physics[i]->_physics_slot = static_cast<int32_t>(i);
        _physics_gates[i] = _physics_gate(_physics[i]);
    }
}

void ProcessOrder::_compact() {
    compact(_process, _process_gates, [](Node* n, int32_t slot) { n->_process_slot = slot; });
    compact(_physics, _physics_gates, [](Node* n, int32_t slot) { n->_physics_slot = slot; });
    _holes = 0;
}

void ProcessOrder::_insert(Node* node) {
    // A node queued twice, or one that is already listed and was queued for its other callback,
    // has a slot here and is not inserted again.
    if (node->_process_enabled && node->_process_slot < 0) {
        auto at = std::upper_bound(_process.begin(), _process.end(), node, process_before);
        at = _process.insert(at, node);
        _process_gates.insert(_process_gates.begin() + (at - _process.begin()),
                              _process_gate(node));
        // Entries from the new one onward have shifted by one place, so their slots are
        // renumbered; those before it still match.
        for (auto it = at; it != _process.end(); ++it) {
            (*it)->_process_slot = static_cast<int32_t>(it - _process.begin());
        }
    }
    if (node->_physics_enabled && node->_physics_slot < 0) {
        auto at = std::upper_bound(_physics.begin(), _physics.end(), node, physics_before);
        at = _physics.insert(at, node);
        _physics_gates.insert(_physics_gates.begin() + (at - _physics.begin()),
                              _physics_gate(node));
        for (auto it = at; it != _physics.end(); ++it) {
            (*it)->_physics_slot = static_cast<int32_t>(it - _physics.begin());
        }
    }
}

}  // namespace tarvik
