// VehicleData: the packaged record of a drivable vehicle: every tunable of its health,
// driving, jump, weapons, crushing, boarding, leaving and destruction. Loaded by path and
// shared; the game never writes it. The defaults are the mini tank's.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/resource/resource.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class VehicleData : public Resource {
    TARVIK_CLASS(VehicleData, Resource)

public:
    VehicleData();
    ~VehicleData() override;
    static void bind(ClassBuilder<VehicleData>& b);

    // Identity.
    std::string id = "mini_tank";
    std::string display_name = "VEHICLE_MINI_TANK";  ///< translation key announced on boarding

    // Health.
    int max_health = 14;
    double damaged_ratio = 0.35;  ///< at or below this health ratio the tank shows damage

    // Movement.
    double move_speed = 85.0;         ///< px/s
    double acceleration = 520.0;      ///< px/s², on the floor with the stick pushed
    double friction = 700.0;          ///< px/s², stick released, empty or wrecked
    double air_acceleration = 380.0;  ///< px/s²
    double gravity = 900.0;           ///< px/s²
    double fall_gravity_multiplier = 1.25;
    double max_fall_speed = 460.0;     ///< px/s
    double camera_edge_margin = 54.0;  ///< px kept inside each side of the camera frame

    // Jump.
    double jump_velocity = -255.0;  ///< px/s, negative is up
    double jump_cut_multiplier = 0.5;
    double coyote_time = 0.1;
    double jump_buffer_time = 0.12;
    double drop_through_time = 0.25;

    // Weapons.
    std::shared_ptr<WeaponData> cannon_weapon;
    std::shared_ptr<WeaponData> lob_weapon;
    double lob_angle_degrees = 30.0;      ///< above the horizontal, toward the facing
    double cannon_turn_speed = 150.0;     ///< degrees per second at full aim axis
    double cannon_max_elevation = 60.0;   ///< degrees above level
    double cannon_max_depression = 10.0;  ///< degrees below level

    // Crush.
    bool crushes_infantry = true;
    double crush_fall_speed = 60.0;  ///< px/s an empty tank must fall at to crush

    // Boarding.
    bool board_on_landing = true;
    bool board_on_action = true;
    double board_landing_min_height = 12.0;  ///< px the lander's origin is above the tank's
    double board_cooldown = 0.6;

    // Exit.
    Vector2 exit_velocity{-40.0f, -280.0f};  ///< px/s; x is multiplied by the facing
    double exit_invincibility = 0.6;
    Vector2 eject_velocity{-90.0f, -330.0f};  ///< px/s; x is multiplied by the facing
    double eject_invincibility = 2.0;

    // Destruction.
    double explode_delay = 1.1;
    double explosion_radius = 56.0;
    int explosion_damage = 6;
    double explosion_shake = 6.0;
    double explosion_hit_stop = 0.06;  ///< 0 requests none
};

}  // namespace tarvik
