// The game's singleton services of one world, installed together. It sits at the top of the game
// with the class registry, since it makes the network service, which drives the room server and
// the client, next to the services every gameplay folder uses.
#pragma once

#include "engine/platform/platform_fwd.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

/// Adds every singleton service under the graph root (before the first scene) in registration
/// order, then starts them in that same order.
void install_game_services(SceneGraph& graph, const CommandLine& args);

}  // namespace tarvik
