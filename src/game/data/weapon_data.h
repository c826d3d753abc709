// WeaponData: the packaged record of one weapon, the enemies' and bosses' included: identity,
// firing pattern and rate, ammunition, aim, projectile and feel. Loaded by path and shared; the
// game never writes it. Its path names it across the network.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/render_fwd.h"
#include "engine/resource/resource.h"
#include "engine/resource/resource_fwd.h"

namespace tarvik {

class WeaponData : public Resource {
    TARVIK_CLASS(WeaponData, Resource)

public:
    enum Pattern : int { SINGLE = 0, SPREAD = 1, BEAM = 2, FLAME = 3, HOMING = 4 };

    WeaponData();
    ~WeaponData() override;
    static void bind(ClassBuilder<WeaponData>& b);

    /// True when max_ammo is below 0.
    bool is_infinite() const { return max_ammo < 0; }
    /// Seconds between two shots; a rate of 0 or below gives 100 s, never a division by zero.
    double fire_interval() const;

    // Identity.
    std::string id = "pistol";
    std::string display_name = "WEAPON_PISTOL";
    std::string hud_tag;
    std::shared_ptr<Texture> icon;
    std::string fire_sound_key = "pistol_fire";
    std::string announce_voice_key;
    /// Whether the soldier carries it; the folder also holds the enemies', bosses' and tank's.
    bool player_weapon = false;

    // Firing.
    Pattern pattern = SINGLE;
    double fire_rate = 6.0;  ///< shots per second while the trigger is held
    double tap_interval = 0.09;
    int pellets = 1;
    double spread_degrees = 0.0;
    double random_spread_degrees = 0.0;
    int max_ammo = -1;  ///< any negative value is infinite
    int ammo_per_shot = 1;

    // Aim.
    double aim_turn_speed_degrees = 240.0;  ///< degrees per second
    double aim_step_degrees = 7.5;          ///< 0: no snapping

    // Projectile.
    std::shared_ptr<SceneAsset> projectile_scene;
    int damage = 1;
    int damage_type = 0;  ///< a Type of Damage; 0 is BULLET
    double projectile_speed = 360.0;
    double projectile_range = 0.0;
    double projectile_gravity = 0.0;  ///< pixels per second squared, downward
    bool pierce = false;
    double knockback = 0.0;
    double homing_turn_rate = 0.0;  ///< radians per second

    // Feel.
    std::shared_ptr<SceneAsset> muzzle_flash_scene;
    std::shared_ptr<SceneAsset> casing_scene;
    double recoil_px = 1.0;
    double screen_shake = 0.0;
    double hit_stop = 0.0;
};

}  // namespace tarvik
