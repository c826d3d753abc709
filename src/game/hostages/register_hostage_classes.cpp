#include "engine/object/class_db.h"
#include "game/hostages/hostage.h"
#include "game/register_game_classes.h"

namespace tarvik {

void register_hostage_classes() {
    ClassDB::register_class<Hostage>(ClassKind::GAME);
}

}  // namespace tarvik
