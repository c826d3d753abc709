// Connects the scene graph to the resource layer, so that change_scene_to_file("scenes/x")
// loads the scene file at that path and creates a fresh tree from it.
#pragma once

#include "engine/scene/scene_fwd.h"

namespace tarvik {

void install_scene_loader(SceneGraph& graph);

}  // namespace tarvik
