// VehicleExplosion: the instant radial hit of the mini tank's wreck and its shells. One circle
// query against hurtboxes, one full-damage hit per hurtbox in reach (no falloff, no knockback),
// then the explosion announcement and a shake. Holds no state.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math_types.h"
#include "game/core/damage.h"

namespace tarvik {

class HurtboxComponent;
class Node;

class VehicleExplosion {
public:
    /// Shapes one query reports at most; a hurtbox with several shapes uses several.
    static constexpr int MAX_RESULTS = 32;
    static constexpr float SHAKE_DURATION = 0.25f;

    /// Hits every hurtbox within `radius` of `at` that `team` may hit, except those in
    /// `exclude`, with `damage` credited to `owner_slot`, `context` as the source. Hits only
    /// where this process is the authority, with damage above 0 and `context` in the scene;
    /// announces the explosion (and a shake above 0) in every case. Returns the hits accepted.
    static int detonate(Node* context, Vector2 at, double radius, int damage, Damage::Team team,
                        double shake, int owner_slot,
                        const std::vector<HurtboxComponent*>& exclude = {});

private:
    static int _hit_all(Node& context, Vector2 at, double radius, int damage, Damage::Team team,
                        int owner_slot, const std::vector<HurtboxComponent*>& exclude);
};

}  // namespace tarvik
