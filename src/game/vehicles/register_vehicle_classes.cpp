/*
 * Registers the vehicle data, the tank, its states, its shell and its spawn with ClassDB, all as
 * game classes, in a single function that has to be called before anything looks these classes up
 * there; a further vehicle class needs a line of its own in it.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/data/vehicle_data.h"
#include "game/vehicles/mini_tank.h"
#include "game/vehicles/tank_shell.h"
#include "game/vehicles/vehicle_destroyed.h"
#include "game/vehicles/vehicle_driving.h"
#include "game/vehicles/vehicle_empty.h"
#include "game/vehicles/vehicle_spawn.h"
#include "game/vehicles/vehicle_state.h"

namespace tarvik {

void register_vehicle_classes() {
    ClassDB::register_class<VehicleData>(ClassKind::GAME);
    ClassDB::register_class<MiniTank>(ClassKind::GAME);
    ClassDB::register_class<VehicleState>(ClassKind::GAME);
    ClassDB::register_class<VehicleEmpty>(ClassKind::GAME);
    ClassDB::register_class<VehicleDriving>(ClassKind::GAME);
    ClassDB::register_class<VehicleDestroyed>(ClassKind::GAME);
    ClassDB::register_class<TankShell>(ClassKind::GAME);
    ClassDB::register_class<VehicleSpawn>(ClassKind::GAME);
}

}  // namespace tarvik
