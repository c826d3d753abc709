/*
 * Registers the soldier record's own fields by name with the class builder, which makes them
 * available as properties beside the C++ members that the soldier states read directly.
 */
#include "game/enemies/soldier_data.h"

#include "game/data/weapon_data.h"

namespace tarvik {

SoldierData::SoldierData() = default;
SoldierData::~SoldierData() = default;

void SoldierData::bind(ClassBuilder<SoldierData>& b) {
    // grenade_weapon points to another record instead of holding a plain value, so it gets these
    // flags in place of the default ones.
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("approach_player", &SoldierData::approach_player)
        .property("grenade_weapon", &SoldierData::grenade_weapon, RESOURCE)
        .property("grenade_chance", &SoldierData::grenade_chance)
        .property("grenade_min_distance", &SoldierData::grenade_min_distance)
        .property("grenade_max_distance", &SoldierData::grenade_max_distance)
        .property("grenade_high_arc", &SoldierData::grenade_high_arc)
        .property("panic_distance", &SoldierData::panic_distance)
        .property("flee_time", &SoldierData::flee_time);
}

}  // namespace tarvik
