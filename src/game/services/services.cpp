#include "game/services/services.h"

#include "engine/scene/scene_graph.h"

namespace tarvik {

const Services& Services::of(const Node* node) {
    // A node outside any graph belongs to no world: it finds no service.
    static const Services none;
    const SceneGraph* graph = node != nullptr ? node->graph() : nullptr;
    const Services* services = graph != nullptr ? graph->find_extension<Services>() : nullptr;
    return services != nullptr ? *services : none;
}

}  // namespace tarvik
