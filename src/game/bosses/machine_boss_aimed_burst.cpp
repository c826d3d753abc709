/*
 * Aims a line at the target, freezes its direction for the last moments and fires a row of shots
 * along it, repeating this for the number of bursts the phase gives. The first aim runs during the
 * telegraph; later ones run inside the act stage, where _act_tick switches between aiming and
 * shooting through _aiming. Both go through _start_aim and _update_aim, so they track and lock
 * alike. The direction left by the aim is the one every shot of the burst takes.
 */
#include "game/bosses/machine_boss_aimed_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/render/line.h"
#include "engine/resource/scene_asset.h"
#include "game/bosses/machine_boss.h"
#include "game/bosses/machine_boss_values.h"
#include "game/data/weapon_data.h"

namespace tarvik {

void MachineBossAimedBurst::bind(ClassBuilder<MachineBossAimedBurst>& b) {
    b.property("weapon", &MachineBossAimedBurst::weapon, PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("aim_line", &MachineBossAimedBurst::aim_line)
        .property("bursts_per_phase", &MachineBossAimedBurst::_bursts_value,
                  &MachineBossAimedBurst::_set_bursts_value)
        .property("shots_per_burst", &MachineBossAimedBurst::shots_per_burst)
        .property("shot_interval", &MachineBossAimedBurst::shot_interval)
        .property("lock_time", &MachineBossAimedBurst::lock_time)
        .property("re_aim_time", &MachineBossAimedBurst::re_aim_time)
        .property("tracking_color", &MachineBossAimedBurst::tracking_color)
        .property("locked_color", &MachineBossAimedBurst::locked_color)
        .property("line_length", &MachineBossAimedBurst::line_length);
}

Variant MachineBossAimedBurst::_bursts_value() const {
    return MachineBossValues::variant_of(bursts_per_phase);
}

void MachineBossAimedBurst::_set_bursts_value(const Variant& value) {
    bursts_per_phase = MachineBossValues::ints_of(value);
}

bool MachineBossAimedBurst::is_locked() const {
    // The tolerance is turned from ticks into seconds, so a rounding remainder cannot put off the
    // lock by a step. lock_time is not divided by the speed factor: a re-aim of 0.6 s at factor
    // 1.35 lasts about 0.44 s, of which only about 0.14 s still track. An aim no longer than
    // lock_time is locked from its start.
    return _aiming && _aim_left.seconds_left() <= lock_time + TICK_TOLERANCE / TICKS_PER_SECOND;
}

Vector2 MachineBossAimedBurst::_aim_point() const {
    MachineBoss* owner = boss();
    if (owner == nullptr) return {};
    return owner->target_position() + Vector2(0.0f, -AIM_HEIGHT);
}

void MachineBossAimedBurst::_show_line(bool value) const {
    if (Line* line = _line.get()) line->set_visible(value);
}

void MachineBossAimedBurst::_on_telegraph(double duration) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    _line = aim_line.empty() ? nullptr : owner->get_node_as<Line>(aim_line);
    if (Line* line = _line.get()) {
        // Its points are world positions: the line must not move with the boss.
        line->set_top_level(true);
        line->set_position({0.0f, 0.0f});
    }
    // The phase is read once here, so a phase change during the attack does not alter its number
    // of bursts.
    _bursts_left = std::max(MachineBossValues::for_phase(bursts_per_phase, owner->phase, 1), 0);
    _start_aim(duration);
}

void MachineBossAimedBurst::_start_aim(double duration) {
    _aiming = true;
    _aim_left.start(duration);
    const Vector2 to_target = _aim_point() - _origin();
    // Every aim starts pointing straight at the target; the lag applies only from then on. If both
    // points coincide, the previous direction stays.
    if (to_target.length_squared() > 0.0f) _direction = to_target.normalized();
    _show_line(true);
    if (const MachineBoss* owner = boss()) owner->play_sfx("boss_lock_on");
    // A step of zero length gives the line its points and colour at once without using up aim
    // time.
    _update_aim(0.0);
}

void MachineBossAimedBurst::_update_aim(double delta) {
    // The time moves on before the lock is tested, so the step that reaches lock_time no longer
    // turns the line.
    if (_aim_left.running()) _aim_left.advance(delta);
    if (!is_locked()) {
        const Vector2 wanted = (_aim_point() - _origin()).normalized();
        if (wanted.length_squared() > 0.0f) {
            // The cross and dot products give the signed angle of the shorter way round. With a
            // delta of 1/60 the share is 1/6: 30 degrees off turns by 5, then the remaining 25 by
            // about 4.2. The cap at 1 keeps a long step from turning past the target.
            const float angle = std::atan2(_direction.x * wanted.y - _direction.y * wanted.x,
                                           _direction.x * wanted.x + _direction.y * wanted.y);
            const auto share = static_cast<float>(std::min(TRACK_RATE * delta, 1.0));
            _direction = _direction.rotated(angle * share).normalized();
        }
    }
    Line* line = _line.get();
    if (line == nullptr) return;
    // The origin is read anew even while locked, so the line still moves with the muzzle and only
    // its angle is frozen.
    const Vector2 from = _origin();
    line->points = {from, from + _direction * static_cast<float>(line_length)};
    if (!is_locked()) {
        line->color = tracking_color;
    } else {
        // Blinks in tenths of a second: at stage_time 0.53 the remainder is 0.03 and the line is
        // white, at 0.57 it is 0.07 and the locked colour shows.
        const bool white = std::fmod(stage_time, 0.1) < 0.05;
        line->color = white ? Color(1.0f, 1.0f, 1.0f, 0.9f) : locked_color;
    }
}

void MachineBossAimedBurst::_telegraph_tick(double delta) {
    _update_aim(delta);
}

void MachineBossAimedBurst::_on_act() {
    _shots_left = shots_per_burst;
    // A stopped timer counts as done, so the first shot leaves on the first act step instead of
    // one interval later.
    _shot_timer.stop();
    _aiming = false;
    _show_line(false);
}

bool MachineBossAimedBurst::_act_tick(double delta) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return true;
    if (_aiming) {
        _update_aim(delta);
        if (!_aim_left.running()) {
            _aiming = false;
            _shots_left = shots_per_burst;
            _shot_timer.stop();
            _show_line(false);
        }
        // An aiming step never fires; after a re-aim the first shot comes on the following step.
        return false;
    }
    if (!_timer_done(_shot_timer, delta)) return false;
    if (_shots_left > 0) {
        owner->fire(weapon.get(), _origin(), _direction);
        --_shots_left;
        // Started after the last shot too, so a full interval passes before the burst is counted
        // as finished.
        _shot_timer.start(shot_interval);
        return false;
    }
    // Counted after the shots: a count of 3 gives the telegraphed burst and two re-aimed ones.
    --_bursts_left;
    if (_bursts_left <= 0) return true;
    _start_aim(re_aim_time / owner->speed_factor());
    return false;
}

void MachineBossAimedBurst::_on_end() {
    _aiming = false;
    // Needed when death cuts an aim short, since _on_act then never gets to hide the line.
    _show_line(false);
}

}  // namespace tarvik
