/*
 * Flies a grenade from launch until it goes back to the pools. launch resets the flight, since the
 * node is reused; a physics step then runs the fuse, gravity, spin, cover passage, move and screen
 * check in that order. Fuse end, one contact too many and the sensor all lead to explode, while
 * leaving the screen ends in _end_silently. Both set _exploded, which stops further steps and a
 * second blast until the next launch.
 */
#include "game/weapons/grenade_projectile.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/overlap_area.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/core/role.h"
#include "game/data/weapon_data.h"
#include "game/projectiles/blast_setup.h"
#include "game/projectiles/projectile.h"
#include "game/services/audio_manager.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

/// Horizontal speeds below this count as none for the low-cover passage, px/s.
constexpr float STILL_SPEED = 1e-4f;
/// Tips the spin forward (clockwise on screen) for a grenade without horizontal speed.
constexpr float SPIN_BIAS = 0.001f;

float sign_of(float value) {
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

GrenadeProjectile::GrenadeProjectile() {
    set_collision_layer(0);
    set_collision_mask(Layers::SOLID);
    set_physics_process(true);
}

GrenadeProjectile::~GrenadeProjectile() = default;

void GrenadeProjectile::bind(ClassBuilder<GrenadeProjectile>& b) {
    // team and owner_slot are bound without the stored flag but stay reachable by name, which is
    // how a thrower sets the slot on whatever it launched.
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("blast_scene", &GrenadeProjectile::blast_scene, RESOURCE)
        .property("fuse_time", &GrenadeProjectile::fuse_time)
        .property("max_bounces", &GrenadeProjectile::max_bounces)
        .property("restitution", &GrenadeProjectile::restitution)
        .property("bounce_friction", &GrenadeProjectile::bounce_friction)
        .property("spin_speed", &GrenadeProjectile::spin_speed)
        .property("launch_lift", &GrenadeProjectile::launch_lift)
        .property("bounce_sound_key", &GrenadeProjectile::bounce_sound_key)
        .property("team", &GrenadeProjectile::team, PROPERTY_NONE)
        .property("owner_slot", &GrenadeProjectile::owner_slot, PROPERTY_NONE);
}

void GrenadeProjectile::_ready() {
    if (OverlapArea* sensor = _sensor()) {
        sensor->area_entered.connect([this](OverlapArea* area) { _on_sensor_entered(area); }, this);
    } else {
        Log::warning("GrenadeProjectile: %s has no Sensor child; only contacts set it off",
                     path().c_str());
    }
}

OverlapArea* GrenadeProjectile::_sensor() const {
    return dynamic_cast<OverlapArea*>(get_node(SENSOR_NAME));
}

void GrenadeProjectile::launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                               Damage::Team p_team) {
    set_position(origin);
    team = p_team;
    const float speed = weapon != nullptr ? static_cast<float>(weapon->projectile_speed) : 0.0f;
    // Y grows downward, so the lift is subtracted: speed 300 along (0.6, 0.8) with a lift of 50
    // gives (180, 190).
    set_velocity(direction.normalized() * speed + Vector2(0.0f, -static_cast<float>(launch_lift)));
    fall_acceleration = weapon != nullptr ? weapon->projectile_gravity : 0.0;
    blast_damage = weapon != nullptr ? weapon->damage : 0;
    if (weapon == nullptr) Log::error("GrenadeProjectile: launched without a weapon record");
    set_rotation(0.0f);
    _fuse.start(fuse_time);
    _bounces = 0;
    _exploded = false;
    _pass_x = NO_PASS_X;
    // Cleared here, so a caller has to set the slot after launch, not before.
    owner_slot = -1;
    cosmetic = !Role::of(this).is_authority();
    set_collision_layer(0);
    set_collision_mask(Layers::SOLID);
    _set_sensor_mask();
}

void GrenadeProjectile::_set_sensor_mask() {
    OverlapArea* sensor = _sensor();
    if (sensor == nullptr) return;
    // The sensor detects others but cannot be detected itself.
    sensor->set_collision_layer(0);
    sensor->set_monitorable(false);
    sensor->set_monitoring(true);
    // Hostages lie outside a player grenade's mask: touching one does not set it off.
    if (cosmetic) {
        // A cosmetic grenade senses nothing, so only contacts, the fuse or the screen edge end it.
        sensor->set_collision_mask(0);
    } else if (team == Damage::Team::PLAYER) {
        sensor->set_collision_mask(Layers::ENEMY_HURTBOX | Layers::DESTRUCTIBLE);
    } else {
        sensor->set_collision_mask(Layers::ENEMY_ATTACK_TARGETS);
    }
}

