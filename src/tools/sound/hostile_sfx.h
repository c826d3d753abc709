// HostileSfx: the effects of the enemies and bosses beyond the core set: warnings that come
// before an attack (they swell or rise, so the attack is heard coming), the attacks themselves,
// and the bosses' hits, phases and deaths.
#pragma once

#include "tools/sound/sfx_recipe.h"

namespace tarvik {

class HostileSfx {
public:
    static SfxRecipes recipes();
};

}  // namespace tarvik
