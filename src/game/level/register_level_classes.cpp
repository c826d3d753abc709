#include "engine/object/class_db.h"
#include "game/level/player_sandbox.h"
#include "game/level/sandbox_mortar.h"
#include "game/register_game_classes.h"

namespace tarvik {

void register_level_classes() {
    ClassDB::register_class<PlayerSandbox>(ClassKind::GAME);
    ClassDB::register_class<SandboxMortar>(ClassKind::GAME);
}

}  // namespace tarvik
