// TankAim: the tank stops, swings its barrel to a firing solution under its warning sign, then
// fires its salvo of shells onto the player, each with a fresh spread, recoiling backward and
// shaking the screen at every shot, and goes back to advancing with its cooldown.
#pragma once

#include "game/core/ticks.h"
#include "game/enemies/tank_state.h"

namespace tarvik {

class TankAim : public TankState {
    TARVIK_CLASS(TankAim, TankState)

public:
    static constexpr double RECOIL_BRAKE = 120.0;  ///< px/s²
    /// A full swing of the barrel fits in the warning: 90 degrees over the telegraph time.
    static constexpr double SWING_DEGREES = 90.0;
    static constexpr double MIN_SWING_TIME = 0.1;
    static constexpr float SHOT_SHAKE = 1.5f;
    static constexpr float SHOT_SHAKE_TIME = 0.12f;

    TankAim() = default;

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

    int shells_left() const { return _shells_left; }
    bool firing() const { return _firing; }
    double target_elevation() const { return _target_elevation; }

private:
    void _back_to_advance() const;

    Countdown _time_left;
    double _target_elevation = 0.0;
    int _shells_left = 0;
    bool _firing = false;
};

}  // namespace tarvik
