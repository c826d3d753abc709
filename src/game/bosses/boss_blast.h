// BossBlast: the machine bosses' pooled blast, hazard and smoke puff in one scene. Configured
// as it leaves the pool: an explosion announces itself (drawn by the effects director) and
// hurts for a short window when it has damage; a puff draws its own fading discs and says
// nothing. It goes back to its pool by itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/physics/physics_fwd.h"
#include "game/components/hitbox_component.h"
#include "game/core/ticks.h"
#include "game/projectiles/blast_setup.h"
#include "game/services/poolable.h"

namespace tarvik {

class BossBlast : public HitboxComponent, public Poolable, public BlastSetup {
    TARVIK_CLASS(BossBlast, HitboxComponent)

public:
    static constexpr int DRAW_ORDER = 20;
    static constexpr double SHAKE_TIME = 0.2;
    static constexpr double HURTING_DB = -4.0;
    static constexpr double HARMLESS_DB = -10.0;

    BossBlast();
    static void bind(ClassBuilder<BossBlast>& b);

    double default_radius = 18.0;
    Damage::Team default_team = Damage::Team::ENEMY;
    int default_damage = 1;
    /// s until it goes back to its pool.
    double lifetime = 0.45;
    /// s during which it can hurt.
    double damage_window = 0.12;
    /// px of screen shake of a hurting blast.
    double shake_px = 2.0;
    std::string sound_key = "explosion_small";
    Color core_color{1.0f, 0.95f, 0.7f, 1.0f};
    Color fire_color{1.0f, 0.55f, 0.15f, 1.0f};
    Color smoke_color{0.25f, 0.22f, 0.2f, 1.0f};

    double radius = 18.0;

    /// Arms the blast for this use: its radius, side and damage (it hurts only above 0).
    void configure(double blast_radius, Damage::Team blast_team, int blast_damage,
                   bool as_explosion = true);
    /// configure with default_radius, and default_damage for a negative damage: how a
    /// projectile arms its impact scene.
    void setup(Damage::Team blast_team, int blast_damage = -1) override;
    void on_pool_spawn() override;
    void on_pool_release() override;
    /// At most once per hurtbox per use, only while it hurts.
    void apply_hit(HurtboxComponent* hurtbox) override;

    bool is_explosion() const { return _explosion; }
    bool hurts() const { return active; }
    double age() const { return _age.seconds(); }

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void _find_shape();
    void _offer_overlaps();

    Ref<Collider> _shape;
    Stopwatch _age;
    bool _explosion = true;
    bool _configured = false;
    std::vector<uint64_t> _met;
};

}  // namespace tarvik
