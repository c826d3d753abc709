// MachineBoss: what its states and attacks call on it: the target, the arena, shots, markers,
// blasts and smoke.
#include <algorithm>
#include <cmath>

#include "engine/scene/scene_graph.h"
#include "game/bosses/boss_blast.h"
#include "game/bosses/boss_target_marker.h"
#include "game/bosses/machine_boss.h"
#include "game/core/players.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/projectiles/projectile.h"
#include "game/services/audio_manager.h"
#include "game/services/net_service.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

/// The shortest flight a lob is given, so that its speed stays finite.
constexpr double MIN_FLIGHT_TIME = 0.1;

}  // namespace

// The cached target is kept while it stays valid, even if another player comes nearer, so the boss
// does not switch between players as they move. An invalid one is dropped before the graph check,
// so it is gone even when no graph is there to search for a successor.
Transformable* MachineBoss::get_player() {
    Transformable* cached = _target.get();
    if (cached != nullptr && Enemy::is_valid_target(cached)) return cached;
    _target.reset();
    const SceneGraph* tree = graph();
    if (tree == nullptr) return nullptr;
    Transformable* nearest = Players::nearest_alive(*tree, global_position());
    _target = nearest;
    return nearest;
}

Vector2 MachineBoss::target_position() {
    // Without a target the attacks still get a point to aim at. With lock_x 520 and a width of 480
    // the left edge is 40, so the point lies at x 280 on the floor line.
    if (const Transformable* target = get_player()) return target->global_position();
    return {static_cast<float>(arena_left() + arena_width() / 2.0), static_cast<float>(ground_y)};
}

double MachineBoss::arena_width() const {
    const NetService* net = Services::of(this).net();
    return net != nullptr ? net->frame_width() : FALLBACK_ARENA_WIDTH;
}

void MachineBoss::play_sfx(const std::string& key, double volume_db) const {
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(key, volume_db);
}

Node* MachineBoss::fire(const WeaponData* weapon, Vector2 origin, Vector2 direction) {
    if (weapon == nullptr || weapon->projectile_scene == nullptr) return nullptr;
    Node* shot = Enemy::launch_projectile(this, weapon, origin, direction);
    if (shot == nullptr) return nullptr;
    // The flash comes only after a shot was really made, so a failed launch shows nothing at the
    // muzzle.
    if (Pools* pools = Services::of(this).pools(); pools && weapon->muzzle_flash_scene) {
        pools->spawn(weapon->muzzle_flash_scene, origin);
    }
    return shot;
}

Node* MachineBoss::lob(const WeaponData* weapon, Vector2 origin, Vector2 target,
                       double flight_time) {
    // The upward direction only serves the launch, as the velocity set below replaces it. This
    // call also checks the weapon: a null one gives no shot, so the gravity is never read from it.
    Node* shot = fire(weapon, origin, {0.0f, -1.0f});
    auto* projectile = dynamic_cast<Projectile*>(shot);
    if (projectile == nullptr) return shot;
    // A NaN or infinite flight time becomes the minimum too, since std::max alone would let
    // infinity through.
    const double t =
        std::isfinite(flight_time) ? std::max(flight_time, MIN_FLIGHT_TIME) : MIN_FLIGHT_TIME;
    // Solves dy = vy * t + g * t * t / 2 for vy. For a target 120 px to the right and 60 px below,
    // t = 1 and g = 200, this gives (120, -40): the shot rises first, and after 1 s it is at -40 +
    // 100 = 60 px below the origin.
    const double g = weapon->projectile_gravity;
    const Vector2 velocity{static_cast<float>((target.x - origin.x) / t),
                           static_cast<float>((target.y - origin.y) / t - g * t / 2.0)};
    projectile->velocity = velocity;
    projectile->set_rotation(std::atan2(velocity.y, velocity.x));
    return shot;
}

void MachineBoss::show_marker(Vector2 world_position, double duration, double width) {
    Pools* pools = Services::of(this).pools();
    if (pools == nullptr || marker_scene == nullptr) return;
    if (auto* marker =
            dynamic_cast<BossTargetMarker*>(pools->spawn(marker_scene, world_position))) {
        marker->setup(duration, width);
    }
}

void MachineBoss::blast(Vector2 world_position, double radius, bool harmful) {
    Pools* pools = Services::of(this).pools();
    if (pools == nullptr || blast_scene == nullptr) return;
    if (auto* made = dynamic_cast<BossBlast*>(pools->spawn(blast_scene, world_position))) {
        // Both kinds use the same scene and radius; the harmless one goes to the neutral team with
        // 0 in place of 1.
        if (harmful) {
            made->configure(radius, Damage::Team::ENEMY, 1);
        } else {
            made->configure(radius, Damage::Team::NEUTRAL, 0);
        }
    }
}

void MachineBoss::smoke(Vector2 world_position, double radius) {
    Pools* pools = Services::of(this).pools();
    if (pools == nullptr || blast_scene == nullptr) return;
    if (auto* puff = dynamic_cast<BossBlast*>(pools->spawn(blast_scene, world_position))) {
        // Differs from a harmless blast only in the last argument, false, which blast() leaves at
        // its default.
        puff->configure(radius, Damage::Team::NEUTRAL, 0, false);
    }
}

}  // namespace tarvik
