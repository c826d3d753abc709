// ScenePathIndex: the paths below a scene's root that the nodes of its file are placed under, as
// the file is read: which node stands at a parent path, and which paths lead into an instanced
// sub-scene, whose own nodes are only known when the tree is made. A path is looked up name by
// name from the root, so a lookup costs the path's length: a deep chain of nodes, each naming
// its parent by the whole path, loads in time linear in the file's size.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class ScenePathIndex {
public:
    /// What a parent path stands for: a node of the file's list, a place inside an instanced
    /// scene, or nothing.
    static constexpr int UNRESOLVED = -2;
    static constexpr int INSIDE_INSTANCE = -1;

    struct Parent {
        /// Index in the node list, INSIDE_INSTANCE or UNRESOLVED.
        int node = UNRESOLVED;
        /// The path's entry when it has one yet; kept so that placing a child needs no second
        /// walk.
        int entry = NO_ENTRY;
    };

    /// Starts over with only the root, node 0 at ".".
    void reset();
    /// `path` is "." for the root or names separated by "/"; every name must be a valid node
    /// name, and every path on the way must hold a node of the file unless it lies inside an
    /// instanced scene.
    Parent find_parent(std::string_view path) const;
    /// Records node `node` named `name` under a parent that find_parent did not refuse; false
    /// when a node of the file already stands at that path. `opens_instance` lets nodes be
    /// placed below it before they are known (it is an instance, or lies inside one).
    bool place(const Parent& parent, std::string_view parent_path, std::string_view name, int node,
               bool opens_instance);

private:
    static constexpr int NO_ENTRY = -1;
    static constexpr int NO_NODE = -1;
    static constexpr int ROOT_ENTRY = 0;

    struct Entry {
        /// Index in the node list; NO_NODE for a path that only leads, inside an instanced
        /// scene, to nodes placed there.
        int node = NO_NODE;
        bool opens_instance = false;
        // Most paths lead on by a single name, which is kept here: a walk down a chain then
        // reads the entries in the order they were made rather than a map at every step.
        std::string first_name;
        int first_child = NO_ENTRY;
        std::map<std::string, int, std::less<>> other_children;
    };

    int _child(int entry, std::string_view name) const;
    int _child_or_new(int entry, std::string_view name);

    std::vector<Entry> _entries;
};

}  // namespace tarvik
