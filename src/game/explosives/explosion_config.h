// ExplosionConfig: a pooled blast that takes its radius, damage, side and harmful flag from its
// spawner, between the pool handing it out and attaching it. ExplosionConfig::spawn finds it
// with dynamic_cast and leaves nodes without it as their scene made them.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/resource/resource_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "game/core/damage.h"

namespace tarvik {

class ExplosionConfig {
public:
    virtual ~ExplosionConfig() = default;
    /// Values for the coming spawn only: the blast returns to its scene's values when the pool
    /// takes it back.
    virtual void configure(double radius, int damage, Damage::Team team, bool harmful) = 0;

    /// Takes `scene` from the pools of the world `context` runs in at `position` and, when it
    /// takes a configuration, gives it radius, damage, team and harmful. Null without a scene
    /// or pools.
    static Node* spawn(const Node* context, const std::shared_ptr<SceneAsset>& scene,
                       Vector2 position, double radius, int damage, Damage::Team team,
                       bool harmful);
};

}  // namespace tarvik
