/*
 * Registers the gunship and its beam, bombing and drop attacks with ClassDB as ClassKind::GAME;
 * the gunship's base, MachineBoss, is registered by register_machine_boss_classes instead.
 */
#include "engine/object/class_db.h"
#include "game/bosses/storm_gunship.h"
#include "game/bosses/storm_gunship_beam.h"
#include "game/bosses/storm_gunship_bombing.h"
#include "game/bosses/storm_gunship_drop.h"
#include "game/core/area_classes.h"

namespace tarvik {

void register_storm_gunship_classes() {
    ClassDB::register_class<StormGunship>(ClassKind::GAME);
    ClassDB::register_class<StormGunshipBeam>(ClassKind::GAME);
    ClassDB::register_class<StormGunshipBombing>(ClassKind::GAME);
    ClassDB::register_class<StormGunshipDrop>(ClassKind::GAME);
}

}  // namespace tarvik
