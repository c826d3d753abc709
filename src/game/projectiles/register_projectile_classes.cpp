/*
 * Registers the four projectile classes with ClassDB as game classes; register_game_classes calls
 * this in its turn, after the player classes and before the explosive ones.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/projectiles/disc_projectile.h"
#include "game/projectiles/flame_projectile.h"
#include "game/projectiles/laser_beam.h"
#include "game/projectiles/projectile.h"

namespace tarvik {

void register_projectile_classes() {
    ClassDB::register_class<Projectile>(ClassKind::GAME);
    ClassDB::register_class<DiscProjectile>(ClassKind::GAME);
    ClassDB::register_class<FlameProjectile>(ClassKind::GAME);
    ClassDB::register_class<LaserBeam>(ClassKind::GAME);
}

}  // namespace tarvik