// Call it after launch, which sets the velocity and clears any earlier passage. Without horizontal
// speed the grenade would not get beyond x and would keep passing through walls, so such a call is
// ignored.
void GrenadeProjectile::pass_world_until_x(double x) {
    if (std::fabs(velocity().x) < STILL_SPEED) return;
    _pass_x = x;
    set_collision_mask(Layers::ONE_WAY);
}

void GrenadeProjectile::add_velocity(Vector2 extra) {
    set_velocity(velocity() + extra);
}

void GrenadeProjectile::_physics_process(double delta) {
    if (_exploded) return;
    _fuse.advance(delta);
    if (!_fuse.running()) {
        explode();
        return;
    }
    const auto dt = static_cast<float>(delta);
    Vector2 v = velocity();
    v.y += static_cast<float>(fall_acceleration) * dt;
    set_velocity(v);
    set_rotation(rotation() + static_cast<float>(spin_speed) * dt * sign_of(v.x + SPIN_BIAS));
    _end_world_passage_beyond_cover();
    if (const auto contact = move_and_collide(v * dt)) {
        ++_bounces;
        // With max_bounces 1 the first contact bounces and the second explodes; with 0 the first
        // one explodes.
        if (_bounces > max_bounces) {
            explode();
        } else {
            _bounce(contact->normal);
        }
        return;
    }
    // Under gravity it may rise above the screen and fall back in.
    if (Projectile::is_leaving_frame(graph(), global_position(), velocity(), true)) _end_silently();
}

void GrenadeProjectile::_end_world_passage_beyond_cover() {
    // NaN marks "no passage" and never equals itself, hence isnan rather than a comparison.
    if (std::isnan(_pass_x)) return;
    // The sign makes the test work both ways: for an x of 100, a grenade flying right ends the
    // passage at 110 (10 * 1), one flying left at 90 (-10 * -1).
    if ((static_cast<double>(global_position().x) - _pass_x) * sign_of(velocity().x) <= 0.0) return;
    _pass_x = NO_PASS_X;
    set_collision_mask(Layers::SOLID);
}

void GrenadeProjectile::_bounce(Vector2 normal) {
    const Vector2 v = velocity();
    // Mirrors the velocity about the surface, then damps it. On a floor with normal (0, -1), (200,
    // 300) becomes (200, -300), a restitution of 0.45 makes it (90, -135) and a friction of 0.75
    // cuts x to 67.5.
    Vector2 reflected = (v - normal * (2.0f * v.dot(normal))) * static_cast<float>(restitution);
    reflected.x *= static_cast<float>(bounce_friction);
    set_velocity(reflected);
    if (cosmetic || bounce_sound_key.empty()) return;
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(bounce_sound_key);
}

void GrenadeProjectile::_on_sensor_entered(OverlapArea* area) {
    const auto* hurtbox = dynamic_cast<HurtboxComponent*>(area);
    if (_exploded || hurtbox == nullptr || !hurtbox->enabled() || hurtbox->team == team) return;
    if (graph() == nullptr) return;
    // Deferred, so spawning and pooling stay out of the overlap signal; if the grenade has
    // exploded by then, explode returns at once.
    graph()->call_deferred([this] { explode(); }, this);
}

void GrenadeProjectile::explode() {
    if (_exploded) return;
    _exploded = true;
    Pools* pools = Services::of(this).pools();
    if (blast_scene != nullptr && !cosmetic && pools != nullptr) {
        const Vector2 at = global_position() - Vector2(0.0f, BLAST_LIFT);
        if (Node* blast = pools->spawn(blast_scene, at)) {
            if (auto* blast_setup = dynamic_cast<BlastSetup*>(blast)) {
                blast_setup->setup(team, blast_damage);
            }
            // BlastArea::setup resets the slot to -1, so the owner's slot must be written after
            // it.
            if (blast->has_property("owner_slot")) blast->set("owner_slot", owner_slot);
        }
    }
    _give_back();
}

void GrenadeProjectile::_end_silently() {
    // Makes an already queued explode do nothing until the next launch; has_exploded then reads
    // true although there was no blast.
    _exploded = true;
    _give_back();
}

void GrenadeProjectile::_give_back() {
    Pools::give_back(this);
}

}  // namespace tarvik
