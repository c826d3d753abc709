// The registry of placeholder art: every drawer the sprite tool runs.
#pragma once

#include <memory>
#include <vector>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

/// One drawer per actor or picture, in no particular order (the tool sorts its output).
std::vector<std::unique_ptr<SpriteDrawer>> all_sprite_drawers();

}  // namespace tarvik
