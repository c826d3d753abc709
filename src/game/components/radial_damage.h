// RadialDamage: the one instant hit of a blast on every hurtbox in a circle, shared by every
// blast that hurts at once rather than through a hitbox of its own (explosions, the tank's
// shells and wreck). It asks the physics world once, keeps weak handles to what it found,
// hits each hurtbox once with a record of its own, and hurts what Layers::blast_targets
// gives for the blast's team.
#pragma once

#include <vector>

#include "engine/core/math_types.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_fwd.h"
#include "game/components/components_fwd.h"
#include "game/core/damage.h"

namespace tarvik {

/// One blast's damage; name only what differs from the defaults.
struct RadialDamageDef {
    /// px, world: the centre of the circle.
    Vector2 centre{0.0f, 0.0f};
    /// px.
    double radius = 0.0;
    /// Hit points given in full to every hurtbox in reach (no falloff).
    int amount = 0;
    Damage::Type type = Damage::Type::EXPLOSION;
    Damage::Team team = Damage::Team::NEUTRAL;
    /// px/s: speed of the push away from the centre.
    float knockback = 0.0f;
    /// The node credited as the hit's source; null for none.
    Node* source = nullptr;
    /// Player slot credited with the hits; -1 when no player made the blast.
    int owner_slot = -1;
    /// Hurtboxes the blast spares (a wreck's own); only compared, never followed.
    std::vector<const HurtboxComponent*> exclude{};
};

class RadialDamage {
public:
    /// Shapes one query reports at most; a hurtbox with several shapes uses several.
    static constexpr int MAX_RESULTS = 32;

    /// The distinct hurtboxes in reach that a blast of the def's team may hit, in the order
    /// the physics world reports them, minus the excluded ones.
    static std::vector<Ref<HurtboxComponent>> targets(SceneGraph& graph,
                                                      const RadialDamageDef& def);
    /// Hits every target still alive once; a listener of one hit may free later targets, which
    /// are then skipped. Returns the hits accepted. Nothing where the graph's world does not
    /// decide hits, or with an amount of 0 or less.
    static int hit(const SceneGraph& graph, const std::vector<Ref<HurtboxComponent>>& targets,
                   const RadialDamageDef& def);
    /// targets, then hit.
    static int deal(SceneGraph& graph, const RadialDamageDef& def);
};

}  // namespace tarvik
