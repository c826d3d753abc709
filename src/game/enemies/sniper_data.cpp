/*
 * Registers the sniper record's fields under their names with the class builder. The defaults live
 * in the header, so a plain SniperData() also serves as the fallback for missing records.
 */
#include "game/enemies/sniper_data.h"

namespace tarvik {

SniperData::SniperData() = default;
SniperData::~SniperData() = default;

void SniperData::bind(ClassBuilder<SniperData>& b) {
    b.property("laser_track_time", &SniperData::laser_track_time)
        .property("laser_length", &SniperData::laser_length)
        .property("laser_color", &SniperData::laser_color)
        .property("laser_lock_color", &SniperData::laser_lock_color)
        .property("laser_width", &SniperData::laser_width)
        .property("max_aim_degrees", &SniperData::max_aim_degrees);
}

}  // namespace tarvik
