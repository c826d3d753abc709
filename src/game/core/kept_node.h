// KeptNode: a descendant looked up by a relative path of child names ("Visual/Turret/Barrel")
// once, then kept while it is still the node that path leads to. Steps that ask for a node every
// tick then read a few parents and names instead of searching children by name on the way.
#pragma once

#include <string_view>

#include "engine/object/cached_cast.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

/// Whether `node` is where `path` (child names joined by '/', no "." or "..") leads from
/// `from`. Sibling names are unique, so a node whose parents and names match is that node.
bool is_at_path(const Node* node, const Node& from, std::string_view path);

template <class T>
class KeptNode {
public:
    /// The node at `path` below `from` as a T, or null, as `from.get_node_as<T>(path)` gives.
    T* get(const Node& from, std::string_view path) const {
        Node* kept = _node.get();
        if (kept != nullptr && is_at_path(kept, from, path)) return cached_cast<T>(kept);
        Node* found = from.get_node(path);
        _node = found;
        return cached_cast<T>(found);
    }

private:
    mutable Ref<Node> _node;
};

}  // namespace tarvik
