/*
 * Ties each pulse field to its text key through one table, which serves both property registration
 * and lookup by key. Weapon pulses sit apart in a map by weapon id, filled from a Dictionary and
 * falling back to fire_default.
 */
#include "game/data/haptic_profile.h"

#include <array>
#include <utility>

#include "engine/core/log.h"

namespace tarvik {

namespace {

// Pairs a key with a pointer to member, so one constant table serves every profile; this->*member
// picks the field of the profile at hand.
struct PulseField {
    const char* name;
    HapticProfile::PulseRef HapticProfile::*member;
};

// The size must match the rows. Too many rows do not compile, but too few leave trailing entries
// with a null name, which get_pulse would compare against. A new pulse field needs a row here to
// be both loadable and found by key.
constexpr std::array<PulseField, 24> PULSE_FIELDS = {{
    {"fire_default", &HapticProfile::fire_default},
    {"explosion_small", &HapticProfile::explosion_small},
    {"explosion_medium", &HapticProfile::explosion_medium},
    {"explosion_big", &HapticProfile::explosion_big},
    {"player_death", &HapticProfile::player_death},
    {"player_respawn", &HapticProfile::player_respawn},
    {"player_jump", &HapticProfile::player_jump},
    {"player_land", &HapticProfile::player_land},
    {"player_land_hard", &HapticProfile::player_land_hard},
    {"melee", &HapticProfile::melee},
    {"grenade_throw", &HapticProfile::grenade_throw},
    {"pickup", &HapticProfile::pickup},
    {"weapon_pickup", &HapticProfile::weapon_pickup},
    {"hostage_freed", &HapticProfile::hostage_freed},
    {"enemy_kill", &HapticProfile::enemy_kill},
    {"boss_intro", &HapticProfile::boss_intro},
    {"boss_phase", &HapticProfile::boss_phase},
    {"boss_part", &HapticProfile::boss_part},
    {"boss_defeated", &HapticProfile::boss_defeated},
    {"boss_stomp", &HapticProfile::boss_stomp},
    {"vehicle_enter", &HapticProfile::vehicle_enter},
    {"vehicle_exit", &HapticProfile::vehicle_exit},
    {"vehicle_damage", &HapticProfile::vehicle_damage},
    {"vehicle_destroyed", &HapticProfile::vehicle_destroyed},
}};

}  // namespace

void HapticProfile::bind(ClassBuilder<HapticProfile>& b) {
    b.property("normal_scale", &HapticProfile::normal_scale)
        .property("explosion_radius_medium", &HapticProfile::explosion_radius_medium)
        .property("explosion_radius_big", &HapticProfile::explosion_radius_big)
        .property("explosion_falloff_distance", &HapticProfile::explosion_falloff_distance)
        .property("weapon_fire", &HapticProfile::weapon_fire, &HapticProfile::set_weapon_fire);
    for (const PulseField& field : PULSE_FIELDS) b.property(field.name, field.member);
}

HapticProfile::PulseRef HapticProfile::get_pulse(std::string_view key) const {
    if (key.empty()) return nullptr;
    for (const PulseField& field : PULSE_FIELDS) {
        // Compares the text, not the pointers. A match ends the search even when the field holds
        // no pulse, so the caller gets null and no fallback.
        if (key == field.name) return this->*field.member;
    }
    return nullptr;
}

HapticProfile::PulseRef HapticProfile::get_weapon_pulse(std::string_view weapon_id) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto found = _weapon_fire.find(weapon_id);
    return found != _weapon_fire.end() && found->second ? found->second : fire_default;
}

Dictionary HapticProfile::weapon_fire() const {
    Dictionary out;
    for (const auto& [id, pulse] : _weapon_fire) out.set(id, Variant(pulse.get()));
    return out;
}

void HapticProfile::set_weapon_fire(const Dictionary& pulses) {
    // The new dictionary replaces the whole table: ids absent from it lose their pulse and fall
    // back to fire_default.
    _weapon_fire.clear();
    for (const auto& [key, value] : pulses) {
        PulseRef pulse = from_variant<PulseRef>(value);
        // A bad entry costs only itself: it is logged with the record's path and skipped, and the
        // rest still load. Null pulses therefore never enter the map from here.
        if (!key.is(VariantType::STRING) || !pulse) {
            Log::warning("HapticProfile: %s: weapon_fire entry %s is not a weapon id and a pulse",
                         path().c_str(), key.to_string().c_str());
            continue;
        }
        _weapon_fire[key.as_string()] = std::move(pulse);
    }
}

}  // namespace tarvik
