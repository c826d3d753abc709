#include "engine/object/class_db.h"
#include "game/register_game_classes.h"

namespace tarvik {

void register_projectile_classes() {}

}  // namespace tarvik
