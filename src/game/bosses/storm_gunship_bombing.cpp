/*
 * Flies the gunship from right to left across the arena and drops bombs by distance flown, not by
 * time. The telegraph fixes both ends of the run and moves the gunship toward the first; the act
 * flies to the second and compares its position with the place of the last drop. Both stages move
 * through _move_x_toward, which leaves the height alone.
 */
#include "game/bosses/storm_gunship_bombing.h"

#include "engine/core/math.h"
#include "game/bosses/machine_boss.h"
#include "game/data/weapon_data.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

StormGunshipBombing::StormGunshipBombing() = default;
StormGunshipBombing::~StormGunshipBombing() = default;

void StormGunshipBombing::bind(ClassBuilder<StormGunshipBombing>& b) {
    b.property("weapon", &StormGunshipBombing::weapon, PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("fly_speed", &StormGunshipBombing::fly_speed)
        .property("position_speed", &StormGunshipBombing::position_speed)
        .property("bomb_spacing", &StormGunshipBombing::bomb_spacing)
        .property("fall_time", &StormGunshipBombing::fall_time)
        .property("marker_width", &StormGunshipBombing::marker_width);
}

void StormGunshipBombing::_on_telegraph(double duration) {
    MachineBoss* gunship = boss();
    if (gunship == nullptr) return;
    // Read once per attack; the run keeps these ends even if the arena's edges change meanwhile.
    // An arena from 0 to 400 gives a run from 330 to 70.
    _start_x = gunship->arena_right() - RUN_EDGE;
    _end_x = gunship->arena_left() + RUN_EDGE;
    _warn_part(duration);
    gunship->play_sfx("boss_siren");
    if (Events* events = Services::of(this).events()) events->announce.emit(ANNOUNCE_KEY);
}

void StormGunshipBombing::_telegraph_tick(double delta) {
    // A gunship farther away than the telegraph allows starts the run from where it got to.
    _move_x_toward(_start_x, position_speed, delta);
}

void StormGunshipBombing::_on_act() {
    MachineBoss* gunship = boss();
    if (gunship == nullptr) return;
    // A spacing behind: the first bomb leaves on the first step of the run.
    _last_drop_x = gunship->global_position().x + bomb_spacing;
}

bool StormGunshipBombing::_act_tick(double delta) {
    MachineBoss* gunship = boss();
    if (gunship == nullptr) return true;
    _move_x_toward(_end_x, fly_speed, delta);
    const double x = gunship->global_position().x;
    // Measured after the move, with at most one bomb per step. The next gap counts from where this
    // bomb really left, so gaps are bomb_spacing or slightly more, never less.
    if (_last_drop_x - x >= bomb_spacing) {
        _last_drop_x = x;
        _drop_bomb();
    }
    // The goal gets the same cast to float that _move_x_toward applies; compared with the
    // unrounded double, the arrival might never test equal.
    return x == static_cast<float>(_end_x);
}

void StormGunshipBombing::_move_x_toward(double x, double speed, double delta) {
    MachineBoss* gunship = boss();
    if (gunship == nullptr) return;
    Vector2 at = gunship->global_position();
    at.x = math::move_toward(at.x, static_cast<float>(x), static_cast<float>(speed * delta));
    gunship->set_global_position(at);
}

void StormGunshipBombing::_drop_bomb() {
    MachineBoss* gunship = boss();
    const Vector2 origin = _origin();
    // The run goes left, so the lead is subtracted: 120 px/s times 0.75 s times 0.25 puts the spot
    // 22.5 px ahead of the origin.
    const Vector2 target{static_cast<float>(origin.x - fly_speed * fall_time * LEAD_SHARE),
                         static_cast<float>(gunship->ground_y)};
    // Marker and bomb get the same target and the same fall_time, so change them together or the
    // warning no longer matches the impact.
    gunship->show_marker(target, fall_time, marker_width);
    gunship->lob(weapon.get(), origin, target, fall_time);
}

}  // namespace tarvik
