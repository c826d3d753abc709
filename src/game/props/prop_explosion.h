// PropExplosion: a pooled blast (the barrel's) that hurts by its side for a short moment, shakes
// the screen and breaks props in its circle, so barrels set each other off, each link credited
// to the slot that set off the first. A player-side blast spares hostages and players; a neutral
// one hurts both sides. Grenades, the screen bomb and impacts set it up as any other blast.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/physics/physics_fwd.h"
#include "game/components/hitbox_component.h"
#include "game/projectiles/blast_setup.h"
#include "game/services/poolable.h"

namespace tarvik {

class PropExplosion : public HitboxComponent, public BlastSetup, public Poolable {
    TARVIK_CLASS(PropExplosion, HitboxComponent)

public:
    static constexpr int DRAW_ORDER = 6;

    PropExplosion();
    static void bind(ClassBuilder<PropExplosion>& b);

    /// Radius of the damaging circle and of the explosion signal.
    double radius = 28.0;
    /// False: a harmless blast (no mask).
    bool deals_damage = true;
    double active_time = 0.1;
    double lifetime = 0.35;
    /// 0 sends no shake.
    double shake_intensity = 4.0;
    double shake_duration = 0.25;
    /// Requested when above 0.
    double hit_stop_duration = 0.0;
    std::string sound_key = "explosion";
    /// Draws its own expanding discs, for scenes without art.
    bool draw_placeholder = false;
    Color outer_color{1.0f, 0.5f, 0.12f, 0.9f};
    Color core_color{1.0f, 0.95f, 0.7f, 1.0f};

    /// Takes the side and, when not negative, the damage.
    void setup(Damage::Team p_team, int damage_amount = -1) override;
    /// What a blast of `team` hurts: never the hostages, the players only when not the
    /// player's side, the props unless the enemy's.
    static uint32_t mask_for(Damage::Team team);

    void on_pool_spawn() override;
    /// Back to the scene's side, damage and no owner, so the next taker starts clean.
    void on_pool_release() override;
    void _draw(Canvas& canvas) override;

    double age() const { return _age; }

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _remember_scene_values();
    Collider* _shape();
    void _announce();

    double _age = 0.0;
    bool _ended = true;
    bool _remembered = false;
    Damage::Team _scene_team = Damage::Team::NEUTRAL;
    int _scene_damage = 0;
};

}  // namespace tarvik
