/*
 * Turns the soldier away from the player once on entry and then runs it in its facing direction
 * until the flee time is spent. The player's position is not read again, so after a turn at a wall
 * or ledge the soldier may run back toward the player.
 */
#include "game/enemies/soldier_flee.h"

#include "engine/render/transformable.h"
#include "game/enemies/enemy.h"
#include "game/enemies/soldier_data.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

void SoldierFlee::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    if (const Transformable* player = e->get_player()) {
        // A player at exactly the same x sends the soldier to the right.
        e->set_facing(player->global_position().x > e->global_position().x ? -1 : 1);
    }
    const SoldierData* d = soldier_data();
    _time_left = d != nullptr ? d->flee_time : DEFAULT_FLEE_TIME;
    _show_node(PANIC_PATH, true);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_voice("enemy_panic");
}

void SoldierFlee::exit() {
    _show_node(PANIC_PATH, false);
}

void SoldierFlee::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->apply_gravity(delta);
    // Tested before the move, so the new facing already steers this step.
    if (e->is_on_wall() || at_ledge()) e->set_facing(-e->facing);
    const double speed = e->data ? e->data->run_speed : 0.0;
    _move_horizontally(static_cast<float>(speed) * static_cast<float>(e->facing));
    _time_left -= delta;
    if (is_over(_time_left)) machine()->transition_to(PATROL);
}

}  // namespace tarvik
