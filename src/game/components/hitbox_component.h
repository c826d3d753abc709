// HitboxComponent: the attacking side of a hit, an overlap area that turns a hurtbox's entry
// into one HitData and hands it over. With a hit interval it hits a hurtbox that stays inside
// again every interval. Hits are decided only on the authority: on an online client a hitbox
// delivers nothing. Shots, beams, the knife and blasts extend it; a subclass that overrides
// _ready or _physics_process runs this class's version first.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/overlap_area.h"
#include "engine/signal/signal.h"
#include "game/components/components_fwd.h"
#include "game/core/damage.h"

namespace tarvik {

class HitboxComponent : public OverlapArea {
    TARVIK_CLASS(HitboxComponent, OverlapArea)

public:
    HitboxComponent();
    static void bind(ClassBuilder<HitboxComponent>& b);

    // Copied into every hit.
    int damage = 1;
    Damage::Type damage_type = Damage::Type::BULLET;
    Damage::Team team = Damage::Team::PLAYER;
    float knockback = 0.0f;
    /// 0: one hit per entry of a hurtbox; above 0: a hurtbox that stays inside is hit again
    /// every hit_interval seconds (game time).
    double hit_interval = 0.0;
    /// While false the hitbox makes no hits of its own accord (apply_hit still works).
    bool active = true;
    /// Player slot credited with the hits; -1 when no player owns the hitbox.
    int owner_slot = -1;

    /// Builds one hit from the settings and hands it to the hurtbox; emits hit_landed when it
    /// is accepted. Nothing off the authority. Does not look at `active`: callers do.
    virtual void apply_hit(HurtboxComponent* hurtbox);

    Signal<HurtboxComponent*> hit_landed;  ///< after a hurtbox accepted one of this hitbox's hits

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    /// Unit vector from this hitbox to the hurtbox; (1, 0) when the two coincide.
    virtual Vector2 _hit_direction(const HurtboxComponent& hurtbox) const;

private:
    struct Countdown {
        uint64_t hurtbox_id = 0;
        double seconds_left = 0.0;
    };

    void _on_area_entered(OverlapArea* area);
    void _step_rehits(double delta);
    double _seconds_left(uint64_t hurtbox_id) const;
    void _set_countdown(uint64_t hurtbox_id, double seconds);

    /// Seconds before each hurtbox may be hit again; rebuilt from the overlaps on every step
    /// that rehits, so hurtboxes that left are forgotten.
    std::vector<Countdown> _countdowns;
};

}  // namespace tarvik
