/*
 * Drops the burst while flying at bombing speed, then hands over to the Fly state. One timer paces
 * both the gaps between bombs and the wait after the last one.
 */
#include "game/enemies/helicopter_bomb.h"

#include <algorithm>

#include "game/enemies/enemy.h"
#include "game/enemies/helicopter_data.h"

namespace tarvik {

void HelicopterBomb::bind(ClassBuilder<HelicopterBomb>& b) {
    b.property("drop_direction", &HelicopterBomb::drop_direction);
}

void HelicopterBomb::enter(const Dictionary& msg) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _side = _side_of(msg, 1);
    // At least one bomb falls, even with no record or a burst count of 0.
    _bombs_left = std::max(e->data ? e->data->burst_count : 1, 1);
    // Stopped: the first bomb falls in the first step.
    _timer.stop();
}

void HelicopterBomb::physics_update(double delta) {
    Enemy* e = enemy();
    const HelicopterData* d = heli_data();
    if (e == nullptr || d == nullptr) return;
    fly(_side * d->move_speed * d->bombing_speed_factor, delta);
    _timer.advance(delta);
    if (_timer.running()) return;
    if (_bombs_left > 0) {
        // Only x is mirrored: on side -1 the default gives (-0.25, 1), about (-0.24, 0.97) once
        // normalized.
        const Vector2 direction{drop_direction.x * static_cast<float>(_side), drop_direction.y};
        e->launch_projectile(d->weapon.get(), e->muzzle_position(), direction.normalized());
        --_bombs_left;
        _timer.start(d->burst_interval);
        return;
    }
    // Reached one interval after the last bomb: three bombs 0.2 s apart fall at 0, 0.2 and 0.4 s,
    // and this runs at 0.6 s.
    Dictionary msg;
    msg.set(COOLDOWN_KEY, d->attack_cooldown);
    msg.set(SIDE_KEY, static_cast<int64_t>(_side));
    machine()->transition_to(FLY, msg);
}

}  // namespace tarvik
