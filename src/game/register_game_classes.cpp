#include "game/register_game_classes.h"

namespace tarvik {

void register_game_classes() {
    // Each game area adds its ClassDB::register_class<T>(ClassKind::GAME) calls here.
}

}  // namespace tarvik
