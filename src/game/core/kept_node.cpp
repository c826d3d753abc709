#include "game/core/kept_node.h"

namespace tarvik {

bool is_at_path(const Node* node, const Node& from, std::string_view path) {
    // An absolute or empty path is left to the look-up.
    if (path.empty() || path.front() == '/') return false;
    // Walked from the last name back: each name must be the node's, and its parent the next.
    while (!path.empty()) {
        const size_t slash = path.rfind('/');
        const std::string_view name =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (node == nullptr || name.empty() || name == "." || name == ".." || node->name() != name)
            return false;
        node = node->parent();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    }
    return node == &from;
}

}  // namespace tarvik
