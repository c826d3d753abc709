/*
 * Turns a state's actor into the MiniTank that states must null-check.
 */
#include "game/vehicles/vehicle_state.h"

#include "engine/object/cached_cast.h"
#include "game/vehicles/mini_tank.h"

namespace tarvik {

MiniTank* VehicleState::tank() const {
    return cached_cast<MiniTank>(actor());
}

}  // namespace tarvik
