/*
 * Drops shells from above onto marked points between the left edge of the arena and the boss.
 * _on_telegraph() chooses the points, the first at the player and the others at random with a
 * minimum gap, and shows their markers; _act_tick() then drops one shell per interval in that
 * order. The points stay as chosen, so the markers remain true while the player moves. _targets
 * may hold fewer points than the phase asks for, and the later steps go by its size.
 */
#include "game/bosses/machine_boss_sky_drop.h"

#include <algorithm>
#include <cmath>

#include "engine/resource/scene_asset.h"
#include "game/bosses/machine_boss.h"
#include "game/bosses/machine_boss_values.h"
#include "game/data/weapon_data.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void MachineBossSkyDrop::bind(ClassBuilder<MachineBossSkyDrop>& b) {
    b.property("weapon", &MachineBossSkyDrop::weapon, PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("count_per_phase", &MachineBossSkyDrop::_count_value,
                  &MachineBossSkyDrop::_set_count_value)
        .property("fall_time", &MachineBossSkyDrop::fall_time)
        .property("drop_interval", &MachineBossSkyDrop::drop_interval)
        .property("marker_width", &MachineBossSkyDrop::marker_width)
        .property("boss_clearance", &MachineBossSkyDrop::boss_clearance)
        .property("min_gap", &MachineBossSkyDrop::min_gap)
        .property("drop_height", &MachineBossSkyDrop::drop_height);
}

Variant MachineBossSkyDrop::_count_value() const {
    return MachineBossValues::variant_of(count_per_phase);
}

void MachineBossSkyDrop::_set_count_value(const Variant& value) {
    count_per_phase = MachineBossValues::ints_of(value);
}

void MachineBossSkyDrop::_on_telegraph(double duration) {
    _targets.clear();
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    // Negative counts are raised to 0 before the cast, as they would wrap to a huge size_t.
    const size_t n = static_cast<size_t>(
        std::max(MachineBossValues::for_phase(count_per_phase, owner->phase, 4), 0));
    const double lo = owner->arena_left() + EDGE_MARGIN;
    // A boss near the left edge leaves a strip of one point.
    const double hi = std::max(owner->global_position().x - boss_clearance, lo);
    const auto floor_y = static_cast<float>(owner->ground_y);
    // The player's point goes in first, so the random ones keep their distance from it too. It is
    // clamped to the strip, so a player beyond it gets the nearest end.
    if (n > 0) {
        _targets.emplace_back(
            static_cast<float>(std::clamp<double>(owner->target_position().x, lo, hi)), floor_y);
    }
    // Points too close to an earlier one are thrown away and drawn again. MAX_DRAWS bounds the
    // loop, since a narrow strip may have no room left: in a strip of one point, with a positive
    // min_gap, only the first target remains.
    for (int draw = 0; draw < MAX_DRAWS && _targets.size() < n; ++draw) {
        const float x = owner->rng.randf_range(static_cast<float>(lo), static_cast<float>(hi));
        const bool clear = std::all_of(_targets.begin(), _targets.end(),
                                       [&](Vector2 t) { return std::abs(x - t.x) >= min_gap; });
        if (clear) _targets.emplace_back(x, floor_y);
    }
    for (size_t i = 0; i < _targets.size(); ++i) {
        // Shells fall in list order, so marker i stays drop_interval * i longer than the first,
        // until about its own impact.
        owner->show_marker(_targets[i],
                           duration + fall_time + drop_interval * static_cast<double>(i),
                           marker_width);
    }
    owner->shake_visual(duration);
    if (Events* events = Services::of(owner).events()) {
        events->screen_shake.emit(1.5f, static_cast<float>(duration));
    }
    owner->play_sfx("boss_roar");
}

void MachineBossSkyDrop::_on_act() {
    // Back to the first target, with no wait left over from an earlier run.
    _index = 0;
    _timer.stop();
}

bool MachineBossSkyDrop::_act_tick(double delta) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return true;
    if (!_timer_done(_timer, delta)) return false;
    // Reached only once the timer is done, so the attack lasts one drop_interval beyond the last
    // release.
    if (_index >= _targets.size()) return true;
    const Vector2 target = _targets[_index];
    // The start has the same x as the target and lies drop_height above it, as y points down.
    owner->lob(weapon.get(), target - Vector2(0.0f, static_cast<float>(drop_height)), target,
               fall_time);
    ++_index;
    _timer.start(drop_interval);
    return false;
}

}  // namespace tarvik
