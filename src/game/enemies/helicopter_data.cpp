/*
 * Binds the flight values that HelicopterData adds, each under its field's own name. Values such
 * as move_speed and burst_interval, which the helicopter states also read, are inherited from
 * EnemyData and so are not bound here.
 */
#include "game/enemies/helicopter_data.h"

namespace tarvik {

HelicopterData::HelicopterData() = default;
HelicopterData::~HelicopterData() = default;

void HelicopterData::bind(ClassBuilder<HelicopterData>& b) {
    b.property("acceleration", &HelicopterData::acceleration)
        .property("pass_distance", &HelicopterData::pass_distance)
        .property("drop_window", &HelicopterData::drop_window)
        .property("bombing_speed_factor", &HelicopterData::bombing_speed_factor)
        .property("bob_amplitude", &HelicopterData::bob_amplitude)
        .property("bob_speed", &HelicopterData::bob_speed)
        .property("tilt_per_speed", &HelicopterData::tilt_per_speed);
}

}  // namespace tarvik
