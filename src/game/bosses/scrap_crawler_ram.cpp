/*
 * Drives the boss's own position along the floor: out to `distance` left of home, a crash, then
 * back home. The telegraph marks the stretch and smokes the motor, _on_act sets the outward leg,
 * and _act_tick moves one step per call until it returns true at home. _going_out picks the goal
 * and speed of the current leg.
 */
#include "game/bosses/scrap_crawler_ram.h"

#include <algorithm>
#include <cmath>

#include "game/bosses/machine_boss.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void ScrapCrawlerRam::bind(ClassBuilder<ScrapCrawlerRam>& b) {
    b.property("distance", &ScrapCrawlerRam::distance)
        .property("charge_speed", &ScrapCrawlerRam::charge_speed)
        .property("back_speed", &ScrapCrawlerRam::back_speed)
        .property("front_offset", &ScrapCrawlerRam::front_offset);
}

void ScrapCrawlerRam::_on_telegraph(double duration) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    const double front = owner->home_position.x + front_offset;
    const double charge = charge_speed > 0.0 ? distance / charge_speed : 0.0;
    // With home at x 400 the front stands at 328 and will reach 158, so the marker's middle is 243
    // and its width 170. It stays for the telegraph plus about 0.61 s of charge.
    owner->show_marker(
        {static_cast<float>(front - distance / 2.0), static_cast<float>(owner->ground_y)},
        duration + charge, distance);
    owner->shake_visual(duration);
    owner->play_sfx("boss_engine_rev");
}

void ScrapCrawlerRam::_telegraph_tick(double /*delta*/) {
    MachineBoss* owner = boss();
    // Smokes only in the first 0.02 s of each 0.2 s, which at 60 steps a second means one or two
    // puffs.
    if (owner == nullptr || std::fmod(stage_time, 0.2) >= 0.02) return;
    owner->smoke(owner->global_position() + MOTOR_OFFSET, MOTOR_PUFF_RADIUS);
}

void ScrapCrawlerRam::_on_act() {
    _going_out = true;
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    if (Events* events = Services::of(owner).events(); events && charge_speed > 0.0) {
        events->screen_shake.emit(2.5f, static_cast<float>(distance / charge_speed));
    }
    owner->play_sfx("boss_ram");
}

bool ScrapCrawlerRam::_act_tick(double delta) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return true;
    const double goal = _going_out ? owner->home_position.x - distance : owner->home_position.x;
    const double speed = _going_out ? charge_speed : back_speed;
    // A speed of no size would never arrive: it ends the leg at once.
    const double reach = speed > 0.0 ? speed * delta : std::abs(goal - owner->position().x);
    Vector2 at = owner->position();
    at.x = static_cast<float>(at.x + std::clamp(goal - at.x, -reach, reach));
    owner->set_position(at);
    // The float x may miss the double goal by a rounding error, hence the tolerance; the snap
    // below drops the rest.
    if (std::abs(at.x - goal) > 1e-3) return false;
    at.x = static_cast<float>(goal);
    owner->set_position(at);
    if (!_going_out) return true;
    _going_out = false;
    if (Events* events = Services::of(owner).events()) events->screen_shake.emit(3.0f, 0.25f);
    owner->blast(owner->global_position() + Vector2(static_cast<float>(front_offset), -16.0f),
                 CRASH_RADIUS, false);
    // The far end only flips the leg: the roll back begins on the next step.
    return false;
}

}  // namespace tarvik
