// SniperAim: the laser follows the player for laser_track_time, then the line locks and blinks
// under the warning sign for the telegraph time, one shot goes along the locked line, and after
// the cooldown the laser tracks again or the rifle is lowered.
#pragma once

#include "engine/core/math_types.h"
#include "game/core/ticks.h"
#include "game/enemies/sniper_state.h"

namespace tarvik {

class SniperAim : public SniperState {
    TARVIK_CLASS(SniperAim, SniperState)

public:
    enum class Phase { TRACK, LOCK, COOLDOWN };

    /// s: the locked line changes colour this often.
    static constexpr double LOCK_BLINK_INTERVAL = 0.05;

    SniperAim() = default;

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

    Phase phase() const { return _phase; }
    Vector2 locked_direction() const { return _locked; }

private:
    void _track();
    void _lock();
    void _fire();

    Phase _phase = Phase::TRACK;
    Countdown _timer;
    Vector2 _locked{1.0f, 0.0f};
};

}  // namespace tarvik
