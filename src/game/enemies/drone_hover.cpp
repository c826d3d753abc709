/*
 * Each step advances the cooldown, steers through hover_toward and only then tests for the switch
 * to LOCK, so the cooldown also runs down while nobody is in sight. Home is the drone's position
 * when the state is entered, so coming back from an attack elsewhere moves it there.
 */
#include "game/enemies/drone_hover.h"

#include <cmath>

#include "engine/render/transformable.h"
#include "game/enemies/drone_data.h"
#include "game/enemies/enemy.h"

namespace tarvik {

void DroneHover::enter(const Dictionary& msg) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _cooldown.start(msg.get(COOLDOWN_KEY, 0.0).to_float());
    _home = e->global_position();
    e->show_telegraph(false);
}

void DroneHover::physics_update(double delta) {
    Enemy* e = enemy();
    const DroneData* d = drone_data();
    if (e == nullptr || d == nullptr) return;
    _cooldown.advance(delta);
    if (!e->can_see_player()) {
        hover_toward(_home, delta);
        return;
    }
    const Vector2 player = e->get_player()->global_position();
    // A drone at x 100 with the player at x 160 gets side -1 and stays on the left: with a
    // hover_offset.x of 40 its post lies at x 120.
    const float side = e->global_position().x < player.x ? -1.0f : 1.0f;
    hover_toward(player + Vector2(std::abs(d->hover_offset.x) * side, d->hover_offset.y), delta);
    e->face_player();
    if (_cooldown.running() || e->get_player() == nullptr) return;
    if ((player - e->global_position()).length() <= static_cast<float>(d->attack_range)) {
        machine()->transition_to(LOCK);
    }
}

}  // namespace tarvik
