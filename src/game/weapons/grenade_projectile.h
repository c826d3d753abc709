// GrenadeProjectile: a bouncing body with a fuse, the hand grenade and any weapon's lobbed
// charge. It flies under its own gravity, spins the way it flies, bounces a set number of times
// and explodes into its blast scene on the next contact, at the end of its fuse or when its
// "Sensor" area touches a hurtbox of the other team. A grenade leaving the screen vanishes
// without a blast; one launched where the process is not the authority never makes one.
#pragma once

#include <limits>
#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/physics_fwd.h"
#include "engine/resource/resource_fwd.h"
#include "game/core/damage.h"
#include "game/core/ticks.h"
#include "game/projectiles/launchable.h"

namespace tarvik {

class GrenadeProjectile : public KinematicBody, public Launchable {
    TARVIK_CLASS(GrenadeProjectile, KinematicBody)

public:
    static constexpr double NO_PASS_X = std::numeric_limits<double>::quiet_NaN();
    /// The blast appears this far above the point of explosion, px.
    static constexpr float BLAST_LIFT = 4.0f;
    static constexpr const char* SENSOR_NAME = "Sensor";

    GrenadeProjectile();
    ~GrenadeProjectile() override;
    static void bind(ClassBuilder<GrenadeProjectile>& b);

    // Settings.
    std::shared_ptr<SceneAsset> blast_scene;
    double fuse_time = 1.6;
    int max_bounces = 1;
    double restitution = 0.45;
    double bounce_friction = 0.75;
    double spin_speed = 14.0;  ///< radians per second
    double launch_lift = 0.0;  ///< px/s
    std::string bounce_sound_key = "grenade_bounce";

    // Flight state, reset by launch.
    Damage::Team team = Damage::Team::PLAYER;
    double fall_acceleration = 0.0;  ///< px/s², downward
    int blast_damage = 0;
    int owner_slot = -1;
    bool cosmetic = false;

    void launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                Damage::Team p_team) override;
    /// Collides with one-way floors only until beyond `x`, so it crosses the wall of low cover
    /// and still lands on platforms. Nothing when it has no horizontal speed.
    void pass_world_until_x(double x) override;
    void add_velocity(Vector2 extra);
    /// Once only: the blast (unless cosmetic or without a blast scene), then back to the pools.
    void explode();

    double fuse_left() const { return _fuse.seconds_left(); }
    int bounces() const { return _bounces; }
    bool has_exploded() const { return _exploded; }
    double pass_x() const { return _pass_x; }

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    OverlapArea* _sensor() const;
    void _set_sensor_mask();
    void _on_sensor_entered(OverlapArea* area);
    void _end_world_passage_beyond_cover();
    void _bounce(Vector2 normal);
    void _end_silently();
    void _give_back();

    Countdown _fuse;
    int _bounces = 0;
    bool _exploded = false;
    double _pass_x = NO_PASS_X;
};

}  // namespace tarvik
