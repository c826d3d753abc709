/*
 * Raises the barrel during the warning, then fires a burst with recoil and screen shake. One
 * countdown times the telegraph first and the gaps between shells afterwards. The firing solution
 * is worked out on entry to aim the swing and again for every shell, so the burst follows a moving
 * player. The state ends in Advance when the shells are spent or no solution exists.
 */
#include "game/enemies/tank_aim.h"

#include <algorithm>

#include "engine/core/math.h"
#include "game/enemies/enemy.h"
#include "game/enemies/tank_data.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void TankAim::enter(const Dictionary& /*msg*/) {
    Enemy* e = enemy();
    if (e == nullptr || !e->data) return;
    e->face_player();
    _time_left.start(e->data->telegraph_time);
    _shells_left = std::max(e->data->burst_count, 1);
    _firing = false;
    // A zero vector means there is no solution; the barrel then swings to its rest elevation.
    const Vector2 solution = firing_solution();
    const TankData* d = tank_data();
    _target_elevation = solution.length_squared() > 0.0f ? elevation_of(solution)
                        : d != nullptr                   ? d->rest_elevation_degrees
                                                         : 0.0;
    e->show_telegraph(true);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("tank_aim");
}

void TankAim::exit() {
    if (Enemy* e = enemy()) e->show_telegraph(false);
}

// The cooldown travels in the message because Advance starts its own timer on entry. Callers have
// already checked the enemy and its record.
void TankAim::_back_to_advance() const {
    Enemy* e = enemy();
    Dictionary msg;
    msg.set(COOLDOWN_KEY, e->data->attack_cooldown);
    machine()->transition_to(ADVANCE, msg);
}

void TankAim::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr || !e->data) return;
    e->apply_gravity(delta);
    _move_horizontally(
        math::move_toward(e->velocity().x, 0.0f, static_cast<float>(RECOIL_BRAKE * delta)));
    // The rate covers SWING_DEGREES in one telegraph time, so a longer warning swings more slowly.
    // MIN_SWING_TIME keeps a zero or tiny telegraph time out of the divisor.
    const double swing = SWING_DEGREES / std::max(e->data->telegraph_time, MIN_SWING_TIME) * delta;
    set_elevation(math::move_toward(static_cast<float>(elevation()),
                                    static_cast<float>(_target_elevation),
                                    static_cast<float>(swing)));
    _time_left.advance(delta);
    if (_time_left.running()) return;
    if (!_firing) {
        _firing = true;
        e->show_telegraph(false);
    }
    const Vector2 direction = firing_solution();
    // Losing the solution in mid-burst drops the remaining shells too.
    if (direction.length_squared() == 0.0f) {
        _back_to_advance();
        return;
    }
    set_elevation(elevation_of(direction));
    // A refused shot (the gun cooling down) still recoils, shakes and counts.
    e->shoot(direction);
    // Recoil replaces the horizontal speed, pushing against the facing; the move at the top of
    // later steps brakes it off.
    e->set_velocity(
        {-static_cast<float>(e->facing) *
             static_cast<float>(tank_data() != nullptr ? tank_data()->recoil_speed : 0.0),
         e->velocity().y});
    if (Events* events = Services::of(this).events()) {
        events->screen_shake.emit(SHOT_SHAKE, SHOT_SHAKE_TIME);
    }
    // A burst of 3 leaves 2, then 1, each followed by the interval; at 0 the tank goes back to
    // Advance.
    if (--_shells_left > 0) {
        _time_left.start(e->data->burst_interval);
    } else {
        _back_to_advance();
    }
}

}  // namespace tarvik
