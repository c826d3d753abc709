// VehicleDestroyed: the wreck. It throws any driver out, sounds the alarm, rolls to a stop
// while blinking faster as the blast nears, then explodes and frees the tank.
#pragma once

#include "game/core/ticks.h"
#include "game/vehicles/vehicle_state.h"

namespace tarvik {

class VehicleDestroyed : public VehicleState {
    TARVIK_CLASS(VehicleDestroyed, VehicleState)

public:
    /// The blink interval shrinks with the time left down to this share of its setting.
    static constexpr double MIN_BLINK_SHARE = 0.35;
    /// Delays below this are taken as this, so the blink share never divides by zero.
    static constexpr double MIN_EXPLODE_DELAY = 0.01;

    VehicleDestroyed() = default;
    static void bind(ClassBuilder<VehicleDestroyed>& b);

    /// s between two blinks at the start of the countdown.
    double blink_interval = 0.08;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

    double countdown() const { return _countdown.seconds_left(); }
    bool has_exploded() const { return _exploded; }
    /// The blink interval with `countdown` seconds left.
    double blink_interval_at(double countdown) const;

private:
    void _blink();
    void _explode(MiniTank& t);

    Countdown _countdown;
    bool _exploded = false;
};

}  // namespace tarvik
