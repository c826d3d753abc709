// WeaponCasing: a spent cartridge thrown backwards from a shot. Pooled and only taken where the
// process draws; it falls, bounces a few times off the world, rests, fades and gives itself back.
#pragma once

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/object/object.h"
#include "engine/physics/kinematic_body.h"
#include "game/core/ticks.h"
#include "game/services/poolable.h"
#include "game/weapons/ejectable.h"

namespace tarvik {

class WeaponCasing : public KinematicBody, public Poolable, public Ejectable {
    TARVIK_CLASS(WeaponCasing, KinematicBody)

public:
    static constexpr int DRAW_ORDER = 3;
    /// Below this speed at a contact the casing rests.
    static constexpr float REST_SPEED = 30.0f;
    static constexpr double BOUNCE_VOLUME_DB = -12.0;
    static constexpr const char* BOUNCE_SOUND = "casing_bounce";

    WeaponCasing();
    static void bind(ClassBuilder<WeaponCasing>& b);

    Vector2 eject_speed{45.0f, -90.0f};
    double speed_jitter = 0.3;
    double gravity = 600.0;
    double restitution = 0.4;
    int max_bounces = 2;
    double lifetime = 1.4;
    double fade_time = 0.3;
    double spin_speed = 22.0;

    void eject(Vector2 shot_direction) override;

    Vector2 flight_velocity() const { return _velocity; }
    double spin() const { return _spin; }
    int bounces() const { return _bounces; }
    bool is_resting() const { return _resting; }
    double age() const { return _age.seconds(); }
    /// The side and speed draws, shared by all casings (purely visual; tests seed it).
    static Rng& rng() { return _rng; }

protected:
    void _physics_process(double delta) override;

private:
    void _on_contact(Vector2 normal);

    static Rng _rng;
    Vector2 _velocity;
    double _spin = 0.0;
    Stopwatch _age;
    int _bounces = 0;
    bool _resting = false;
};

}  // namespace tarvik
