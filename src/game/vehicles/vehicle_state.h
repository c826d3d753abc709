// VehicleState: one state of the mini tank's machine; its actor is the tank. The tank steps
// the machine itself, inside its own fixed step.
#pragma once

#include "game/core/state.h"
#include "game/core/state_machine.h"  // State::machine() needs the full type
#include "game/vehicles/vehicles_fwd.h"

namespace tarvik {

class VehicleState : public State {
    TARVIK_CLASS(VehicleState, State)

public:
    VehicleState() = default;

    /// The state's actor as a tank; null before the machine's start-up or under another actor.
    MiniTank* tank() const;
};

}  // namespace tarvik
