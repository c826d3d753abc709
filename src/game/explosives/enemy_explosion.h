// EnemyExplosion: the pooled blast of enemy grenades, drone detonations and dying enemies. It
// announces itself once when it spawns (explosion signal, a shake scaled by its radius, a
// sound), hits each hurtbox at most once while its short damage window lasts, and goes back
// to its pool at the end of its lifetime with its scene's values restored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/physics/physics_fwd.h"
#include "game/components/hitbox_component.h"
#include "game/explosives/explosion_config.h"
#include "game/services/poolable.h"

namespace tarvik {

class EnemyExplosion : public HitboxComponent, public Poolable, public ExplosionConfig {
    TARVIK_CLASS(EnemyExplosion, HitboxComponent)

public:
    /// px: the radius at which the shake is exactly `shake`.
    static constexpr double REFERENCE_RADIUS = 22.0;
    static constexpr double MIN_SHAKE_SCALE = 0.5;
    static constexpr double MAX_SHAKE_SCALE = 2.0;
    static constexpr int DRAW_ORDER = 20;

    EnemyExplosion();
    static void bind(ClassBuilder<EnemyExplosion>& b);

    /// px: of the circle shape and of the announced blast.
    double radius = 22.0;
    /// False: hits nothing at all, but still announces itself.
    bool harmful = true;
    /// Hits land only while the age is at most this.
    double damage_window = 0.1;
    /// At this age it goes back to its pool.
    double lifetime = 0.45;
    /// Shake strength (px) at REFERENCE_RADIUS; 0 for none.
    double shake = 3.0;
    double shake_duration = 0.25;
    std::string sound_key = "enemy_explosion";
    /// Draws two fading discs, for scenes without art.
    bool show_placeholder = false;
    Color core_color{1.0f, 0.95f, 0.6f, 1.0f};
    Color outer_color{1.0f, 0.45f, 0.1f, 0.9f};

    void configure(double blast_radius, int blast_damage, Damage::Team blast_team,
                   bool blast_harmful) override;
    void on_pool_spawn() override;
    void on_pool_release() override;
    /// The hitbox's hit, at most once per hurtbox per blast, and only while active; a
    /// hurtbox counts as met even when it refuses.
    void apply_hit(HurtboxComponent* hurtbox) override;

    double age() const { return _age; }
    /// `shake` scaled by the radius: half of it at 11 px or less, double at 44 px or more.
    static double shake_for(double shake, double radius);

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    struct Defaults {
        double radius = 0.0;
        int damage = 0;
        Damage::Team team = Damage::Team::ENEMY;
        bool harmful = true;
    };

    void _apply_layers();
    void _announce();
    void _offer_overlaps();
    void _release_self();
    bool _was_met(uint64_t hurtbox_id) const;

    Ref<Collider> _shape;
    double _age = 0.0;
    /// Instance ids of the hurtboxes considered in this blast.
    std::vector<uint64_t> _met;
    Defaults _defaults;
    bool _defaults_stored = false;
};

}  // namespace tarvik
