/*
 * Registers the pickup base and its three kinds with ClassDB as game classes, the base first; a
 * new kind needs its own line here too.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/pickups/armor_pickup.h"
#include "game/pickups/arms_pickup.h"
#include "game/pickups/grenade_pickup.h"
#include "game/pickups/weapon_pickup.h"

namespace tarvik {

void register_pickup_classes() {
    ClassDB::register_class<ArmsPickup>(ClassKind::GAME);
    ClassDB::register_class<ArmorPickup>(ClassKind::GAME);
    ClassDB::register_class<GrenadePickup>(ClassKind::GAME);
    ClassDB::register_class<WeaponPickup>(ClassKind::GAME);
}

}  // namespace tarvik
