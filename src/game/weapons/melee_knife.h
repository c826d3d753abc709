// MeleeKnife: the player's knife, a child "Knife" of the player. When an enemy hurtbox is
// within reach and fire is held, it keeps the gun silent and strikes instead: one hit on every
// hurtbox of the other team in reach, the slash art, a sound and the melee_performed event.
// It never hits of its own accord, only through strike(); strikes happen on the authority.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "game/components/hitbox_component.h"

namespace tarvik {

class Drawable;
class Player;

class MeleeKnife : public HitboxComponent {
    TARVIK_CLASS(MeleeKnife, HitboxComponent)

public:
    static constexpr const char* SLASH_NAME = "Slash";
    /// Before the player's body (0), so the gun is already blocked in the very step in which
    /// the knife wants to strike.
    static constexpr int PHYSICS_PRIORITY = -1;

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

    /// One strike on everything of the other team in reach, whatever the cooldown.
    void strike();
    /// Some overlapping enemy hurtbox (props and other targets alone do not count).
    bool has_enemy_in_reach() const;

    double strike_cooldown_left() const { return _strike_cooldown; }
    double slash_time_left() const { return _slash_time; }
    Player* player() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    Vector2 _hit_direction(const HurtboxComponent& hurtbox) const override;

private:
    Drawable* _slash() const;
    void _follow_player(const Player& p);
    void _show_slash();
    int _facing() const;

    Ref<Player> _player;
    double _strike_cooldown = 0.0;
    double _slash_time = 0.0;
};

}  // namespace tarvik
