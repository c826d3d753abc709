/*
 * Supplies the flight step and the detonation that the drone's states share. hover_toward turns a
 * point into a wanted velocity, moves the body's velocity toward it within hover_acceleration,
 * then slides. The record is looked up again on each call, and without a DroneData the flight step
 * does nothing.
 */
#include "game/enemies/drone_state.h"

#include <algorithm>
#include <cmath>

#include "engine/object/cached_cast.h"
#include "engine/render/transformable.h"
#include "game/enemies/drone_data.h"
#include "game/enemies/enemy.h"
#include "game/explosives/explosion_config.h"

namespace tarvik {

DroneData* DroneState::drone_data() const {
    Enemy* e = enemy();
    return e != nullptr ? cached_cast<DroneData>(e->data.get()) : nullptr;
}

void DroneState::hover_toward(Vector2 target, double delta) {
    Enemy* e = enemy();
    const DroneData* d = drone_data();
    if (e == nullptr || d == nullptr) return;
    _bob_clock += delta;
    const Vector2 to = target - e->global_position();
    const float distance = to.length();
    Vector2 wanted{0.0f, 0.0f};
    if (distance > ARRIVED) {
        // The wanted speed is three times the distance, capped at move_speed: with a move_speed of
        // 60 the drone wants 60 px/s from 20 px out and 30 px/s at 10 px.
        wanted = to / distance * std::min(static_cast<float>(d->move_speed), 3.0f * distance);
    }
    // The bob is added as a speed; amplitude times bob_speed times the sine integrates to a swing
    // of bob_amplitude px to either side, less what the acceleration limit smooths away.
    wanted.y +=
        static_cast<float>(std::sin(_bob_clock * d->bob_speed) * d->bob_amplitude * d->bob_speed);
    const Vector2 v = e->velocity();
    e->set_velocity(v.move_toward(wanted, static_cast<float>(d->hover_acceleration * delta)));
    if (e->visual != nullptr) {
        e->visual->set_rotation(std::clamp(e->velocity().x * LEAN_PER_SPEED, -MAX_LEAN, MAX_LEAN));
    }
    e->move_and_slide();
}

void DroneState::detonate() const {
    Enemy* e = enemy();
    const DroneData* d = drone_data();
    if (e == nullptr || e->is_dead) return;
    // Without a DroneData there is no blast, but the self-destruction below still happens.
    if (d != nullptr) {
        ExplosionConfig::spawn(e, d->explosion_scene, e->global_position() + BLAST_OFFSET,
                               d->explosion_radius, d->explosion_damage, Damage::Team::ENEMY, true);
    }
    e->self_destruct(Damage::Type::EXPLOSION);
}

}  // namespace tarvik
