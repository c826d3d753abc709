/*
 * Registers the tank record's tuning fields as properties under their own names, so each name in
 * bind has to stay matched to its member.
 */
#include "game/enemies/tank_data.h"

namespace tarvik {

TankData::TankData() = default;
TankData::~TankData() = default;

void TankData::bind(ClassBuilder<TankData>& b) {
    b.property("preferred_distance", &TankData::preferred_distance)
        .property("high_arc", &TankData::high_arc)
        .property("recoil_speed", &TankData::recoil_speed)
        .property("rest_elevation_degrees", &TankData::rest_elevation_degrees)
        .property("aim_jitter", &TankData::aim_jitter);
}

}  // namespace tarvik
