// HelicopterFly: with a player in sight the helicopter flies passes over them, turning about a
// way beyond them; a player a short way ahead on its side of flight, once its cooldown is
// over, starts a bombing. Without anyone in sight it slows to a hover.
#pragma once

#include "game/core/ticks.h"
#include "game/enemies/helicopter_state.h"

namespace tarvik {

class HelicopterFly : public HelicopterState {
    TARVIK_CLASS(HelicopterFly, HelicopterState)

public:
    static constexpr double DEFAULT_COOLDOWN = 0.5;
    /// px: this close to the turning point the helicopter turns about.
    static constexpr double TURN_DISTANCE = 8.0;

    HelicopterFly() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    Countdown _cooldown;
};

}  // namespace tarvik
