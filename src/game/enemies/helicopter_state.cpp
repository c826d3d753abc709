/*
 * Turns a wanted horizontal speed into one full step of helicopter motion: speed, height, facing,
 * tilt, slide and rotor. The states choose the side and speed and call fly() once per step; it
 * moves the body itself, so a second call would move it twice.
 */
#include "game/enemies/helicopter_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/object/cached_cast.h"
#include "engine/render/transformable.h"
#include "game/enemies/enemy.h"
#include "game/enemies/helicopter_data.h"

namespace tarvik {

HelicopterData* HelicopterState::heli_data() const {
    Enemy* e = enemy();
    return e != nullptr ? cached_cast<HelicopterData>(e->data.get()) : nullptr;
}

int HelicopterState::_side_of(const Dictionary& msg, int fallback) {
    if (!msg.has(SIDE_KEY)) return fallback;
    // Any number becomes -1 or 1, with 0 counting as 1, so a speed multiplied by the side never
    // drops to zero because of it.
    return msg.get(SIDE_KEY).to_int() < 0 ? -1 : 1;
}

double HelicopterState::pass_target_x(int side) const {
    Enemy* e = enemy();
    const HelicopterData* d = heli_data();
    if (e == nullptr) return 0.0;
    const Transformable* player = e->get_player();
    if (player == nullptr || d == nullptr) return e->global_position().x;
    return player->global_position().x + side * d->pass_distance;
}

void HelicopterState::fly(double target_vx, double delta) {
    Enemy* e = enemy();
    const HelicopterData* d = heli_data();
    if (e == nullptr || d == nullptr) return;
    _clock += delta;
    Vector2 v = e->velocity();
    // At 120 px/s² a step of 1/60 s changes the speed by at most 2 px/s.
    v.x = math::move_toward(v.x, static_cast<float>(target_vx),
                            static_cast<float>(d->acceleration * delta));
    const double wanted_y =
        e->spawn_position.y + std::sin(_clock * d->bob_speed) * d->bob_amplitude;
    // y grows downward: 5 px below the wanted height gives -20 px/s, a climb that eases off as the
    // gap closes.
    v.y = static_cast<float>(wanted_y - e->global_position().y) * HEIGHT_PULL;
    e->set_velocity(v);
    if (std::abs(v.x) > TURN_SPEED) e->set_facing(v.x > 0.0f ? 1 : -1);
    if (e->visual != nullptr) {
        // At 0.12 degrees per px/s the cap of 15 is reached at 125 px/s.
        const double tilt = std::min(std::abs(v.x) * d->tilt_per_speed, MAX_TILT_DEGREES);
        e->visual->set_rotation(math::deg_to_rad(static_cast<float>(tilt)) *
                                static_cast<float>(e->facing));
    }
    e->move_and_slide();
    if (Transformable* rotor = _rotor.get(*e, ROTOR_PATH)) {
        // Stays between 0.2 and 1, so the rotor never flattens to nothing or flips over.
        const auto squeeze =
            static_cast<float>(std::abs(std::sin(_clock * ROTOR_RATE)) * 0.8 + 0.2);
        rotor->set_scale({squeeze, rotor->scale().y});
    }
}

}  // namespace tarvik
