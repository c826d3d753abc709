// BlastArea: the short-lived circular hitbox of an explosion. Taken from the pools and set up
// with `setup`, it hurts every hurtbox of the other team within its radius once (through walls),
// announces itself to the rest of the game (explosion, shake, hit-stop, sound) and gives itself
// back after its lifetime.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/physics/physics_fwd.h"
#include "game/components/hitbox_component.h"
#include "game/projectiles/blast_setup.h"
#include "game/services/poolable.h"

namespace tarvik {

class BlastArea : public HitboxComponent, public BlastSetup, public Poolable {
    TARVIK_CLASS(BlastArea, HitboxComponent)

public:
    static constexpr int DRAW_ORDER = 6;
    /// Before the blast is first set up or ready it has no remembered damage.
    static constexpr int NO_DEFAULT_DAMAGE = -1;

    BlastArea();
    static void bind(ClassBuilder<BlastArea>& b);

    double radius = 32.0;
    double active_time = 0.1;
    double lifetime = 0.4;
    double shake_intensity = 4.0;
    double shake_duration = 0.25;
    double hit_stop_duration = 0.04;
    std::string sound_key = "explosion";
    bool draw_placeholder = false;
    Color outer_color{1.0f, 0.55f, 0.15f, 0.9f};
    Color core_color{1.0f, 0.95f, 0.7f, 1.0f};

    /// Takes the side and the damage (a negative amount: the scene's own damage, even after an
    /// earlier use of this pooled node with another amount). Clears the owner slot.
    void setup(Damage::Team p_team, int damage_amount = -1) override;

    void on_pool_spawn() override;
    void _draw(Canvas& canvas) override;

    double age() const { return _age; }
    int default_damage() const { return _default_damage; }

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _remember_default_damage();
    Collider* _shape();
    void _announce();
    void _end();

    double _age = 0.0;
    int _default_damage = NO_DEFAULT_DAMAGE;
    bool _ended = false;
};

}  // namespace tarvik
