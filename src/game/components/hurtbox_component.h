// HurtboxComponent: the receiving side of a hit, an overlap area that can be detected but
// detects nothing. It refuses hits of its own team, scales the rest by its multiplier, announces
// them with `hurt` and forwards them to its health component, if it has one.
#pragma once

#include "engine/physics/overlap_area.h"
#include "engine/signal/signal.h"
#include "game/components/components_fwd.h"
#include "game/core/damage.h"
#include "game/core/hit_data.h"

namespace tarvik {

class HurtboxComponent : public OverlapArea {
    TARVIK_CLASS(HurtboxComponent, OverlapArea)

public:
    /// Multipliers this close to 1 (relatively) leave the amount untouched.
    static constexpr double MULTIPLIER_TOLERANCE = 0.00001;

    HurtboxComponent() = default;
    static void bind(ClassBuilder<HurtboxComponent>& b);

    /// Side of the owner; hits of the same side are refused.
    Damage::Team team = Damage::Team::ENEMY;
    /// Scale applied to the amount of every accepted hit.
    double damage_multiplier = 1.0;

    /// Where accepted hits go; without one the hurtbox only announces them.
    HealthComponent* health_component() const;
    void set_health_component(HealthComponent* health);

    bool enabled() const { return _enabled; }
    /// Refuses hits from now on; whether other areas can detect it follows at the end of the
    /// frame, since the physics step may be reporting overlaps right now.
    void set_enabled(bool enabled);

    /// False (nothing changes) while disabled or for a hit of its own team. Otherwise scales
    /// the shared record, emits hurt, forwards it and returns true, even when the health
    /// component then ignores it.
    bool receive_hit(const HitRef& hit);

    /// The amount after the multiplier: halves away from zero, never below 1; a multiplier of 1
    /// leaves any amount alone.
    static int scaled_amount(int amount, double multiplier);

    Signal<const HitRef&> hurt;  ///< every accepted hit, after scaling, before forwarding

protected:
    void _ready() override;

private:
    void _apply_detectable();

    Ref<HealthComponent> _health;
    bool _enabled = true;
};

}  // namespace tarvik
