// Explosion: a pooled blast that draws a swelling core and a fading ring, asks for shake,
// hit-stop, a screen flash and vibration, leaves smoke and debris, and may deal area damage
// once, one physics step after it starts. A muted one (the visual double of a gameplay blast)
// only looks and leaves its leftovers.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "game/core/damage.h"
#include "game/fx/pooled_effect.h"

namespace tarvik {

class Explosion : public PooledEffect {
    TARVIK_CLASS(Explosion, PooledEffect)

public:
    Explosion();
    static void bind(ClassBuilder<Explosion>& b);

    // Look.
    double radius = 20.0;
    Color core_color{1.0f, 0.97f, 0.8f, 1.0f};
    Color ring_color{1.0f, 0.62f, 0.15f, 1.0f};
    double core_time = 0.06;
    double ring_time = 0.22;
    // Feel.
    double shake_intensity = 3.0;
    double shake_duration = 0.2;
    double hit_stop = 0.0;
    double screen_flash_alpha = 0.0;
    double screen_flash_duration = 0.12;
    std::string haptic_key = "explosion_small";
    // Leftovers (scene paths; "" for none).
    std::string smoke_scene;
    int smoke_count = 1;
    std::string debris_scene;
    int debris_count = 0;
    Vector2 debris_speed{80.0f, 220.0f};
    Color debris_color{0.35f, 0.3f, 0.25f, 1.0f};
    // Damage.
    double knockback = 160.0;

    int damage = 0;
    Damage::Team team = Damage::Team::NEUTRAL;
    Damage::Type damage_type = Damage::Type::EXPLOSION;

    /// Makes it a damaging blast; only between taking it from the pool and its spawn hook.
    void set_damage(int amount, Damage::Team hit_team, Damage::Type type = Damage::Type::EXPLOSION);
    bool damage_pending() const { return _damage_pending; }

    void on_pool_release() override;

protected:
    void _start() override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void _ask_for_feel();
    void _spawn_leftovers();
    void _deal_damage();

    bool _damage_pending = false;
};

}  // namespace tarvik
