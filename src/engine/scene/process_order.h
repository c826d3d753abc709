// ProcessOrder: the graph's two callback lists (per-frame and physics), each holding the nodes
// whose callback is switched on, by priority with ties in tree order. Both are brought up to
// date at the start of a step, never during one: a node that entered meanwhile is inserted at
// its place (a few at a time), and after moves, priority changes or many arrivals the lists
// are rebuilt from the tree. Beside each entry it keeps the node's gate (its switch and
// effective mode), so a walk skips the nodes that do not run without reading them: pooled and
// disabled nodes are many, and a node is a cold read on the heap when a step starts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/object.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class ProcessOrder {
public:
    /// Above this many arrivals between two steps a rebuild is cheaper than inserting.
    static constexpr size_t MAX_INSERTS_PER_UPDATE = 32;

    /// The tree order or a priority changed: rebuild at the next update.
    void mark_dirty() { _dirty = true; }
    /// A node entered the graph or switched a callback on; it joins at the next update.
    void add(Node* node);
    /// A node leaving the graph: its entries become holes, so a walk in progress skips it.
    void remove(Node* node);
    /// Brings both lists up to date with the tree under `root`.
    void ensure(Node* root);
    /// The node's callback switches or effective mode changed: its gates follow at once, so a
    /// walk in progress sees the change where it would have seen it on the node.
    void refresh(const Node* node);

    /// Stable while a step walks them: only ensure() changes their layout.
    const std::vector<Node*>& process_list() const { return _process; }
    const std::vector<Node*>& physics_list() const { return _physics; }
    /// One gate per entry of the list: CLOSED for a hole or a callback switched off, else
    /// OPEN_BASE plus the node's effective mode (a ProcessMode).
    const std::vector<uint8_t>& process_gates() const { return _process_gates; }
    const std::vector<uint8_t>& physics_gates() const { return _physics_gates; }
    static constexpr uint8_t CLOSED = 0;
    static constexpr uint8_t OPEN_BASE = 1;

private:
    void _rebuild(Node* root);
    void _compact();
    void _insert(Node* node);
    static uint8_t _process_gate(const Node* node);
    static uint8_t _physics_gate(const Node* node);

    std::vector<Node*> _process;
    std::vector<Node*> _physics;
    std::vector<uint8_t> _process_gates;
    std::vector<uint8_t> _physics_gates;
    std::vector<Ref<Node>> _arrivals;
    std::vector<Node*> _stack;  ///< kept between rebuilds to avoid allocating
    size_t _holes = 0;
    bool _dirty = true;
};

}  // namespace tarvik
