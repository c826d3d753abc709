/*
 * Runs the sniper's aim-and-shoot cycle as three phases that share one countdown. Each physics
 * step keeps the body standing, advances the timer and then hands over to the code of the current
 * phase, which starts the timer afresh when it moves on. TRACK and a finished COOLDOWN check sight
 * of the player and can go back to Idle; LOCK does not, so a locked shot is carried through.
 */
#include "game/enemies/sniper_aim.h"

#include <cmath>

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/sniper_data.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

void play(const Node* context, const char* key) {
    if (AudioManager* audio = Services::of(context).audio_manager()) audio->play_sfx(key);
}

}  // namespace

void SniperAim::enter(const Dictionary& /*msg*/) {
    const SniperData* d = sniper_data();
    _phase = Phase::TRACK;
    // Without a SniperData record, a default-constructed one supplies the time, 1.1 s.
    _timer.start(d != nullptr ? d->laser_track_time : SniperData().laser_track_time);
    play(this, "sniper_laser");
}

// The state can be left from TRACK with the laser still drawn, so the clean-up belongs here.
void SniperAim::exit() {
    hide_laser();
    if (Enemy* e = enemy()) e->show_telegraph(false);
}

// Uses the enemy unchecked: physics_update has already ruled out null.
void SniperAim::_track() {
    Enemy* e = enemy();
    if (!e->can_see_player()) {
        machine()->transition_to(IDLE);
        return;
    }
    e->face_player();
    draw_laser(aim_direction(), _laser_color());
    if (_timer.running()) return;
    _phase = Phase::LOCK;
    _timer.start(e->data ? e->data->telegraph_time : 0.0);
    // Sampled once. _lock draws this direction and _fire shoots along it, so a player who moves
    // during the warning can leave the line of fire.
    _locked = aim_direction();
    e->show_telegraph(true);
    play(this, "enemy_alert");
}

void SniperAim::_lock() {
    // The parity of whole intervals left picks the colour: 0.12 s left gives 2.4, floored to 2,
    // even, so the lock colour; 0.07 s gives 1, so the tracking colour.
    const bool even =
        static_cast<int64_t>(std::floor(_timer.seconds_left() / LOCK_BLINK_INTERVAL)) % 2 == 0;
    draw_laser(_locked, even ? _laser_lock_color() : _laser_color());
    if (_timer.running()) return;
    _fire();
}

void SniperAim::_fire() {
    Enemy* e = enemy();
    e->show_telegraph(false);
    hide_laser();
    // A refused shot (the rifle still cooling down) is lost; the cooldown runs all the same.
    e->shoot(_locked);
    _phase = Phase::COOLDOWN;
    _timer.start(e->data ? e->data->attack_cooldown : 0.0);
}

void SniperAim::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _stand(delta);
    // Advanced before the switch, so a phase sees its timer run out in the same step. A phase
    // entered here first runs on the next step.
    _timer.advance(delta);
    switch (_phase) {
        case Phase::TRACK:
            _track();
            break;
        case Phase::LOCK:
            _lock();
            break;
        case Phase::COOLDOWN:
            if (_timer.running()) return;
            if (e->can_see_player()) {
                _phase = Phase::TRACK;
                const SniperData* d = sniper_data();
                _timer.start(d != nullptr ? d->laser_track_time : SniperData().laser_track_time);
            } else {
                machine()->transition_to(IDLE);
            }
            break;
    }
}

}  // namespace tarvik
