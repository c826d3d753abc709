#include "engine/object/class_db.h"
#include "game/player/player.h"
#include "game/register_game_classes.h"

namespace tarvik {

void register_player_classes() { ClassDB::register_class<Player>(ClassKind::GAME); }

}  // namespace tarvik
