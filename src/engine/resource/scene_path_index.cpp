/*
 * Stores the paths as a tree of name entries in one vector, linked by index with the root at 0.
 * find_parent walks it without changing it and hands back what it met; place takes that result,
 * adds the missing entries and records the node. reset has to run before place, which uses the
 * root entry unchecked.
 */
#include "engine/resource/scene_path_index.h"

#include "engine/resource/scene_data_reader.h"

namespace tarvik {

namespace {

/// Calls `each` with every name of a path ("." has none); stops with false when `each` does.
template <class Each>
bool for_each_name(std::string_view path, Each each) {
    if (path == ".") return true;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        // Empty pieces are passed on as well: "a//b" gives "a", "" and "b", so refusing them is
        // left to the callback.
        if (!each(path.substr(start, end - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

void ScenePathIndex::reset() {
    _entries.assign(1, Entry{});
    _entries[ROOT_ENTRY].node = 0;
}

ScenePathIndex::Parent ScenePathIndex::find_parent(std::string_view path) const {
    if (_entries.empty()) return {};
    int at = ROOT_ENTRY;
    bool inside = false;
    bool beyond_entries = false;
    const bool valid = for_each_name(path, [&](std::string_view name) {
        if (!SceneDataReader::is_valid_node_name(name)) return false;
        // Names past the last known entry are still checked for validity. With an instance at "A"
        // and nothing known below it, "A/B/C" stops matching at B, C is only checked, and the
        // result is INSIDE_INSTANCE with no entry. If "A" is an ordinary node, the path is refused
        // at B.
        if (beyond_entries) return true;
        const int next = _child(at, name);
        if (next == NO_ENTRY) {
            // Nothing of the file is known below; only an instanced scene can hold the rest.
            beyond_entries = true;
            return inside;
        }
        at = next;
        if (!inside && _entries[at].node == NO_NODE) return false;
        if (_entries[at].opens_instance) inside = true;
        return true;
    });
    if (!valid) return {};
    Parent parent;
    if (!beyond_entries) parent.entry = at;
    if (!beyond_entries && _entries[at].node != NO_NODE) {
        parent.node = _entries[at].node;
    } else {
        parent.node = inside ? INSIDE_INSTANCE : UNRESOLVED;
    }
    return parent;
}

bool ScenePathIndex::place(const Parent& parent, std::string_view parent_path,
                           std::string_view name, int node, bool opens_instance) {
    int at = parent.entry;
    if (at == NO_ENTRY) {
        // A parent inside an instanced scene: the entries on the way are made now.
        at = ROOT_ENTRY;
        for_each_name(parent_path, [&](std::string_view step) {
            at = _child_or_new(at, step);
            return true;
        });
    }
    const int placed = _child_or_new(at, name);
    // The reference is taken only after _child_or_new, which may grow the vector and move its
    // entries.
    Entry& entry = _entries[placed];
    // An entry made earlier as a mere step has no node yet, so it can still be filled here, and
    // the children already below it stay.
    if (entry.node != NO_NODE) return false;
    entry.node = node;
    entry.opens_instance = opens_instance;
    return true;
}

int ScenePathIndex::_child(int entry, std::string_view name) const {
    const Entry& e = _entries[entry];
    if (e.first_child != NO_ENTRY && e.first_name == name) return e.first_child;
    const auto it = e.other_children.find(name);
    return it == e.other_children.end() ? NO_ENTRY : it->second;
}

int ScenePathIndex::_child_or_new(int entry, std::string_view name) {
    if (const int known = _child(entry, name); known != NO_ENTRY) return known;
    const int made = static_cast<int>(_entries.size());
    Entry& e = _entries[entry];
    if (e.first_child == NO_ENTRY) {
        e.first_name = std::string(name);
        e.first_child = made;
    } else {
        e.other_children.emplace(std::string(name), made);
    }
    // Last: growing the list moves the entries, `e` with them.
    _entries.emplace_back();
    return made;
}

}  // namespace tarvik
