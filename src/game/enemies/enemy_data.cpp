/*
 * Registers the fields of an enemy record as named properties, so that their values can be set by
 * name.
 */
#include "game/enemies/enemy_data.h"

#include "game/data/weapon_data.h"

namespace tarvik {

EnemyData::EnemyData() = default;
EnemyData::~EnemyData() = default;

// The strings are the names under which values are found, independent of the members' own names.
// Changing a string cuts off whatever refers to the old one, while a member can be renamed without
// that effect.
void EnemyData::bind(ClassBuilder<EnemyData>& b) {
    // Used for the weapon alone, which is a resource of its own and is referred to by path, as
    // Enemy does with its "data".
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("id", &EnemyData::id)
        .property("display_name", &EnemyData::display_name)
        .property("max_health", &EnemyData::max_health)
        .property("score_value", &EnemyData::score_value)
        .property("move_speed", &EnemyData::move_speed)
        .property("run_speed", &EnemyData::run_speed)
        .property("gravity", &EnemyData::gravity)
        .property("detection_range", &EnemyData::detection_range)
        .property("detection_height", &EnemyData::detection_height)
        .property("attack_range", &EnemyData::attack_range)
        .property("telegraph_time", &EnemyData::telegraph_time)
        .property("attack_cooldown", &EnemyData::attack_cooldown)
        .property("burst_count", &EnemyData::burst_count)
        .property("burst_interval", &EnemyData::burst_interval)
        .property("patrol_range", &EnemyData::patrol_range)
        .property("flee_chance", &EnemyData::flee_chance)
        .property("weapon", &EnemyData::weapon, RESOURCE)
        .property("corpse_time", &EnemyData::corpse_time);
}

}  // namespace tarvik
