/*
 * Fires a burst and waits out the cooldown on a single timer, then lets _after_attack choose the
 * next state.
 */
#include "game/enemies/soldier_attack.h"

#include <algorithm>

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"

namespace tarvik {

void SoldierAttack::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    // A missing record or a count below 1 still gives one shot.
    _shots_left = std::max(e != nullptr && e->data ? e->data->burst_count : 1, 1);
    _time = 0.0;
}

void SoldierAttack::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _stand(delta);
    _time -= delta;
    if (!is_over(_time)) return;
    if (_shots_left > 0) {
        e->shoot();
        --_shots_left;
        const double interval = e->data ? e->data->burst_interval : 0.0;
        const double cooldown = e->data ? e->data->attack_cooldown : 0.0;
        // With a burst of 3, the interval follows shots one and two, the cooldown shot three.
        _time = _shots_left > 0 ? interval : cooldown;
        return;
    }
    _after_attack();
}

}  // namespace tarvik
