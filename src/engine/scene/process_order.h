// ProcessOrder: the graph's two callback lists (per-frame and physics), each holding the nodes
// whose callback is switched on, by priority with ties in tree order. Both are brought up to
// date at the start of a step, never during one: a node that entered meanwhile is inserted at
// its place (a few at a time), and after moves, priority changes or many arrivals the lists
// are rebuilt from the tree.
#pragma once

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

    /// Stable while a step walks them: only ensure() changes their layout.
    const std::vector<Node*>& process_list() const { return _process; }
    const std::vector<Node*>& physics_list() const { return _physics; }

private:
    void _rebuild(Node* root);
    void _compact();
    void _insert(Node* node);

    std::vector<Node*> _process;
    std::vector<Node*> _physics;
    std::vector<Ref<Node>> _arrivals;
    std::vector<Node*> _stack;  ///< kept between rebuilds to avoid allocating
    size_t _holes = 0;
    bool _dirty = true;
};

}  // namespace tarvik
