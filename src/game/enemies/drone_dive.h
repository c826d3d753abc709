// DroneDive: the drone dives at the player's aim point, turning toward it at a limited rate
// and speeding up to its run speed, and detonates on reaching them, on touching anything, or
// when the dive lasts too long.
#pragma once

#include "engine/core/math_types.h"
#include "game/core/ticks.h"
#include "game/enemies/drone_state.h"

namespace tarvik {

class DroneDive : public DroneState {
    TARVIK_CLASS(DroneDive, DroneState)

public:
    /// px/s: a dive from rest leaves at least this fast.
    static constexpr float MIN_START_SPEED = 40.0f;
    /// radians of tilt per unit of the heading's x, and the most.
    static constexpr float TILT = 0.6f;

    DroneDive() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

    Vector2 heading() const { return _heading; }

private:
    Countdown _time_left;
    Vector2 _heading{0.0f, 1.0f};
};

}  // namespace tarvik
