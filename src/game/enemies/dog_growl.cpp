/*
 * Holds the dog in place as a warning before its charge. Entering sets the pose, sign and timer,
 * each step turns it to the player and shakes the sprite, and leaving undoes the pose before the
 * next state runs.
 */
#include "game/enemies/dog_growl.h"

#include <cmath>

#include "engine/render/transformable.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

void DogGrowl::bind(ClassBuilder<DogGrowl>& b) {
    b.property("tremble_px", &DogGrowl::tremble_px);
}

void DogGrowl::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->set_velocity({0.0f, e->velocity().y});
    e->face_player();
    e->show_telegraph(true);
    if (e->visual != nullptr) {
        e->visual->set_scale({e->visual->scale().x, static_cast<float>(_growl_squash())});
    }
    // Without a record the wait is 0, so the growl ends on its first step.
    _time_left = e->data ? e->data->telegraph_time : 0.0;
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("dog_growl");
}

void DogGrowl::exit() {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->show_telegraph(false);
    if (e->visual != nullptr) {
        // Height and x offset return to fixed values, 1 and 0, not to remembered ones. Without the
        // second reset the sprite could stay tremble_px off centre.
        e->visual->set_scale({e->visual->scale().x, 1.0f});
        e->visual->set_position({0.0f, e->visual->position().y});
    }
}

void DogGrowl::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->apply_gravity(delta);
    _move_horizontally(0.0f);
    e->face_player();
    if (e->visual != nullptr) {
        // The remaining time picks the side: 0.48 s gives 14.4, floored to an even 14, so the
        // offset is positive; 0.45 s gives 13 and the other side.
        const bool even = static_cast<int64_t>(std::floor(_time_left * TREMBLE_RATE)) % 2 == 0;
        const auto offset = static_cast<float>(even ? tremble_px : -tremble_px);
        e->visual->set_position({offset, e->visual->position().y});
    }
    _time_left -= delta;
    if (!is_over(_time_left)) return;
    // The last face_player() above fixes the direction of the charge, as DogCharge does not turn.
    machine()->transition_to(e->get_player() != nullptr ? CHARGE : PATROL);
}

}  // namespace tarvik
