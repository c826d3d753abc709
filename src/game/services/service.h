// Service: base of the game's singleton services. Each is a node under the graph root, named
// after its class; install_game_services creates them all first and then calls start() on each
// in registration order, so a service may reach any other one while it starts.
#pragma once

#include "engine/platform/command_line.h"
#include "engine/scene/node.h"

namespace tarvik {

class Service : public Node {
    TARVIK_CLASS(Service, Node)

public:
    Service() = default;

    /// The service's start-up work; runs once, after every service is in the tree.
    virtual void start(const CommandLine& /*args*/) {}
};

}  // namespace tarvik
