/*
 * Registers the four prop classes with ClassDB as game classes; register_game_classes calls this
 * after HitboxComponent, the base of PropExplosion, has been registered.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/props/destructible_prop.h"
#include "game/props/prop_debris.h"
#include "game/props/prop_explosion.h"
#include "game/props/score_bonus.h"

namespace tarvik {

void register_prop_classes() {
    ClassDB::register_class<DestructibleProp>(ClassKind::GAME);
    ClassDB::register_class<PropDebris>(ClassKind::GAME);
    ClassDB::register_class<PropExplosion>(ClassKind::GAME);
    ClassDB::register_class<ScoreBonus>(ClassKind::GAME);
}

}  // namespace tarvik
