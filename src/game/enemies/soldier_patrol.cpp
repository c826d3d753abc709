/*
 * Chooses the soldier's next action each step by priority: panic, then warning, then approach,
 * then the ordinary walk around its spawn point. The first two leave the state and skip this
 * step's movement.
 */
#include "game/enemies/soldier_patrol.h"

#include "game/enemies/enemy.h"
#include "game/enemies/soldier_data.h"

namespace tarvik {

void SoldierPatrol::enter(const Dictionary& /*msg*/) {
    if (Enemy* e = enemy()) e->show_telegraph(false);
}

void SoldierPatrol::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr || e->data == nullptr) return;
    e->apply_gravity(delta);
    const SoldierData* d = soldier_data();
    if (e->can_see_player()) {
        if (try_panic()) {
            machine()->transition_to(FLEE);
            return;
        }
        if (e->player_in_attack_range()) {
            machine()->transition_to(ALERT);
            return;
        }
        // A record with approach_player off falls through to the patrol walk even with the player
        // in sight.
        if (d == nullptr || d->approach_player) {
            e->face_player();
            const bool blocked = at_ledge() || e->is_on_wall();
            _move_horizontally(blocked ? 0.0f
                                       : static_cast<float>(e->data->move_speed) *
                                             static_cast<float>(e->facing));
            return;
        }
    } else {
        // Only losing sight clears the roll, so one unbroken sighting cannot roll for panic at
        // every step.
        reset_panic();
    }
    _patrol_step(e->data->patrol_range, e->data->move_speed);
}

}  // namespace tarvik
