/*
 * Fires a fan of shots one at a time. _on_telegraph() only warns, _on_act() fixes the number of
 * shots, and _act_tick() fires one per interval, taking its angle from shot_direction(). That
 * number stays fixed for the whole salvo, so a phase change between shots does not shift the fan.
 */
#include "game/bosses/machine_boss_salvo.h"

#include <algorithm>
#include <numbers>

#include "engine/resource/scene_asset.h"
#include "game/bosses/machine_boss.h"
#include "game/bosses/machine_boss_values.h"
#include "game/data/weapon_data.h"

namespace tarvik {

void MachineBossSalvo::bind(ClassBuilder<MachineBossSalvo>& b) {
    b.property("weapon", &MachineBossSalvo::weapon, PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("count_per_phase", &MachineBossSalvo::_count_value,
                  &MachineBossSalvo::_set_count_value)
        .property("base_direction", &MachineBossSalvo::base_direction)
        .property("fan_degrees", &MachineBossSalvo::fan_degrees)
        .property("shot_interval", &MachineBossSalvo::shot_interval);
}

Variant MachineBossSalvo::_count_value() const {
    return MachineBossValues::variant_of(count_per_phase);
}

void MachineBossSalvo::_set_count_value(const Variant& value) {
    count_per_phase = MachineBossValues::ints_of(value);
}

Vector2 MachineBossSalvo::shot_direction(int index, int count) const {
    // A single shot takes the middle of the fan, which also avoids dividing by zero.
    const double k = count <= 1 ? 0.5 : static_cast<double>(index) / (count - 1);
    // For 5 shots across 50 degrees the turns are -25, -12.5, 0, 12.5 and 25. With a base pointing
    // left, the negative turns aim lower, so the lowest shot comes first.
    const double degrees = -fan_degrees / 2.0 + fan_degrees * k;
    // A positive angle turns clockwise on screen (y points down).
    const Vector2 base =
        base_direction.length_squared() > 0.0f ? base_direction.normalized() : Vector2(-1.0f, 0.0f);
    return base.rotated(static_cast<float>(degrees * std::numbers::pi / 180.0));
}

void MachineBossSalvo::_on_telegraph(double duration) {
    _warn_part(duration);
    if (const MachineBoss* owner = boss()) owner->play_sfx("boss_rockets_arm");
}

void MachineBossSalvo::_on_act() {
    const MachineBoss* owner = boss();
    // Counted now: a phase change during the telegraph already counts.
    _count =
        owner ? std::max(MachineBossValues::for_phase(count_per_phase, owner->phase, 3), 0) : 0;
    _index = 0;
    _timer.stop();
}

bool MachineBossSalvo::_act_tick(double delta) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return true;
    if (!_timer_done(_timer, delta)) return false;
    // The timer is asked first, so the attack ends one shot_interval after the last shot; a count
    // of 0 ends it without firing.
    if (_index >= _count) return true;
    // The origin is asked for again at each shot and not kept from the start of the salvo.
    owner->fire(weapon.get(), _origin(), shot_direction(_index, _count));
    ++_index;
    _timer.start(shot_interval);
    return false;
}

}  // namespace tarvik
