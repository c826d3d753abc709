/*
 * Carries a casing from its throw to its return to the pool. eject() starts a flight, then each
 * physics step ages and fades the casing and, until it rests, moves it and passes contacts to
 * _on_contact(). Casings are reused, so whatever a flight changes, including alpha and rotation,
 * must be set again in eject().
 */
#include "game/weapons/weapon_casing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "game/core/layers.h"
#include "game/services/audio_manager.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

/// Shots closer to vertical than this (in x) throw their casing to a random side.
constexpr float VERTICAL_SHOT_X = 0.1f;
constexpr double MIN_FADE_TIME = 0.001;
constexpr double SPIN_AFTER_BOUNCE = -0.6;

}  // namespace

Rng WeaponCasing::_rng{0xca5eu};

WeaponCasing::WeaponCasing() {
    set_collision_layer(Layers::DEBRIS);
    set_collision_mask(Layers::SOLID);
    set_z_index(DRAW_ORDER);
    set_physics_process(true);
}

void WeaponCasing::bind(ClassBuilder<WeaponCasing>& b) {
    b.property("eject_speed", &WeaponCasing::eject_speed)
        .property("speed_jitter", &WeaponCasing::speed_jitter)
        .property("gravity", &WeaponCasing::gravity)
        .property("restitution", &WeaponCasing::restitution)
        .property("max_bounces", &WeaponCasing::max_bounces)
        .property("lifetime", &WeaponCasing::lifetime)
        .property("fade_time", &WeaponCasing::fade_time)
        .property("spin_speed", &WeaponCasing::spin_speed);
}

void WeaponCasing::eject(Vector2 shot_direction) {
    // The casing flies against the shot: a shot along (1, 0) gives side -1, so the default x speed
    // of 45 becomes -45 before jitter.
    float side = shot_direction.x > 0.0f ? -1.0f : 1.0f;
    if (std::fabs(shot_direction.x) < VERTICAL_SHOT_X) side = _rng.randf() < 0.5f ? -1.0f : 1.0f;
    const auto jitter = static_cast<float>(speed_jitter);
    // One factor scales both axes, so jitter changes the speed but not the angle. A jitter of 0.3
    // gives 0.7 to 1.3.
    const float factor = 1.0f + _rng.randf_range(-jitter, jitter);
    _velocity = Vector2(eject_speed.x * side, eject_speed.y) * factor;
    _spin = spin_speed * side;
    _age.reset();
    _bounces = 0;
    _resting = false;
    set_rotation(_rng.randf_range(0.0f, math::TAU));
    Color c = modulate();
    c.a = 1.0f;
    set_modulate(c);
}

void WeaponCasing::_physics_process(double delta) {
    _age.advance(delta);
    if (_age.reached(lifetime)) {
        Pools::give_back(this);
        return;
    }
    Color c = modulate();
    // With a lifetime of 1.4 and a fade of 0.3, alpha stays 1 until age 1.1 and is 0.5 at 1.25.
    // The floor on fade_time avoids dividing by zero.
    c.a = static_cast<float>(
        std::clamp((lifetime - age()) / std::max(fade_time, MIN_FADE_TIME), 0.0, 1.0));
    set_modulate(c);
    // Placed after the ageing and fading, so a resting casing still disappears on time.
    if (_resting) return;
    _velocity.y += static_cast<float>(gravity * delta);
    set_rotation(rotation() + static_cast<float>(_spin * delta));
    if (auto hit = move_and_collide(_velocity * static_cast<float>(delta)))
        _on_contact(hit->normal);
}

void WeaponCasing::_on_contact(Vector2 normal) {
    ++_bounces;
    // The contact is counted first, so with max_bounces at 2 the third one brings the casing to
    // rest.
    if (_bounces > max_bounces || _velocity.length() < REST_SPEED) {
        _resting = true;
        set_rotation(0.0f);
        return;
    }
    // Mirrors the velocity about the surface, then damps it: (40, 100) on a floor with normal (0,
    // -1) has along -100, turns into (40, -100) and, at restitution 0.4, leaves as (16, -40).
    const float along = _velocity.x * normal.x + _velocity.y * normal.y;
    _velocity = (_velocity - normal * (2.0f * along)) * static_cast<float>(restitution);
    _spin *= SPIN_AFTER_BOUNCE;
    if (AudioManager* audio = Services::of(this).audio_manager()) {
        audio->play_sfx(BOUNCE_SOUND, BOUNCE_VOLUME_DB);
    }
}

}  // namespace tarvik
