// Makes the engine's own Object classes creatable by name (scene files, tools, the network).
#pragma once

namespace tarvik {

/// Registers every engine class that a scene file may name. Safe to call more than once.
void register_engine_classes();

}  // namespace tarvik
