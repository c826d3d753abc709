/*
 * Times the warning and settles what follows it. The choice between grenade and gun is made once
 * on entry, so the hand shown during the warning matches the state entered at its end. Each step
 * keeps the soldier standing and turned to the player; if the target is gone when time runs out,
 * it returns to Patrol instead.
 */
#include "game/enemies/soldier_alert.h"

#include <cmath>

#include "game/enemies/enemy.h"
#include "game/enemies/soldier_data.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

bool SoldierAlert::_decide_throw() const {
    const SoldierData* d = soldier_data();
    Enemy* e = enemy();
    if (d == nullptr || e == nullptr || !d->grenade_weapon || d->grenade_chance <= 0.0) {
        return false;
    }
    if (!_has_state(GRENADE) || e->get_player() == nullptr) return false;
    const double distance = std::abs(e->to_player().x);
    // Both ends count as in range: with the defaults, 50 px and 170 px may throw and 40 px may
    // not.
    if (distance < d->grenade_min_distance || distance > d->grenade_max_distance) return false;
    // Drawn last, so the enemy's random sequence advances only when a throw is possible.
    return e->rng.randf() < static_cast<float>(d->grenade_chance);
}

void SoldierAlert::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->set_velocity({0.0f, e->velocity().y});
    e->face_player();
    _throw = _decide_throw();
    e->show_telegraph(true);
    _show_node(GRENADE_HAND_PATH, _throw);
    _time_left = e->data ? e->data->telegraph_time : 0.0;
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("enemy_alert");
}

void SoldierAlert::exit() {
    if (Enemy* e = enemy()) e->show_telegraph(false);
    _show_node(GRENADE_HAND_PATH, false);
}

void SoldierAlert::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _stand(delta);
    e->face_player();
    _time_left -= delta;
    if (!is_over(_time_left)) return;
    if (e->get_player() == nullptr) {
        machine()->transition_to(PATROL);
    } else {
        machine()->transition_to(_throw ? GRENADE : ATTACK);
    }
}

}  // namespace tarvik
