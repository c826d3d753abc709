#include "engine/object/class_db.h"
#include "game/enemies/enemy.h"
#include "game/register_game_classes.h"

namespace tarvik {

void register_enemy_classes() {
    ClassDB::register_class<Enemy>(ClassKind::GAME);
}

}  // namespace tarvik
