/*
 * Publishes the hover, dive and blast values that DroneData adds to the enemy record, as fields
 * read and written without checks.
 */
#include "game/enemies/drone_data.h"

#include "engine/resource/scene_asset.h"

namespace tarvik {

DroneData::DroneData() = default;
DroneData::~DroneData() = default;

void DroneData::bind(ClassBuilder<DroneData>& b) {
    // Marks the explosion scene, a resource of its own, to be stored by path.
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    // Only the size of hover_offset's x matters, as the drone's side supplies the sign: -40 and 40
    // give the same station.
    b.property("hover_offset", &DroneData::hover_offset)
        .property("hover_acceleration", &DroneData::hover_acceleration)
        .property("bob_amplitude", &DroneData::bob_amplitude)
        .property("bob_speed", &DroneData::bob_speed)
        .property("dive_acceleration", &DroneData::dive_acceleration)
        .property("dive_turn_rate", &DroneData::dive_turn_rate)
        .property("dive_max_time", &DroneData::dive_max_time)
        .property("proximity_radius", &DroneData::proximity_radius)
        .property("explosion_scene", &DroneData::explosion_scene, RESOURCE)
        .property("explosion_radius", &DroneData::explosion_radius)
        .property("explosion_damage", &DroneData::explosion_damage);
}

}  // namespace tarvik
