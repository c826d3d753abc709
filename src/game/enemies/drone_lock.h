// DroneLock: the drone's warning: it brakes, rises slowly and shivers under its sign for the
// telegraph time, then dives, or goes back to hovering with a cooldown when nobody is left.
#pragma once

#include "game/core/ticks.h"
#include "game/enemies/drone_state.h"

namespace tarvik {

class DroneLock : public DroneState {
    TARVIK_CLASS(DroneLock, DroneState)

public:
    /// Shivers per second: the side changes every 1/40 s.
    static constexpr double SHIVER_RATE = 40.0;

    DroneLock() = default;
    static void bind(ClassBuilder<DroneLock>& b);

    double rise_speed = 18.0;  ///< px/s

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    Countdown _time_left;
};

}  // namespace tarvik
