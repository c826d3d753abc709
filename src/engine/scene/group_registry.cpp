/*
 * Keeps a list of nodes per group name and hands it out in tree order, sorting only when needed.
 * Adding a node compares it with the last one, so members arriving in tree order keep the list
 * sorted; a tree reorder clears that state, and the next read sorts again. The comparison walks
 * the parent links at that moment.
 */
#include "engine/scene/group_registry.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace tarvik {

namespace {

int depth_of(const Node* node) {
    int depth = 0;
    for (const Node* p = node->parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

bool GroupRegistry::tree_order_less(const Node* a, const Node* b) {
    if (a == b) return false;
    const Node* x = a;
    const Node* y = b;
    int dx = depth_of(x), dy = depth_of(y);
    while (dx > dy) {
        x = x->parent();
        --dx;
    }
    while (dy > dx) {
        y = y->parent();
        --dy;
    }
    // For a at depth 1 and b two levels below it, y climbs to a, giving true; with the roles
    // swapped x climbs to b, giving false.
    if (x == y) return x == a;  // one contains the other: the ancestor comes first
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->index() < y->index();
}

void GroupRegistry::add(Node* node, std::string_view group) {
    auto it = _groups.find(group);
    if (it == _groups.end()) it = _groups.emplace(std::string(group), Group{}).first;
    Group& g = it->second;
    if (!g.nodes.empty() && g.sorted) g.sorted = tree_order_less(g.nodes.back(), node);
    g.nodes.push_back(node);
}

void GroupRegistry::remove(Node* node, std::string_view group) {
    auto it = _groups.find(group);
    if (it == _groups.end()) return;
    std::vector<Node*>& nodes = it->second.nodes;
    auto at = std::find(nodes.begin(), nodes.end(), node);
    if (at != nodes.end()) nodes.erase(at);  // erase keeps the others in order
}

void GroupRegistry::mark_all_unsorted() {
    // A list of zero or one node is in order whatever the tree does.
    for (auto& [name, group] : _groups) group.sorted = group.nodes.size() < 2;
}

const std::vector<Node*>& GroupRegistry::members(std::string_view group) {
    auto it = _groups.find(group);
    if (it == _groups.end()) return _empty;
    Group& g = it->second;
    if (!g.sorted) {
        std::sort(g.nodes.begin(), g.nodes.end(), tree_order_less);
        g.sorted = true;
    }
    return g.nodes;
}

}  // namespace tarvik
