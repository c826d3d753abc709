/*
 * Registers the game's enemy classes with ClassDB in a single call: the enemy and its helpers, the
 * records, and the states of each kind of enemy. The list is written by hand, so a new enemy class
 * needs both its include and its own line here. Bases stand before the classes built on them, as
 * EnemyData does before HelicopterData and EnemyState before HelicopterState; keep that order when
 * adding to it.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/enemies/dog_charge.h"
#include "game/enemies/dog_data.h"
#include "game/enemies/dog_growl.h"
#include "game/enemies/dog_patrol.h"
#include "game/enemies/dog_recover.h"
#include "game/enemies/drone_data.h"
#include "game/enemies/drone_dive.h"
#include "game/enemies/drone_hover.h"
#include "game/enemies/drone_lock.h"
#include "game/enemies/drone_state.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_dead_state.h"
#include "game/enemies/enemy_spawn_zone.h"
#include "game/enemies/enemy_sprite_animator.h"
#include "game/enemies/helicopter_bomb.h"
#include "game/enemies/helicopter_data.h"
#include "game/enemies/helicopter_fly.h"
#include "game/enemies/helicopter_state.h"
#include "game/enemies/helicopter_telegraph.h"
#include "game/enemies/machine_dead_state.h"
#include "game/enemies/sniper_aim.h"
#include "game/enemies/sniper_data.h"
#include "game/enemies/sniper_idle.h"
#include "game/enemies/sniper_state.h"
#include "game/enemies/soldier_alert.h"
#include "game/enemies/soldier_attack.h"
#include "game/enemies/soldier_data.h"
#include "game/enemies/soldier_flee.h"
#include "game/enemies/soldier_grenade.h"
#include "game/enemies/soldier_patrol.h"
#include "game/enemies/tank_advance.h"
#include "game/enemies/tank_aim.h"
#include "game/enemies/tank_data.h"
#include "game/enemies/tank_state.h"
#include "game/enemies/turret_data.h"
#include "game/enemies/turret_idle.h"
#include "game/enemies/turret_state.h"
#include "game/enemies/turret_sweep.h"
#include "game/enemies/turret_telegraph.h"

namespace tarvik {

void register_enemy_classes() {
    // The common record comes first; the records of the later kinds are registered further down,
    // still after it.
    ClassDB::register_class<EnemyData>(ClassKind::GAME);
    ClassDB::register_class<SoldierData>(ClassKind::GAME);
    ClassDB::register_class<DogData>(ClassKind::GAME);
    ClassDB::register_class<Enemy>(ClassKind::GAME);
    ClassDB::register_class<EnemySpriteAnimator>(ClassKind::GAME);
    ClassDB::register_class<EnemySpawnZone>(ClassKind::GAME);
    // The root of the state classes below. It adds no behaviour of its own to run, only the
    // helpers that they inherit.
    ClassDB::register_class<EnemyState>(ClassKind::GAME);
    ClassDB::register_class<EnemyDeadState>(ClassKind::GAME);
    // Shared by several machines, which is why the drone, tank, turret and helicopter groups below
    // list no death state of their own.
    ClassDB::register_class<MachineDeadState>(ClassKind::GAME);
    // SoldierState has no include of its own name above; its declaration arrives through the other
    // soldier headers, so dropping those can break this line. DogState is in the same position.
    ClassDB::register_class<SoldierState>(ClassKind::GAME);
    ClassDB::register_class<SoldierPatrol>(ClassKind::GAME);
    ClassDB::register_class<SoldierAlert>(ClassKind::GAME);
    ClassDB::register_class<SoldierAttack>(ClassKind::GAME);
    ClassDB::register_class<SoldierGrenade>(ClassKind::GAME);
    ClassDB::register_class<SoldierFlee>(ClassKind::GAME);
    ClassDB::register_class<DogState>(ClassKind::GAME);
    ClassDB::register_class<DogPatrol>(ClassKind::GAME);
    ClassDB::register_class<DogGrowl>(ClassKind::GAME);
    ClassDB::register_class<DogCharge>(ClassKind::GAME);
    ClassDB::register_class<DogRecover>(ClassKind::GAME);
    ClassDB::register_class<SniperData>(ClassKind::GAME);
    ClassDB::register_class<DroneData>(ClassKind::GAME);
    ClassDB::register_class<TankData>(ClassKind::GAME);
    ClassDB::register_class<TurretData>(ClassKind::GAME);
    ClassDB::register_class<HelicopterData>(ClassKind::GAME);
    ClassDB::register_class<SniperState>(ClassKind::GAME);
    ClassDB::register_class<SniperIdle>(ClassKind::GAME);
    ClassDB::register_class<SniperAim>(ClassKind::GAME);
    ClassDB::register_class<DroneState>(ClassKind::GAME);
    ClassDB::register_class<DroneHover>(ClassKind::GAME);
    ClassDB::register_class<DroneLock>(ClassKind::GAME);
    ClassDB::register_class<DroneDive>(ClassKind::GAME);
    ClassDB::register_class<TankState>(ClassKind::GAME);
    ClassDB::register_class<TankAdvance>(ClassKind::GAME);
    ClassDB::register_class<TankAim>(ClassKind::GAME);
    ClassDB::register_class<TurretState>(ClassKind::GAME);
    ClassDB::register_class<TurretIdle>(ClassKind::GAME);
    ClassDB::register_class<TurretTelegraph>(ClassKind::GAME);
    ClassDB::register_class<TurretSweep>(ClassKind::GAME);
    // Registered ahead of the three states that extend it. The machine's transitions use the
    // separate names "Fly", "Telegraph" and "Bomb", so renaming one of these classes does not
    // change the name a transition asks for.
    ClassDB::register_class<HelicopterState>(ClassKind::GAME);
    ClassDB::register_class<HelicopterFly>(ClassKind::GAME);
    ClassDB::register_class<HelicopterTelegraph>(ClassKind::GAME);
    ClassDB::register_class<HelicopterBomb>(ClassKind::GAME);
}

}  // namespace tarvik
