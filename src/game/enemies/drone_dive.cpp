/*
 * Steers the drone's dive from a unit heading kept apart from its velocity. Each step tests the
 * distance to the player, turns the heading by a limited angle, speeds up along it, moves, and
 * then tests for contact or the end of the countdown. If the player is gone, the last heading is
 * held.
 */
#include "game/enemies/drone_dive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/transformable.h"
#include "game/enemies/drone_data.h"
#include "game/enemies/enemy.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

void DroneDive::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    const DroneData* d = drone_data();
    if (e == nullptr) return;
    // With no player the dive goes 45 degrees downward, toward the facing.
    _heading = e->get_player() != nullptr
                   ? (e->player_target() - e->global_position()).normalized()
                   : Vector2(static_cast<float>(e->facing), 1.0f).normalized();
    // A drone exactly on its target has no direction to take, and a zero heading would give it no
    // velocity, so it dives straight down.
    if (_heading.length_squared() == 0.0f) _heading = {0.0f, 1.0f};
    // Hover speed carries over when it is higher: 25 px/s becomes 40, but 90 stays 90.
    e->set_velocity(_heading * std::max(e->velocity().length(), MIN_START_SPEED));
    _time_left.start(d != nullptr ? d->dive_max_time : 0.0);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("drone_dive");
}

void DroneDive::physics_update(double delta) {
    Enemy* e = enemy();
    const DroneData* d = drone_data();
    if (e == nullptr || d == nullptr) return;
    if (e->get_player() != nullptr) {
        const Vector2 to = e->player_target() - e->global_position();
        if (to.length() <= static_cast<float>(d->proximity_radius)) {
            detonate();
            return;
        }
        const float wanted = std::atan2(to.y, to.x);
        const float current = std::atan2(_heading.y, _heading.x);
        // Wraps the difference into half a turn either way, so the drone takes the shorter side:
        // from 3 to -3 radians is -6, which becomes about 0.28.
        float turn = std::remainder(wanted - current, math::TAU);
        // A negative rate read from a record would hand the clamp inverted bounds.
        const auto most = static_cast<float>(std::abs(d->dive_turn_rate) * delta);
        // At the default 1.6 rad/s, a step of 1/60 s turns at most about 0.027 radians, or 1.5
        // degrees.
        turn = std::clamp(turn, -most, most);
        _heading = _heading.rotated(turn);
    }
    // Builds on the speed left after the previous move; run_speed caps it, even when the dive
    // began faster.
    const float speed =
        std::min(e->velocity().length() + static_cast<float>(d->dive_acceleration * delta),
                 static_cast<float>(d->run_speed));
    e->set_velocity(_heading * speed);
    if (e->visual != nullptr) e->visual->set_rotation(std::clamp(_heading.x * TILT, -TILT, TILT));
    const bool touched = e->move_and_slide();
    _time_left.advance(delta);
    // Tested after the move, so contact made in this step detonates at once.
    if (touched || !_time_left.running()) detonate();
}

}  // namespace tarvik
