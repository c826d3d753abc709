/*
 * Works in two phases told apart by _sweeping: the barrel turns to the angle received under
 * TARGET_KEY, firing at each step, then the cooldown runs out and sight of the player decides the
 * next state.
 */
#include "game/enemies/turret_sweep.h"

#include "game/enemies/enemy.h"
#include "game/enemies/turret_data.h"

namespace tarvik {

void TurretSweep::enter(const Dictionary& msg) {
    const TurretData* d = turret_data();
    const double fallback = d != nullptr ? d->sweep_to_degrees : 0.0;
    _end = msg.get(TARGET_KEY, fallback).to_float();
    _sweeping = true;
    _cooldown.stop();
}

void TurretSweep::physics_update(double delta) {
    Enemy* e = enemy();
    const TurretData* d = turret_data();
    if (e == nullptr || d == nullptr) return;
    if (_sweeping) {
        const bool there = turn_barrel(_end, d->sweep_speed_degrees, delta);
        // Every step: the weapon's own fire rate decides how dense the fire is.
        e->shoot(barrel_direction());
        // The shot comes before this test, so the arriving step still fires, and the cooldown
        // begins to count on the next one.
        if (there) {
            _sweeping = false;
            _cooldown.start(d->attack_cooldown);
        }
        return;
    }
    _cooldown.advance(delta);
    if (_cooldown.running()) return;
    machine()->transition_to(e->can_see_player() ? TELEGRAPH : IDLE);
}

}  // namespace tarvik
