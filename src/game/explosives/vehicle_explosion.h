// VehicleExplosion: the instant radial hit of the mini tank's wreck and its shells. One
// full-damage hit per hurtbox in reach (no falloff, no knockback), then the explosion
// announcement and a shake. Holds no state.
#pragma once

#include <vector>

#include "engine/core/math_types.h"
#include "engine/scene/scene_fwd.h"
#include "game/components/components_fwd.h"
#include "game/core/damage.h"

namespace tarvik {

/// One vehicle blast; name only what differs from the defaults.
struct VehicleExplosionDef {
    /// px, world: the centre of the blast.
    Vector2 at{0.0f, 0.0f};
    /// px.
    double radius = 0.0;
    /// Hit points given in full to every hurtbox in reach; 0 or less hurts nothing.
    int damage = 0;
    Damage::Team team = Damage::Team::NEUTRAL;
    /// px: strength of the screen shake; 0 for none.
    double shake = 0.0;
    /// Player slot credited with the hits; -1 when no player made the blast.
    int owner_slot = -1;
    /// Hurtboxes the blast spares (a shell's direct hit, already hurt).
    std::vector<const HurtboxComponent*> exclude{};
};

class VehicleExplosion {
public:
    static constexpr float SHAKE_DURATION = 0.25f;

    /// Hits every hurtbox within reach that the team may hit, except the excluded ones,
    /// `context` as the source. Hits only where this process is the authority, with damage
    /// above 0 and `context` in the scene; announces the explosion (and a shake above 0) in
    /// every case. Returns the hits accepted.
    static int detonate(Node* context, const VehicleExplosionDef& def);
};

}  // namespace tarvik
