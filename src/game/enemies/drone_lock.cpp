/*
 * Holds the drone in its warning until the countdown set on entry has run out, then leaves for
 * DIVE or, without a target, for HOVER. The way back to HOVER carries the record's attack_cooldown
 * under COOLDOWN_KEY, which DroneHover::enter reads to delay the next lock. The sign goes up in
 * enter and comes down in exit, so it disappears whichever way the state is left.
 */
#include "game/enemies/drone_lock.h"

#include <cmath>

#include "engine/render/transformable.h"
#include "game/enemies/drone_data.h"
#include "game/enemies/enemy.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

void DroneLock::bind(ClassBuilder<DroneLock>& b) {
    b.property("rise_speed", &DroneLock::rise_speed);
}

void DroneLock::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _time_left.start(e->data ? e->data->telegraph_time : 0.0);
    e->show_telegraph(true);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("drone_lock");
}

void DroneLock::exit() {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->show_telegraph(false);
    if (e->visual != nullptr) e->visual->set_position({0.0f, e->visual->position().y});
}

void DroneLock::physics_update(double delta) {
    Enemy* e = enemy();
    const DroneData* d = drone_data();
    if (e == nullptr || d == nullptr) return;
    // Braking uses twice the hover acceleration: at 200 px/s² and a step of 1/60 s the velocity
    // changes by at most about 6.7 px/s.
    const auto brake = static_cast<float>(2.0 * d->hover_acceleration * delta);
    e->set_velocity(e->velocity().move_toward({0.0f, -static_cast<float>(rise_speed)}, brake));
    if (e->visual != nullptr) {
        // With 0.31 s left the product is 12.4, floored to 12, so Visual sits at +1; with 0.29 s
        // left it is 11.6, floored to 11, and Visual sits at -1.
        const bool even =
            static_cast<int64_t>(std::floor(_time_left.seconds_left() * SHIVER_RATE)) % 2 == 0;
        e->visual->set_position({even ? 1.0f : -1.0f, e->visual->position().y});
    }
    e->move_and_slide();
    e->face_player();
    // A countdown that is not running also gets past this line, so the warning cannot hold the
    // drone once there is nothing left to count.
    if (!_time_left.advance(delta) && _time_left.running()) return;
    if (e->visual != nullptr) e->visual->set_position({0.0f, e->visual->position().y});
    if (e->get_player() == nullptr) {
        Dictionary msg;
        msg.set(COOLDOWN_KEY, e->data ? e->data->attack_cooldown : 0.0);
        machine()->transition_to(HOVER, msg);
    } else {
        machine()->transition_to(DIVE);
    }
}

}  // namespace tarvik
