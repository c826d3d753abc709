// MeleeKnife: the player's knife, a child "Knife" of its owner (a WeaponOwner), stepped by the
// owner before its gun. When an enemy hurtbox is within reach and fire is held, it keeps the
// gun silent and strikes instead: one hit on every hurtbox of the other team in reach, the
// slash art, a sound and the melee_performed event. It never hits of its own accord, only
// through strike(); strikes happen on the authority.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/node.h"
#include "game/components/hitbox_component.h"
#include "game/core/kept_node.h"
#include "game/core/ticks.h"
#include "game/weapons/weapons_fwd.h"

namespace tarvik {

class MeleeKnife : public HitboxComponent {
    TARVIK_CLASS(MeleeKnife, HitboxComponent)

public:
    static constexpr const char* SLASH_NAME = "Slash";

    MeleeKnife();
    ~MeleeKnife() override;
    static void bind(ClassBuilder<MeleeKnife>& b);

    Vector2 reach_offset{14.0f, -22.0f};
    Vector2 reach_offset_crouching{14.0f, -13.0f};
    double strike_cooldown = 0.28;
    bool strike_without_fire = false;
    double gun_block_time = 0.12;
    double slash_visible_time = 0.09;
    std::string sound_key = "knife_slash";
    double hit_stop_duration = 0.03;

    /// The owner's call, before its gun fires in the same step: the timers, the reach follows
    /// the owner, and a strike when fire is held with an enemy in reach. `replay` for a
    /// prediction replay: the strike is counted (its cooldown) but hits, shows and sounds
    /// nothing.
    void step(double delta, bool replay = false);
    /// One strike on everything of the other team in reach, whatever the cooldown.
    void strike();
    /// Some overlapping enemy hurtbox (props and other targets alone do not count).
    bool has_enemy_in_reach() const;

    double strike_cooldown_left() const { return _strike_cooldown.seconds_left(); }
    double slash_time_left() const { return _slash_time.seconds_left(); }
    /// The parent when it is a WeaponOwner; else null.
    WeaponOwner* owner() const;

protected:
    void _ready() override;
    Vector2 _hit_direction(const HurtboxComponent& hurtbox) const override;

private:
    Drawable* _slash() const;
    void _follow_owner(const WeaponOwner& o);
    void _show_slash();
    int _facing() const;

    Ref<Node> _owner;
    /// Turned with the owner on every step.
    KeptNode<Transformable> _slash_art;
    tarvik::Countdown _strike_cooldown;  // not the base class's re-hit Countdown
    tarvik::Countdown _slash_time;
    bool _muted = false;
};

}  // namespace tarvik
