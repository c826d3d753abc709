/*
 * Paces the dog around its patrol centre and hands over to the growl once a player is seen.
 * Entering also puts the bite off and the sprite at full height, whatever state came before.
 */
#include "game/enemies/dog_patrol.h"

#include "engine/render/transformable.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"

namespace tarvik {

void DogPatrol::enter(const Dictionary& /*msg*/) {
    set_bite(false);
    Enemy* e = enemy();
    if (e != nullptr && e->visual != nullptr) e->visual->set_scale({e->visual->scale().x, 1.0f});
}

void DogPatrol::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr || e->data == nullptr) return;
    e->apply_gravity(delta);
    // Sight is tested before the step, and the return keeps the dog from walking on after the
    // state has changed.
    if (e->can_see_player()) {
        machine()->transition_to(GROWL);
        return;
    }
    _patrol_step(e->data->patrol_range, e->data->move_speed);
}

}  // namespace tarvik
