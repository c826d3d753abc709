/*
 * Slows the dog to a halt after its charge while a cooldown runs, then picks the next state by
 * whether a player is in sight.
 */
#include "game/enemies/dog_recover.h"

#include "engine/core/math.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"

namespace tarvik {

void DogRecover::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    _time_left = e != nullptr && e->data ? e->data->attack_cooldown : 0.0;
}

void DogRecover::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->apply_gravity(delta);
    const Vector2 v = e->velocity();
    // Only x is braked; y keeps the fall from apply_gravity(). At 600 px/s² a step of 1/60 s
    // removes 10 px/s, stopping at 0 without reversing.
    e->set_velocity({math::move_toward(v.x, 0.0f, static_cast<float>(_brake() * delta)), v.y});
    e->move_and_slide();
    _time_left -= delta;
    if (!is_over(_time_left)) return;
    if (e->can_see_player()) {
        machine()->transition_to(GROWL);
        return;
    }
    // Set before the change of state, so that the patrol centres on this spot.
    e->spawn_position = e->global_position();
    machine()->transition_to(PATROL);
}

}  // namespace tarvik
