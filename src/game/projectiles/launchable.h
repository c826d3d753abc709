// Launchable: a node that can be fired as a shot. The weapon handler takes one from the pools
// and launches it; anything in a projectile scene's root that does not implement it is refused.
#pragma once

#include "engine/core/math_types.h"
#include "game/core/damage.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class Launchable {
public:
    virtual ~Launchable() = default;
    /// Starts the shot at `origin` flying along the unit `direction`, set up from `weapon` and
    /// hitting what `team` may hit. Clears any owner slot of an earlier use.
    virtual void launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                        Damage::Team team) = 0;
    /// Lets the shot fly through world geometry until it is beyond `x` (the low-cover pass).
    /// Shots that never meet the world ignore it.
    virtual void pass_world_until_x(double /*x*/) {}
};

}  // namespace tarvik
