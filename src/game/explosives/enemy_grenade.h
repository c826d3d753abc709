// EnemyGrenade: the fused grenade that enemies throw or drop. It falls under gravity, moves by
// ray tests against the world (one-way floors only catch it while it falls), bounces and
// rolls to rest, blinks red before its fuse ends and then bursts into its explosion scene;
// touching a target hurtbox bursts it at the end of that frame.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/physics/overlap_area.h"
#include "engine/resource/resource_fwd.h"
#include "game/core/damage.h"
#include "game/projectiles/launchable.h"
#include "game/services/poolable.h"

namespace tarvik {

class EnemyGrenade : public OverlapArea, public Launchable, public Poolable {
    TARVIK_CLASS(EnemyGrenade, OverlapArea)

public:
    static constexpr int DRAW_ORDER = 6;
    /// A hit normal with y below this is a floor.
    static constexpr float FLOOR_NORMAL_Y = -0.5f;
    static constexpr Color BLINK_COLOR{3.0f, 1.0f, 1.0f, 1.0f};

    EnemyGrenade();
    ~EnemyGrenade() override;
    static void bind(ClassBuilder<EnemyGrenade>& b);

    // --- Settings ---
    double fuse_time = 1.3;
    /// Factor on the reflected velocity at each bounce.
    double bounce = 0.4;
    /// Factor on the horizontal speed at a bounce off a floor.
    double ground_friction = 0.6;
    /// px/s, downward.
    double max_fall_speed = 420.0;
    /// px/s: slower than this after a bounce means at rest.
    double rest_speed = 25.0;
    /// Radians per second per px/s of horizontal speed.
    double spin_factor = 0.05;
    std::shared_ptr<SceneAsset> explosion_scene;
    double explosion_radius = 22.0;
    /// Fuse left when the blinking starts.
    double blink_time = 0.6;
    /// Length of each blink phase.
    double blink_interval = 0.06;

    // --- Run-time state, set by launch ---
    Vector2 velocity;
    /// px/s², downward.
    double gravity_accel = 600.0;
    int damage = 1;
    Damage::Team team = Damage::Team::ENEMY;

    void launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                Damage::Team shot_team) override;
    /// Bursts now, once: spawns the configured explosion and goes back to its pool.
    void detonate();
    void on_pool_release() override;

    bool is_armed() const { return _armed; }
    double fuse_left() const { return _fuse; }

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _move(Vector2 motion);
    void _update_blink();
    void _on_area_entered(OverlapArea* area);
    void _release_self();

    double _fuse = 0.0;
    bool _armed = false;
};

}  // namespace tarvik
