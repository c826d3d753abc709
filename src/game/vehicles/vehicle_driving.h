// VehicleDriving: the tank under its driver's input: leave, drive, jump or drop through, aim
// the cannon and fire both weapons.
#pragma once

#include "game/vehicles/vehicle_state.h"

namespace tarvik {

class VehicleDriving : public VehicleState {
    TARVIK_CLASS(VehicleDriving, VehicleState)

public:
    VehicleDriving() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    static void _animate(MiniTank& t);
};

}  // namespace tarvik
