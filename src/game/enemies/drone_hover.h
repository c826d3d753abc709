// DroneHover: the drone floats home while it sees nobody; seeing a player it takes station
// diagonally above them on its own side, and once its cooldown is over and the player is
// within reach it locks on.
#pragma once

#include "engine/core/math_types.h"
#include "game/core/ticks.h"
#include "game/enemies/drone_state.h"

namespace tarvik {

class DroneHover : public DroneState {
    TARVIK_CLASS(DroneHover, DroneState)

public:
    DroneHover() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

    Vector2 home() const { return _home; }

private:
    Countdown _cooldown;
    Vector2 _home{0.0f, 0.0f};
};

}  // namespace tarvik
