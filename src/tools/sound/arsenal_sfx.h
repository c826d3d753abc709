// ArsenalSfx: the effects of the soldier's side of the game beyond the core set: armour,
// casings, grenades, the knife, pickups, the mini tank and its shells, hostages and props.
#pragma once

#include "tools/sound/sfx_recipe.h"

namespace tarvik {

class ArsenalSfx {
public:
    static SfxRecipes recipes();
};

}  // namespace tarvik
