/*
 * Drives the dog's attack run: entering notes the start and arms the bite, each physics step moves
 * and then tests for the end, and leaving disarms the bite whichever state comes next.
 */
#include "game/enemies/dog_charge.h"

#include <cmath>

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

void DogCharge::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _start_x = e->global_position().x;
    _time_left = _charge_max_time();
    set_bite(true);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("dog_bark");
}

void DogCharge::exit() {
    set_bite(false);
}

void DogCharge::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->apply_gravity(delta);
    const double speed = e->data ? e->data->run_speed : 0.0;
    // Facing is only read here, so the run keeps the direction set before it. Without a record the
    // speed is 0 and the timer ends the charge.
    _move_horizontally(static_cast<float>(speed) * static_cast<float>(e->facing));
    _time_left -= delta;
    // Only x counts, so a fall adds nothing: from 100 to -120 is 220 px.
    const double covered = std::abs(e->global_position().x - _start_x);
    if (covered >= _charge_distance() || is_over(_time_left) || e->is_on_wall() || at_ledge()) {
        machine()->transition_to(RECOVER);
    }
}

}  // namespace tarvik
