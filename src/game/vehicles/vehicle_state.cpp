#include "game/vehicles/vehicle_state.h"

#include "game/vehicles/mini_tank.h"

namespace tarvik {

MiniTank* VehicleState::tank() const {
    return dynamic_cast<MiniTank*>(actor());
}

}  // namespace tarvik
