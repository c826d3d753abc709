// The render module's part of the engine's start-up: its node and resource classes become
// creatable by name, and the resource loader learns to read ".png" files as textures.
#pragma once

namespace tarvik {

/// Safe to call more than once.
void register_render_classes();

}  // namespace tarvik
