/*
 * Registers the turret's sweep, rest and aiming values as properties under their own names; the
 * turret states read these members directly, with angles in degrees and speeds in degrees per
 * second.
 */
#include "game/enemies/turret_data.h"

namespace tarvik {

TurretData::TurretData() = default;
TurretData::~TurretData() = default;

void TurretData::bind(ClassBuilder<TurretData>& b) {
    b.property("sweep_from_degrees", &TurretData::sweep_from_degrees)
        .property("sweep_to_degrees", &TurretData::sweep_to_degrees)
        .property("sweep_speed_degrees", &TurretData::sweep_speed_degrees)
        .property("rest_degrees", &TurretData::rest_degrees)
        .property("alternate_sweep", &TurretData::alternate_sweep)
        .property("aim_speed_degrees", &TurretData::aim_speed_degrees);
}

}  // namespace tarvik
