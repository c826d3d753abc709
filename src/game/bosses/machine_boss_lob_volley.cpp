/*
 * Settles where the shells land during the telegraph and fires them one by one afterwards.
 * _on_telegraph() fills _targets and marks each point, _on_act() goes back to the first, and
 * _act_tick() lobs a shell per interval until it returns true. Since the points are stored,
 * neither a moving player nor a phase change alters a volley already announced.
 */
#include "game/bosses/machine_boss_lob_volley.h"

#include <algorithm>

#include "engine/resource/scene_asset.h"
#include "game/bosses/machine_boss.h"
#include "game/bosses/machine_boss_values.h"
#include "game/data/weapon_data.h"

namespace tarvik {

void MachineBossLobVolley::bind(ClassBuilder<MachineBossLobVolley>& b) {
    b.property("weapon", &MachineBossLobVolley::weapon, PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("shells_per_phase", &MachineBossLobVolley::_shells_value,
                  &MachineBossLobVolley::_set_shells_value)
        .property("spacing", &MachineBossLobVolley::spacing)
        .property("flight_time", &MachineBossLobVolley::flight_time)
        .property("shot_interval", &MachineBossLobVolley::shot_interval)
        .property("marker_width", &MachineBossLobVolley::marker_width);
}

Variant MachineBossLobVolley::_shells_value() const {
    return MachineBossValues::variant_of(shells_per_phase);
}

void MachineBossLobVolley::_set_shells_value(const Variant& value) {
    shells_per_phase = MachineBossValues::ints_of(value);
}

void MachineBossLobVolley::_on_telegraph(double duration) {
    _targets.clear();
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    // A negative count becomes 0, which leaves no targets and ends the attack without a shell.
    const int n = std::max(MachineBossValues::for_phase(shells_per_phase, owner->phase, 3), 0);
    const double centre = owner->target_position().x;
    const double lo = owner->arena_left() + EDGE_MARGIN;
    // In an arena narrower than both margins hi is raised to lo, because std::clamp needs lo <=
    // hi.
    const double hi = std::max(owner->arena_right() - EDGE_MARGIN, lo);
    for (int i = 0; i < n; ++i) {
        // Centres the row on the target: 3 shells at spacing 52 stand at -52, 0 and 52, 4 at -78,
        // -26, 26 and 78. Near an edge several may be clamped to the same point.
        const double x = centre + (i - (n - 1) / 2.0) * spacing;
        _targets.emplace_back(static_cast<float>(std::clamp(x, lo, hi)),
                              static_cast<float>(owner->ground_y));
    }
    for (size_t i = 0; i < _targets.size(); ++i) {
        // Each marker lasts until about its own shell's landing; by default the third stays 0.3 s
        // longer than the first.
        owner->show_marker(_targets[i],
                           duration + flight_time + shot_interval * static_cast<double>(i),
                           marker_width);
    }
    _warn_part(duration);
    owner->play_sfx("boss_mortar_load");
}

void MachineBossLobVolley::_on_act() {
    _index = 0;
    _timer.stop();
}

bool MachineBossLobVolley::_act_tick(double delta) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return true;
    if (!_timer_done(_timer, delta)) return false;
    // Checked after the timer, so one more shot_interval passes after the last shell before the
    // attack ends.
    if (_index >= _targets.size()) return true;
    owner->lob(weapon.get(), _origin(), _targets[_index], flight_time);
    ++_index;
    _timer.start(shot_interval);
    return false;
}

}  // namespace tarvik
