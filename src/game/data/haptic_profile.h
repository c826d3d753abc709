// HapticProfile: the table of vibration pulses by key (weapons, explosions, the player's
// events, pickups, bosses, the vehicle) with the scaling and falloff settings. A packaged data
// record; a field left empty plays nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/variant.h"
#include "engine/resource/resource.h"
#include "game/data/haptic_pulse.h"

namespace tarvik {

class HapticProfile : public Resource {
    TARVIK_CLASS(HapticProfile, Resource)

public:
    using PulseRef = std::shared_ptr<HapticPulse>;

    HapticProfile() = default;
    static void bind(ClassBuilder<HapticProfile>& b);

    /// Amplitude factor at intensity NORMAL, 0 .. 1.
    double normal_scale = 0.55;
    /// Blasts at least this large (px) use "explosion_medium", resp. "explosion_big".
    double explosion_radius_medium = 26.0;
    double explosion_radius_big = 48.0;
    /// Distance (px) at which a blast is felt weakest; 0 or less turns the falloff off.
    double explosion_falloff_distance = 360.0;

    // Pulse fields; each field's name is its key.
    PulseRef fire_default;
    PulseRef explosion_small, explosion_medium, explosion_big;
    PulseRef player_death, player_respawn, player_jump, player_land, player_land_hard, melee,
        grenade_throw;
    PulseRef pickup, weapon_pickup, hostage_freed, enemy_kill;
    PulseRef boss_intro, boss_phase, boss_part, boss_defeated, boss_stomp;
    PulseRef vehicle_enter, vehicle_exit, vehicle_damage, vehicle_destroyed;

    /// The pulse field named `key`; none for an empty key, a name that is no pulse field, or
    /// a field that holds no pulse. Keys come from scenes and callers, so only the pulse
    /// fields can be named.
    PulseRef get_pulse(std::string_view key) const;
    /// The weapon_fire entry for the weapon id, else fire_default.
    PulseRef get_weapon_pulse(std::string_view weapon_id) const;

    /// Weapon id to pulse, as the record writes it.
    Dictionary weapon_fire() const;
    void set_weapon_fire(const Dictionary& pulses);

private:
    /// Held as owners: the file's values arrive as weak handles to loaded records.
    std::map<std::string, PulseRef, std::less<>> _weapon_fire;
};

}  // namespace tarvik
