/*
 * Publishes a weapon record's fields as named properties and turns its fire rate into the wait
 * between two shots. The fields are written as they come, without checks; the guard against a
 * useless rate sits in the interval calculation, where the value is used.
 */
#include "game/data/weapon_data.h"

#include <algorithm>

#include "engine/render/texture.h"
#include "engine/resource/scene_asset.h"

namespace tarvik {

namespace {

// In shots per second. It is also the slowest rate a record can get: 0.005 is raised to 0.01 and
// waits 100 s, not 200.
constexpr double MIN_FIRE_RATE = 0.01;

}  // namespace

// Compiled here because the header holds shared pointers to Texture and SceneAsset without
// including their definitions.
WeaponData::WeaponData() = default;
WeaponData::~WeaponData() = default;

double WeaponData::fire_interval() const {
    // The default rate of 6 gives about 0.167 s.
    return 1.0 / std::max(fire_rate, MIN_FIRE_RATE);
}

void WeaponData::bind(ClassBuilder<WeaponData>& b) {
    // Used for the icon and the projectile, muzzle flash and casing scenes, which are resources of
    // their own and are stored by path.
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    // Fields keep the raw value: a fire_rate of 0 stays 0 and only fire_interval() raises it, so
    // code that needs the wait should call that instead of dividing by the rate. A negative
    // max_ammo is likewise kept, since is_infinite() tests its sign.
    b.property("id", &WeaponData::id)
        .property("display_name", &WeaponData::display_name)
        .property("hud_tag", &WeaponData::hud_tag)
        .property("player_weapon", &WeaponData::player_weapon)
        .property("icon", &WeaponData::icon, RESOURCE)
        .property("fire_sound_key", &WeaponData::fire_sound_key)
        .property("announce_voice_key", &WeaponData::announce_voice_key)
        .property("pattern", &WeaponData::pattern)
        .property("fire_rate", &WeaponData::fire_rate)
        .property("tap_interval", &WeaponData::tap_interval)
        .property("pellets", &WeaponData::pellets)
        .property("spread_degrees", &WeaponData::spread_degrees)
        .property("random_spread_degrees", &WeaponData::random_spread_degrees)
        .property("max_ammo", &WeaponData::max_ammo)
        .property("ammo_per_shot", &WeaponData::ammo_per_shot)
        .property("aim_turn_speed_degrees", &WeaponData::aim_turn_speed_degrees)
        .property("aim_step_degrees", &WeaponData::aim_step_degrees)
        .property("projectile_scene", &WeaponData::projectile_scene, RESOURCE)
        .property("damage", &WeaponData::damage)
        .property("damage_type", &WeaponData::damage_type)
        .property("projectile_speed", &WeaponData::projectile_speed)
        .property("projectile_range", &WeaponData::projectile_range)
        .property("projectile_gravity", &WeaponData::projectile_gravity)
        .property("pierce", &WeaponData::pierce)
        .property("knockback", &WeaponData::knockback)
        .property("homing_turn_rate", &WeaponData::homing_turn_rate)
        .property("muzzle_flash_scene", &WeaponData::muzzle_flash_scene, RESOURCE)
        .property("casing_scene", &WeaponData::casing_scene, RESOURCE)
        .property("recoil_px", &WeaponData::recoil_px)
        .property("screen_shake", &WeaponData::screen_shake)
        .property("hit_stop", &WeaponData::hit_stop);
}

}  // namespace tarvik
