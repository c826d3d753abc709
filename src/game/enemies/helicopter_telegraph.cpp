/*
 * Warns for the record's telegraph time while flying at bombing speed, then enters the Bomb state
 * on the same side.
 */
#include "game/enemies/helicopter_telegraph.h"

#include "game/enemies/enemy.h"
#include "game/enemies/helicopter_data.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

void HelicopterTelegraph::enter(const Dictionary& msg) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _side = _side_of(msg, 1);
    // Without a record the countdown starts at 0.
    _time_left.start(e->data ? e->data->telegraph_time : 0.0);
    e->show_telegraph(true);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("heli_bay_open");
}

void HelicopterTelegraph::exit() {
    // Hidden on exit rather than before the transition, so leaving for another state, such as
    // death, clears the sign too.
    if (Enemy* e = enemy()) e->show_telegraph(false);
}

void HelicopterTelegraph::physics_update(double delta) {
    const HelicopterData* d = heli_data();
    if (d == nullptr) return;
    fly(_side * d->move_speed * d->bombing_speed_factor, delta);
    _time_left.advance(delta);
    if (_time_left.running()) return;
    Dictionary msg;
    msg.set(SIDE_KEY, static_cast<int64_t>(_side));
    machine()->transition_to(BOMB, msg);
}

}  // namespace tarvik
