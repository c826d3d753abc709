// BlastSetup: something a shot or explosive spawns on impact that must learn whose blast it is
// before it is added to the world. Blasts and impacts implement it; the spawner finds it with
// dynamic_cast and leaves nodes without it untouched.
#pragma once

#include "game/core/damage.h"

namespace tarvik {

class BlastSetup {
public:
    virtual ~BlastSetup() = default;
    /// Sets the side the blast hurts for and, when `damage` is not negative, its damage
    /// (a negative value keeps the scene's own).
    virtual void setup(Damage::Team team, int damage = -1) = 0;
};

}  // namespace tarvik
