/*
 * Flies back and forth over the player until the cooldown is over and the player lies close ahead,
 * then passes its side to the Telegraph state.
 */
#include "game/enemies/helicopter_fly.h"

#include <cmath>

#include "engine/render/transformable.h"
#include "game/enemies/enemy.h"
#include "game/enemies/helicopter_data.h"

namespace tarvik {

void HelicopterFly::enter(const Dictionary& msg) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _cooldown.start(msg.get(COOLDOWN_KEY, DEFAULT_COOLDOWN).to_float());
    const Transformable* player = e->get_player();
    // Without a side in the message it starts toward the player, or to the right when there is
    // none.
    const int toward =
        player == nullptr || player->global_position().x >= e->global_position().x ? 1 : -1;
    _side = _side_of(msg, toward);
    e->show_telegraph(false);
}

void HelicopterFly::physics_update(double delta) {
    Enemy* e = enemy();
    const HelicopterData* d = heli_data();
    if (e == nullptr || d == nullptr) return;
    _cooldown.advance(delta);
    // The cooldown has already advanced, so it also runs out while hovering.
    if (!e->can_see_player()) {
        fly(0.0, delta);
        return;
    }
    const double dx = pass_target_x(_side) - e->global_position().x;
    // With the player at 500 and pass_distance 110, side 1 aims for 610 and turns at 603. Having
    // overshot to 650 it turns as well, since the target then lies behind.
    if (std::abs(dx) < TURN_DISTANCE || (dx > 0.0 ? 1 : -1) != _side) _side = -_side;
    fly(_side * d->move_speed, delta);
    const Transformable* player = e->get_player();
    if (_cooldown.running() || player == nullptr) return;
    const double ahead = player->global_position().x - e->global_position().x;
    if (ahead == 0.0 || (ahead > 0.0 ? 1 : -1) != _side || std::abs(ahead) > d->drop_window) {
        return;
    }
    Dictionary msg;
    msg.set(SIDE_KEY, static_cast<int64_t>(_side));
    machine()->transition_to(TELEGRAPH, msg);
}

}  // namespace tarvik
