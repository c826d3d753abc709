/*
 * Chooses one end of the arc on entry, swings the barrel there while the telegraph time runs, then
 * passes the other end to the sweep under TARGET_KEY. reverse_next selects both ends, so it must
 * keep its value from enter until the end is read.
 */
#include "game/enemies/turret_telegraph.h"

#include "game/enemies/enemy.h"
#include "game/enemies/turret_data.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

void TurretTelegraph::bind(ClassBuilder<TurretTelegraph>& b) {
    b.property("reverse_next", &TurretTelegraph::reverse_next);
}

void TurretTelegraph::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    const TurretData* d = turret_data();
    if (e == nullptr || d == nullptr) return;
    e->face_player();
    _start = reverse_next ? d->sweep_to_degrees : d->sweep_from_degrees;
    _time_left.start(d->telegraph_time);
    e->show_telegraph(true);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("turret_charge");
}

void TurretTelegraph::exit() {
    if (Enemy* e = enemy()) e->show_telegraph(false);
}

void TurretTelegraph::physics_update(double delta) {
    const TurretData* d = turret_data();
    if (d == nullptr) return;
    const bool there = turn_barrel(_start, d->aim_speed_degrees, delta);
    _time_left.advance(delta);
    // Both conditions must hold: going from 10 to -20 at 180 degrees per second takes about 0.17
    // s, so a shorter telegraph time waits for the barrel.
    if (_time_left.running() || !there) return;
    const double end = reverse_next ? d->sweep_from_degrees : d->sweep_to_degrees;
    // Flipping before the end is read would target the angle where the barrel already stands.
    if (d->alternate_sweep) reverse_next = !reverse_next;
    Dictionary msg;
    msg.set(TARGET_KEY, end);
    machine()->transition_to(SWEEP, msg);
}

}  // namespace tarvik
