/*
 * Moves a thrown grenade by its own velocity: launch sets the speed, fuse and collision layers,
 * and each physics step adds gravity, moves along a ray, spins the grenade and counts the fuse
 * down. Either the end of the fuse or contact with a hurtbox leads to detonate. _armed joins these
 * paths: launch sets it, detonate and the pool release clear it, and without it the grenade
 * neither moves nor explodes.
 */
#include "game/explosives/enemy_grenade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/data/weapon_data.h"
#include "game/explosives/explosion_config.h"
#include "game/services/pools.h"

namespace tarvik {

EnemyGrenade::EnemyGrenade() {
    set_physics_process(true);
}

EnemyGrenade::~EnemyGrenade() = default;

void EnemyGrenade::bind(ClassBuilder<EnemyGrenade>& b) {
    b.property("fuse_time", &EnemyGrenade::fuse_time)
        .property("bounce", &EnemyGrenade::bounce)
        .property("ground_friction", &EnemyGrenade::ground_friction)
        .property("max_fall_speed", &EnemyGrenade::max_fall_speed)
        .property("rest_speed", &EnemyGrenade::rest_speed)
        .property("spin_factor", &EnemyGrenade::spin_factor)
        .property("explosion_scene", &EnemyGrenade::explosion_scene,
                  PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("explosion_radius", &EnemyGrenade::explosion_radius)
        .property("blink_time", &EnemyGrenade::blink_time)
        .property("blink_interval", &EnemyGrenade::blink_interval)
        .property("velocity", &EnemyGrenade::velocity, PROPERTY_NONE)
        .property("gravity_accel", &EnemyGrenade::gravity_accel, PROPERTY_NONE)
        .property("damage", &EnemyGrenade::damage, PROPERTY_NONE)
        .property("team", &EnemyGrenade::team, PROPERTY_NONE);
}

void EnemyGrenade::_ready() {
    set_monitorable(false);
    area_entered.connect([this](OverlapArea* area) { _on_area_entered(area); }, this);
    set_z_index(DRAW_ORDER);
}

void EnemyGrenade::launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                          Damage::Team shot_team) {
    set_global_position(origin);
    team = shot_team;
    // A zero direction has no unit vector, so it stays zero and the grenade starts without speed.
    const Vector2 unit = direction.length_squared() > 0.0f ? direction.normalized() : Vector2();
    if (weapon != nullptr) {
        velocity = unit * static_cast<float>(weapon->projectile_speed);
        gravity_accel = weapon->projectile_gravity;
        damage = weapon->damage;
    } else {
        Log::warning("EnemyGrenade: launched without a weapon; it drops where it is");
        velocity = Vector2();
    }
    _fuse = fuse_time;
    _armed = true;
    // The last flight may have ended in the blink color, so a reused grenade gets its plain tint
    // back.
    set_modulate(Color(1.0f, 1.0f, 1.0f, 1.0f));
    set_collision_layer(Layers::attack_layer(team));
    set_collision_mask(Layers::attack_targets(team));
}

void EnemyGrenade::_physics_process(double delta) {
    if (!_armed) return;
    // The cap limits falling alone: y grows downward, so a rising grenade's negative speed passes
    // through min unchanged.
    velocity.y = static_cast<float>(std::min(velocity.y + gravity_accel * delta, max_fall_speed));
    const Vector2 motion = velocity * static_cast<float>(delta);
    if (motion.x != 0.0f || motion.y != 0.0f) _move(motion);
    set_rotation(rotation() + static_cast<float>(velocity.x * spin_factor * delta));
    _fuse -= delta;
    _update_blink();
    if (_fuse <= 0.0) detonate();
}

void EnemyGrenade::_move(Vector2 motion) {
    SceneGraph* tree = graph();
    if (tree == nullptr) return;
    const Vector2 from = global_position();
    RayQuery query;
    query.from = from;
    query.to = from + motion;
    // Rising through a one-way floor is allowed; falling onto one lands.
    query.collision_mask = Layers::WORLD | (velocity.y > 0.0f ? Layers::ONE_WAY : 0u);
    const RayResult hit = tree->extension<PhysicsWorld>().intersect_ray(query);
    if (!hit.hit) {
        set_global_position(query.to);
        return;
    }
    // Ends the step one normal off the surface, so the next ray does not start on it; the motion
    // left over is dropped.
    set_global_position(hit.position + hit.normal);
    // With a bounce of 0.5 and a friction of 0.8, (100, 200) on a flat floor becomes (50, -100)
    // here, and the friction then brings x to 40.
    velocity = velocity.bounce(hit.normal) * static_cast<float>(bounce);
    if (hit.normal.y < FLOOR_NORMAL_Y) velocity.x *= static_cast<float>(ground_friction);
    // Cuts off the run of ever smaller bounces that gravity would otherwise keep going.
    if (velocity.length() < rest_speed) velocity = Vector2();
}

void EnemyGrenade::_update_blink() {
    if (_fuse > blink_time) return;
    bool lit = true;
    if (blink_interval > 0.0) {
        // Counts the whole intervals left, even ones being lit: at an interval of 0.1, a fuse of
        // 0.25 gives 2 and is lit, while 0.15 gives 1 and is not. An interval of zero keeps it
        // lit.
        const double phase = std::floor(std::max(_fuse, 0.0) / blink_interval);
        lit = std::fmod(phase, 2.0) == 0.0;
    }
    set_modulate(lit ? BLINK_COLOR : Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void EnemyGrenade::detonate() {
    if (!_armed) return;
    // Cleared before the spawn, so a second trigger during or after it returns at the check above.
    _armed = false;
    ExplosionConfig::spawn(this, explosion_scene, global_position(), explosion_radius, damage, team,
                           true);
    _release_self();
}

void EnemyGrenade::on_pool_release() {
    _armed = false;
}

void EnemyGrenade::_on_area_entered(OverlapArea* area) {
    if (!_armed || dynamic_cast<HurtboxComponent*>(area) == nullptr) return;
    // Detonating spawns a blast and gives this grenade back to its pool, so it is put off instead
    // of running inside the signal. Several contacts may queue several calls; the first disarms
    // the grenade for the others.
    if (SceneGraph* tree = graph()) tree->call_deferred([this] { detonate(); }, this);
}

void EnemyGrenade::_release_self() {
    Pools::give_back(this);
}

}  // namespace tarvik
