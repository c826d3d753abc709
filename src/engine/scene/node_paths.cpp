// Node: paths and lookups. A path is a list of names joined by "/"; "." is the node itself, ".."
// its parent, and a leading "/" starts at the topmost ancestor (the graph root, "/root/...").
#include <vector>

#include "engine/scene/node.h"

namespace tarvik {

namespace {

const Node* topmost(const Node* node) {
    while (node->parent()) node = node->parent();
    return node;
}

int depth_of(const Node* node) {
    int depth = 0;
    for (const Node* p = node->parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Glob match with "*" (any run, also empty) and "?" (one character), backtracking to the last
// star only, so it stays linear in practice.
bool wildcard_match(std::string_view text, std::string_view pattern) {
    size_t t = 0, p = 0;
    size_t star = std::string_view::npos, star_text = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_text = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++star_text;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

Node* child_named(const Node* node, std::string_view name) {
    for (const std::unique_ptr<Node>& c : node->children()) {
        if (c->name() == name) return c.get();
    }
    return nullptr;
}

}  // namespace

std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->_parent) chain.push_back(n);
    std::string out;
    for (size_t i = chain.size(); i-- > 0;) {
        out += '/';
        out += chain[i]->_name;
    }
    return out;
}

std::string Node::path_to(const Node* target) const {
    if (!target) return {};
    if (target == this) return ".";
    // Lift both to the same depth, then together up to the common ancestor.
    const Node* a = this;
    const Node* b = target;
    int da = depth_of(a), db = depth_of(b);
    int ups = 0;
    std::vector<const Node*> down;
    while (da > db) {
        a = a->_parent;
        --da;
        ++ups;
    }
    while (db > da) {
        down.push_back(b);
        b = b->_parent;
        --db;
    }
    while (a != b) {
        if (!a->_parent || !b->_parent) return {};  // different trees
        a = a->_parent;
        ++ups;
        down.push_back(b);
        b = b->_parent;
    }
    std::string out;
    for (int i = 0; i < ups; ++i) out += i == 0 ? ".." : "/..";
    for (size_t i = down.size(); i-- > 0;) {
        if (!out.empty()) out += '/';
        out += down[i]->_name;
    }
    return out;
}

Node* Node::get_node(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Node* at = this;
    size_t pos = 0;
    if (path[0] == '/') {
        // The first name must be the topmost ancestor's own ("/root/...").
        at = topmost(this);
        pos = 1;
        const size_t end = std::min(path.find('/', pos), path.size());
        if (path.substr(pos, end - pos) != at->_name) return nullptr;
        pos = end;
    }
    while (pos < path.size()) {
        if (path[pos] == '/') {
            ++pos;
            continue;
        }
        const size_t end = std::min(path.find('/', pos), path.size());
        const std::string_view part = path.substr(pos, end - pos);
        pos = end;
        if (part == ".") continue;
        if (part == "..") {
            at = at->_parent;
        } else {
            at = child_named(at, part);
        }
        if (!at) return nullptr;
    }
    return const_cast<Node*>(at);
}

Node* Node::find_child(std::string_view pattern, bool recursive) const {
    // Pre-order: a child is tested before anything below it, and before its later siblings.
    for (const std::unique_ptr<Node>& c : _children) {
        if (wildcard_match(c->_name, pattern)) return c.get();
        if (recursive) {
            if (Node* found = c->find_child(pattern, true)) return found;
        }
    }
    return nullptr;
}

}  // namespace tarvik
