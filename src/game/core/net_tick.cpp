/*
 * Stores a tick per scene graph as a graph extension, so separate graphs count separately. Reads
 * give 0 when the node, its graph or the extension is absent; set overwrites the value in the
 * graph's extension.
 */
#include "game/core/net_tick.h"

#include "engine/scene/node.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

namespace {

struct GraphTick : GraphExtension {
    explicit GraphTick(SceneGraph& /*graph*/) {}
    int64_t tick = 0;
};

}  // namespace

int64_t NetTick::of(const Node* node) {
    SceneGraph* graph = node != nullptr ? node->graph() : nullptr;
    return graph != nullptr ? of(*graph) : 0;
}

int64_t NetTick::of(const SceneGraph& graph) {
    const GraphTick* stored = graph.find_extension<GraphTick>();
    return stored != nullptr ? stored->tick : 0;
}

void NetTick::set(SceneGraph& graph, int64_t tick) {
    graph.extension<GraphTick>().tick = tick;
}

}  // namespace tarvik
