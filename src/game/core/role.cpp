/*
 * Keeps a world's Role in an extension on its SceneGraph, so a lookup from a node goes through
 * that node's graph and no global is shared.
 */
#include "game/core/role.h"

#include "engine/scene/node.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

namespace {

struct GraphRole : GraphExtension {
    explicit GraphRole(SceneGraph& /*graph*/) {}
    Role role;
};

}  // namespace

Role Role::of(const Node* node) {
    SceneGraph* graph = node != nullptr ? node->graph() : nullptr;
    return graph != nullptr ? of(*graph) : Role{};
}

Role Role::of(const SceneGraph& graph) {
    // A graph with no stored role reads as Role{}: SOLO, slot 0, with authority.
    const GraphRole* stored = graph.find_extension<GraphRole>();
    return stored != nullptr ? stored->role : Role{};
}

void Role::set(SceneGraph& graph, const Role& role) {
    graph.extension<GraphRole>().role = role;
}

}  // namespace tarvik
