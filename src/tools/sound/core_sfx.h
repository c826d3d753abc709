// CoreSfx: the effects the menus, the results screen, the player's arsenal, explosions and the
// basic enemy reactions share: the first effects written, in this order.
#pragma once

#include "tools/sound/sfx_recipe.h"

namespace tarvik {

class CoreSfx {
public:
    static SfxRecipes recipes();
};

}  // namespace tarvik
