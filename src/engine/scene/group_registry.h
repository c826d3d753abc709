// GroupRegistry: the members of each group among the nodes in the graph, handed out in tree
// order. Members are sorted lazily, when a group is read after it gained members or the tree
// was reordered.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/string_hash.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class GroupRegistry {
public:
    void add(Node* node, std::string_view group);
    void remove(Node* node, std::string_view group);
    /// Children moved: every group is sorted again when next read.
    void mark_all_unsorted();
    /// Members in tree order (empty for an unknown group). Valid until the next change.
    const std::vector<Node*>& members(std::string_view group);

    /// True when `a` comes before `b` in a depth-first walk in child order.
    static bool tree_order_less(const Node* a, const Node* b);

private:
    struct Group {
        std::vector<Node*> nodes;
        bool sorted = true;
    };
    std::unordered_map<std::string, Group, StringHash, std::equal_to<>> _groups;
    std::vector<Node*> _empty;
};

}  // namespace tarvik
