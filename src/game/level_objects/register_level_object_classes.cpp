/*
 * Registers the level object classes with ClassDB as GAME classes; each type needs a call of its
 * own, since the class is given as a template argument.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/level_objects/kill_zone.h"
#include "game/level_objects/level_spawn_zone.h"
#include "game/level_objects/spawn_trigger.h"
#include "game/level_objects/swamp_water.h"

namespace tarvik {

void register_level_object_classes() {
    ClassDB::register_class<KillZone>(ClassKind::GAME);
    ClassDB::register_class<SwampWater>(ClassKind::GAME);
    ClassDB::register_class<LevelSpawnZone>(ClassKind::GAME);
    ClassDB::register_class<SpawnTrigger>(ClassKind::GAME);
}

}  // namespace tarvik
