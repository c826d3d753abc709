// Projectile: the moving shot, a hitbox that flies by its own velocity with optional
// acceleration, homing, gravity, a fading short range and a passage through world geometry
// behind low cover. It ends at walls and hits (with its impact), at its range, or silently when
// it leaves the shared screen rectangle. Off the authority it is cosmetic: it flies and ends
// the same way but hits nothing and spawns no impact.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/resource/resource_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "game/components/hitbox_component.h"
#include "game/core/core_fwd.h"
#include "game/projectiles/launchable.h"

namespace tarvik {

class Projectile : public HitboxComponent, public Launchable {
    TARVIK_CLASS(Projectile, HitboxComponent)

public:
    /// The screen rectangle is grown by this on every side before any leaving test.
    static constexpr float FRAME_MARGIN = 16.0f;

    Projectile();
    ~Projectile() override;
    static void bind(ClassBuilder<Projectile>& b);

    // Settings (scene values).
    std::shared_ptr<SceneAsset> impact_scene;  ///< spawned where the shot ends by impact
    bool short_range = false;  ///< ends at the weapon's projectile_range, fading before it
    double range_fade = 0.35;  ///< share of the range, at its end, over which it fades
    std::shared_ptr<SceneAsset> range_end_scene;  ///< visual puff where a short range ends
    bool impact_on_range_end = false;
    double safety_range = 1600.0;      ///< longest path of any shot, px
    double launch_speed_factor = 1.0;  ///< launch speed as a share of the weapon's speed
    double acceleration = 0.0;         ///< px/s², up to the weapon's speed
    double homing_acquire_range = 220.0;
    Vector2 homing_aim_offset{0.0f, -17.0f};  ///< aim point relative to a target's origin

    // Flight state, reset by launch. A caller may overwrite `velocity` after launch.
    Vector2 velocity;
    double speed = 0.0;
    double max_distance = 0.0;
    double fall_acceleration = 0.0;  ///< px/s², downward
    bool pierce = false;
    double homing_turn_rate = 0.0;  ///< radians per second
    bool cosmetic = false;

    void launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                Damage::Team team) override;
    /// No effect on a shot without horizontal velocity.
    void pass_world_until_x(double x) override;
    /// Ends silently; nothing the second time.
    void vanish();
    /// Ends, with the impact scene when asked and the shot is not cosmetic; nothing the second
    /// time.
    virtual void despawn(bool with_impact = true);

    double traveled() const { return _traveled; }
    bool is_passing_world() const;

    /// Whether a point moving with `velocity` is leaving the grown screen rectangle. A
    /// `falls_back` mover may rise above it. False without a frame.
    static bool is_leaving_frame(const SceneGraph* tree, Vector2 at, Vector2 velocity,
                                 bool falls_back = false);
    /// Distance along the unit `direction` from `origin` to the grown screen rectangle's edge,
    /// at most `fallback` and never below 0; `fallback` without a frame.
    static double frame_exit_distance(const SceneGraph* tree, Vector2 origin, Vector2 direction,
                                      double fallback);
    /// The level's frame, cached for every shot and looked up again once it is gone.
    static CameraFrame* camera_frame(const SceneGraph* tree);

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    Vector2 _hit_direction(const HurtboxComponent& hurtbox) const override;
    virtual void _on_body_entered(Node* body);
    virtual void _on_hit_landed(HurtboxComponent* hurtbox);
    /// Gives the node back to the pools (freed when there are none).
    void _return_to_pool();
    /// The shot's layer and mask for its team and whether it is cosmetic.
    void _apply_layers();
    /// Forgets a pending world passage without giving the world back to the mask.
    void _drop_world_passage();

private:
    void _accelerate(double delta);
    void _home(double delta);
    void _fade();
    void _end_range();

    double _traveled = 0.0;
    double _target_speed = 0.0;
    bool _hit_registered = false;
    double _pass_x = 0.0;  ///< NaN while not passing
};

}  // namespace tarvik
