// VehicleEmpty: the tank without a driver. It settles under gravity and friction and lets a
// qualifying player board.
#pragma once

#include "game/vehicles/vehicle_state.h"

namespace tarvik {

class VehicleEmpty : public VehicleState {
    TARVIK_CLASS(VehicleEmpty, VehicleState)

public:
    VehicleEmpty() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
