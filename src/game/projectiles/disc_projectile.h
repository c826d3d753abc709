// DiscProjectile: a returning disc. It slows to a stop at the weapon's range (or turns at the
// first wall), flies home to its shooter through walls and is caught there; as a piercing shot
// it can hit each target once on the way out and again on the way back.
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "game/projectiles/projectile.h"

namespace tarvik {

class DiscProjectile : public Projectile {
    TARVIK_CLASS(DiscProjectile, Projectile)

public:
    DiscProjectile();
    static void bind(ClassBuilder<DiscProjectile>& b);

    double return_speed = 320.0;         ///< px/s
    double return_acceleration = 900.0;  ///< px/s², how fast the velocity turns home
    double catch_radius = 12.0;
    Vector2 catch_offset{0.0f, -16.0f};  ///< catch point relative to the shooter's origin
    double spin_fps = 24.0;              ///< sprite frames per second

    /// Speed the disc keeps at most when it turns back.
    static constexpr float TURN_SPEED_CAP = 40.0f;

    void launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                Damage::Team team) override;

    bool is_returning() const { return _returning; }
    double reach() const { return _reach; }

protected:
    void _physics_process(double delta) override;
    void _process(double delta) override;
    void _on_body_entered(Node* body) override;

private:
    /// The player of owner_slot while it is in the scene; none for an enemy's disc.
    Transformable* _shooter() const;
    Vector2 _catch_point(const Transformable& shooter) const;
    void _slow_down(double delta);
    void _steer_home(double delta);
    void _turn_back();
    void _show_spin();

    bool _returning = false;
    double _reach = 1.0;
    double _spin = 0.0;
};

}  // namespace tarvik
