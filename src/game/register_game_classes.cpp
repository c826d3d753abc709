/*
 * Makes the game's classes known to ClassDB in one call. Classes used across the game are
 * registered here directly, in groups, and the remaining areas add theirs through functions of
 * their own, called at the end. PropExplosion derives from HitboxComponent, for example, and the
 * present order registers that base before the prop classes.
 */
#include "game/register_game_classes.h"

#include "engine/object/class_db.h"
#include "game/components/health_component.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/components/prediction_component.h"
#include "game/core/area_classes.h"
#include "game/core/camera_frame.h"
#include "game/core/state.h"
#include "game/core/state_machine.h"
#include "game/data/haptic_profile.h"
#include "game/data/haptic_pulse.h"
#include "game/data/level_data.h"
#include "game/data/weapon_data.h"
#include "game/fx/debris.h"
#include "game/fx/explosion.h"
#include "game/fx/explosion_chain.h"
#include "game/fx/fx_director.h"
#include "game/fx/hit_flash.h"
#include "game/fx/pooled_effect.h"
#include "game/fx/score_popup.h"
#include "game/fx/screen_flash.h"
#include "game/fx/shaker.h"
#include "game/net/net.h"
#include "game/net/net_autopilot.h"
#include "game/net/net_client.h"
#include "game/net/net_entity.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/net/room_server_entry.h"
#include "game/net/test_client_entry.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_feel.h"
#include "game/services/game_state.h"
#include "game/services/haptic_manager.h"
#include "game/services/pools.h"
#include "game/services/save_manager.h"
#include "game/services/scene_loader.h"
#include "game/services/service.h"
#include "game/weapons/weapon_casing.h"
#include "game/weapons/weapon_handler.h"
#include "game/weapons/weapon_muzzle_flash.h"

namespace tarvik {

// The class is a template argument, so its header has to be included above. A class of an area
// that keeps its own list belongs in that area's function, and a new area of that kind needs its
// call added at the end.
void register_game_classes() {
    // Each game area adds its ClassDB::register_class<T>(ClassKind::GAME) calls here.

    // State machines.
    ClassDB::register_class<State>(ClassKind::GAME);
    ClassDB::register_class<StateMachine>(ClassKind::GAME);

    // The shared screen rectangle, which actors of every area read.
    ClassDB::register_class<CameraFrame>(ClassKind::GAME);

    // Data records.
    ClassDB::register_class<LevelData>(ClassKind::GAME);
    // A destructible prop wraps such a record in a Variant to hand it to its drop as the "weapon"
    // property.
    ClassDB::register_class<WeaponData>(ClassKind::GAME);
    ClassDB::register_class<HapticPulse>(ClassKind::GAME);
    ClassDB::register_class<HapticProfile>(ClassKind::GAME);

    // Services.
    ClassDB::register_class<Service>(ClassKind::GAME);
    // Props reach Events, GameState, Pools and AudioManager through Services::of and test each
    // pointer, so a class listed here is no promise that its service is running.
    ClassDB::register_class<Events>(ClassKind::GAME);
    ClassDB::register_class<GameState>(ClassKind::GAME);
    ClassDB::register_class<Net>(ClassKind::GAME);
    ClassDB::register_class<SaveManager>(ClassKind::GAME);
    ClassDB::register_class<Pools>(ClassKind::GAME);
    ClassDB::register_class<SceneLoader>(ClassKind::GAME);
    ClassDB::register_class<GameFeel>(ClassKind::GAME);
    ClassDB::register_class<HapticManager>(ClassKind::GAME);
    ClassDB::register_class<AudioManager>(ClassKind::GAME);

    // Damage pipeline.
    ClassDB::register_class<HealthComponent>(ClassKind::GAME);
    // This is the base of PropExplosion, which register_prop_classes adds further down.
    ClassDB::register_class<HitboxComponent>(ClassKind::GAME);
    ClassDB::register_class<PredictionComponent>(ClassKind::GAME);
    // A destructible prop looks up a hurtbox and a health component among its nodes and links the
    // two when the hurtbox has none set.
    ClassDB::register_class<HurtboxComponent>(ClassKind::GAME);

    // Network nodes.
    ClassDB::register_class<NetSession>(ClassKind::GAME);
    ClassDB::register_class<NetServer>(ClassKind::GAME);
    ClassDB::register_class<NetClient>(ClassKind::GAME);
    ClassDB::register_class<NetEntity>(ClassKind::GAME);
    // The entry scenes' roots and the test client's autopilot.
    ClassDB::register_class<RoomServerEntry>(ClassKind::GAME);
    ClassDB::register_class<TestClientEntry>(ClassKind::GAME);
    ClassDB::register_class<NetAutopilot>(ClassKind::GAME);

    // Feedback effects.
    ClassDB::register_class<HitFlash>(ClassKind::GAME);
    // The line above covers HitFlash, which a destructible prop applies to its visual on each hit.
    ClassDB::register_class<ScreenFlash>(ClassKind::GAME);
    ClassDB::register_class<Shaker>(ClassKind::GAME);

    // Pooled effects and the effects director.
    ClassDB::register_class<PooledEffect>(ClassKind::GAME);
    ClassDB::register_class<Explosion>(ClassKind::GAME);
    ClassDB::register_class<ExplosionChain>(ClassKind::GAME);
    // Explosion and Debris are separate classes from PropExplosion and PropDebris, which come with
    // the props.
    ClassDB::register_class<Debris>(ClassKind::GAME);
    ClassDB::register_class<ScorePopup>(ClassKind::GAME);
    ClassDB::register_class<FxDirector>(ClassKind::GAME);

    // Weapons.
    ClassDB::register_class<WeaponHandler>(ClassKind::GAME);
    ClassDB::register_class<WeaponMuzzleFlash>(ClassKind::GAME);
    ClassDB::register_class<WeaponCasing>(ClassKind::GAME);

    // Areas that keep their own lists.
    register_player_classes();
    // Adds Projectile, DiscProjectile, FlameProjectile and LaserBeam.
    register_projectile_classes();
    register_explosive_classes();
    register_enemy_classes();
    register_level_classes();
    register_vehicle_classes();
    register_pickup_classes();
    register_menu_classes();
    register_level_object_classes();
    register_hostage_classes();
    // Adds DestructibleProp, PropDebris, PropExplosion and ScoreBonus; a prop's drop can be a
    // ScoreBonus, while its weapon record type was registered above.
    register_prop_classes();
    register_machine_boss_classes();
    register_arena_boss_classes();
    register_storm_gunship_classes();
    register_bench_classes();
}

}  // namespace tarvik
