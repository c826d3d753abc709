/*
 * Enters the hostage in the class database as a game class.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/hostages/hostage.h"

namespace tarvik {

void register_hostage_classes() {
    ClassDB::register_class<Hostage>(ClassKind::GAME);
}

}  // namespace tarvik
