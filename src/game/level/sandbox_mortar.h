// SandboxMortar: a hazard of the soldier's test ground. Where the game is decided, it lobs an
// enemy grenade at the nearest living soldier in range every few seconds, so armour can be
// lost and the soldier can die and respawn without any enemy behaviour.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class SandboxMortar : public Transformable {
    TARVIK_CLASS(SandboxMortar, Transformable)

public:
    /// The lob used when the target is out of the weapon's ballistic reach.
    static constexpr double FALLBACK_ANGLE_DEGREES = 45.0;

    SandboxMortar();
    static void bind(ClassBuilder<SandboxMortar>& b);

    /// The lobbed shot; its projectile scene, speed and gravity shape the arc.
    std::shared_ptr<WeaponData> weapon;
    /// Seconds between shots; 0 or less: the mortar stays silent.
    double interval = 4.0;
    /// Horizontal distance within which a soldier is a target, px.
    double range = 360.0;

    /// Unit direction of a low arc from `from` that lands at the height of `from` near `to`,
    /// for a shot of `speed` under `gravity` (45 degrees beyond reach or without gravity).
    static Vector2 lob_direction(Vector2 from, Vector2 to, double speed, double gravity);
    double cooldown() const { return _cooldown; }

protected:
    void _physics_process(double delta) override;

private:
    void _fire();

    double _cooldown = 0.0;
};

}  // namespace tarvik
