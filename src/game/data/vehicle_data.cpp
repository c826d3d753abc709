/*
 * Publishes the tunables of a vehicle record as named properties that read and write the fields
 * directly. The numbers and flags are plain values held in the record, while the two weapons are
 * shared pointers to records of their own and are registered with resource flags.
 */
#include "game/data/vehicle_data.h"

#include "engine/resource/scene_asset.h"
#include "game/data/weapon_data.h"

namespace tarvik {

// Construction and destruction are compiled here, where WeaponData is a complete type; the header
// itself does not include weapon_data.h.
VehicleData::VehicleData() = default;
VehicleData::~VehicleData() = default;

void VehicleData::bind(ClassBuilder<VehicleData>& b) {
    // For fields that refer to another resource instead of holding a plain value. Both bits are
    // needed together: the weapon has to be stored with the vehicle, and as a path to its own
    // record.
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    // The quoted names are separate from the C++ names, so renaming a member alone leaves the
    // property name as it was. No setter checks or converts a value, so signs and units must
    // already be those the header gives: jump_velocity is negative for up, and exit_velocity's x
    // of -40 becomes 40 for a facing of -1. With the defaults, a damaged_ratio of 0.35 on 14
    // health is 4.9, so damage shows from 4 points down.
    b.property("id", &VehicleData::id)
        .property("display_name", &VehicleData::display_name)
        .property("max_health", &VehicleData::max_health)
        .property("damaged_ratio", &VehicleData::damaged_ratio)
        .property("move_speed", &VehicleData::move_speed)
        .property("acceleration", &VehicleData::acceleration)
        .property("friction", &VehicleData::friction)
        .property("air_acceleration", &VehicleData::air_acceleration)
        .property("gravity", &VehicleData::gravity)
        .property("fall_gravity_multiplier", &VehicleData::fall_gravity_multiplier)
        .property("max_fall_speed", &VehicleData::max_fall_speed)
        .property("camera_edge_margin", &VehicleData::camera_edge_margin)
        .property("jump_velocity", &VehicleData::jump_velocity)
        .property("jump_cut_multiplier", &VehicleData::jump_cut_multiplier)
        .property("coyote_time", &VehicleData::coyote_time)
        .property("jump_buffer_time", &VehicleData::jump_buffer_time)
        .property("drop_through_time", &VehicleData::drop_through_time)
        .property("cannon_weapon", &VehicleData::cannon_weapon, RESOURCE)
        .property("lob_weapon", &VehicleData::lob_weapon, RESOURCE)
        .property("lob_angle_degrees", &VehicleData::lob_angle_degrees)
        .property("cannon_turn_speed", &VehicleData::cannon_turn_speed)
        .property("cannon_max_elevation", &VehicleData::cannon_max_elevation)
        .property("cannon_max_depression", &VehicleData::cannon_max_depression)
        .property("crushes_infantry", &VehicleData::crushes_infantry)
        .property("crush_fall_speed", &VehicleData::crush_fall_speed)
        .property("board_on_landing", &VehicleData::board_on_landing)
        .property("board_on_action", &VehicleData::board_on_action)
        .property("board_landing_min_height", &VehicleData::board_landing_min_height)
        .property("board_cooldown", &VehicleData::board_cooldown)
        .property("exit_velocity", &VehicleData::exit_velocity)
        .property("exit_invincibility", &VehicleData::exit_invincibility)
        .property("eject_velocity", &VehicleData::eject_velocity)
        .property("eject_invincibility", &VehicleData::eject_invincibility)
        .property("explode_delay", &VehicleData::explode_delay)
        .property("explosion_radius", &VehicleData::explosion_radius)
        .property("explosion_damage", &VehicleData::explosion_damage)
        .property("explosion_shake", &VehicleData::explosion_shake)
        .property("explosion_hit_stop", &VehicleData::explosion_hit_stop);
}

}  // namespace tarvik
