// ExplosionConfig: a pooled blast that takes its radius, damage, side and harmful flag from its
// spawner, between the pool handing it out and attaching it. Enemy::spawn_explosion finds it
// with dynamic_cast and leaves nodes without it as their scene made them.
#pragma once

#include "game/core/damage.h"

namespace tarvik {

class ExplosionConfig {
public:
    virtual ~ExplosionConfig() = default;
    /// Values for the coming spawn only: the blast returns to its scene's values when the pool
    /// takes it back.
    virtual void configure(double radius, int damage, Damage::Team team, bool harmful) = 0;
};

}  // namespace tarvik
