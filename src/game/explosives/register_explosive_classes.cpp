/*
 * One call enters this group's grenade, blast and knife classes in ClassDB, all under
 * ClassKind::GAME. Another class of the group needs both its header above and a line of its own
 * here, because the type is a template argument.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/explosives/enemy_explosion.h"
#include "game/explosives/enemy_grenade.h"
#include "game/weapons/blast_area.h"
#include "game/weapons/grenade_projectile.h"
#include "game/weapons/grenade_thrower.h"
#include "game/weapons/melee_knife.h"

namespace tarvik {

void register_explosive_classes() {
    ClassDB::register_class<EnemyExplosion>(ClassKind::GAME);
    ClassDB::register_class<EnemyGrenade>(ClassKind::GAME);
    ClassDB::register_class<BlastArea>(ClassKind::GAME);
    ClassDB::register_class<GrenadeProjectile>(ClassKind::GAME);
    ClassDB::register_class<GrenadeThrower>(ClassKind::GAME);
    ClassDB::register_class<MeleeKnife>(ClassKind::GAME);
}

}  // namespace tarvik
