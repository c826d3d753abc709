/*
 * Slides the boss from an offset to its home position over a set time, then hands over to
 * start_fight(). enter() resets the clock and places the boss, and each physics step works out the
 * position afresh from the elapsed time and not from the last position, so rounding to whole
 * pixels does not add up.
 */
#include "game/bosses/machine_boss_intro_state.h"

#include <algorithm>
#include <cmath>

#include "game/bosses/machine_boss.h"
#include "game/core/ticks.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void MachineBossIntroState::bind(ClassBuilder<MachineBossIntroState>& b) {
    b.property("enter_offset", &MachineBossIntroState::enter_offset)
        .property("duration", &MachineBossIntroState::duration)
        .property("shake_px", &MachineBossIntroState::shake_px);
}

void MachineBossIntroState::enter(const Dictionary& /*msg*/) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    _elapsed = 0.0;
    // Placed before it is shown, so the boss does not appear at its old position first.
    owner->set_position(owner->home_position + enter_offset);
    owner->set_visible(true);
    if (Events* events = Services::of(owner).events()) {
        events->screen_shake.emit(static_cast<float>(shake_px), static_cast<float>(duration));
    }
    owner->play_sfx("boss_intro");
}

void MachineBossIntroState::physics_update(double delta) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    _elapsed += delta;
    double k = std::clamp(_elapsed / std::max(duration, 0.01), 0.0, 1.0);
    // Whole steps: a duration of n steps ends on the n-th, not one later by rounding.
    if (_elapsed * TICKS_PER_SECOND + TICK_TOLERANCE >= static_cast<double>(ticks_for(duration))) {
        k = 1.0;
    }
    // Cubic ease-out: at k = 0.5 it gives 0.875, so of the default 160 px only 20 are left at half
    // time.
    const double eased = 1.0 - std::pow(1.0 - k, 3.0);
    const Vector2 from = owner->home_position + enter_offset;
    const Vector2 at = from.lerp(owner->home_position, static_cast<float>(eased));
    owner->set_position({std::round(at.x), std::round(at.y)});
    if (k >= 1.0) owner->start_fight();
}

}  // namespace tarvik
