/*
 * Registers the player, its movement states and the armour shield with ClassDB as GAME classes, in
 * one call.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/player/armor_shield.h"
#include "game/player/player.h"
#include "game/player/states/player_crouch_walk.h"
#include "game/player/states/player_dead.h"
#include "game/player/states/player_fall.h"
#include "game/player/states/player_idle.h"
#include "game/player/states/player_jump.h"
#include "game/player/states/player_prone.h"
#include "game/player/states/player_run.h"
#include "game/player/states/player_state.h"

namespace tarvik {

void register_player_classes() {
    ClassDB::register_class<Player>(ClassKind::GAME);
    // The base comes ahead of the seven states that derive from it; keep a new state below this
    // line. States are changed by name through go(), so a class that is registered here still has
    // to match the name used there.
    ClassDB::register_class<PlayerState>(ClassKind::GAME);
    ClassDB::register_class<PlayerIdle>(ClassKind::GAME);
    ClassDB::register_class<PlayerRun>(ClassKind::GAME);
    ClassDB::register_class<PlayerJump>(ClassKind::GAME);
    ClassDB::register_class<PlayerFall>(ClassKind::GAME);
    ClassDB::register_class<PlayerCrouchWalk>(ClassKind::GAME);
    ClassDB::register_class<PlayerProne>(ClassKind::GAME);
    ClassDB::register_class<PlayerDead>(ClassKind::GAME);
    ClassDB::register_class<ArmorShield>(ClassKind::GAME);
}

}  // namespace tarvik
