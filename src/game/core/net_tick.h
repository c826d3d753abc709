// NetTick: the world's network tick, the count of physics steps that `Net` keeps and in which a
// client numbers its input frames. Code below the services (the prediction recorder) reads it
// from the node it runs in; `Net` writes it at the start of every step.
#pragma once

#include <cstdint>

#include "engine/scene/scene_fwd.h"

namespace tarvik {

struct NetTick {
    /// The tick of the world `node` runs in; 0 outside any graph or before the first step.
    static int64_t of(const Node* node);
    static int64_t of(const SceneGraph& graph);
    static void set(SceneGraph& graph, int64_t tick);
};

}  // namespace tarvik
