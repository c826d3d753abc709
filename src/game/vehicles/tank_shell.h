// TankShell: the mini tank's shot. It flies as a projectile and, however it ends but by
// leaving the screen or its safety range, splashes: a small radial blast that spares the
// target it hit directly.
#pragma once

#include "engine/object/object.h"
#include "game/components/components_fwd.h"
#include "game/projectiles/projectile.h"

namespace tarvik {

class TankShell : public Projectile {
    TARVIK_CLASS(TankShell, Projectile)

public:
    TankShell();
    ~TankShell() override;
    static void bind(ClassBuilder<TankShell>& b);

    double splash_radius = 18.0;
    int splash_damage = 2;
    double splash_shake = 1.0;

    void launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                Damage::Team team) override;
    /// Stops the shell and splashes at the end of the frame, impact or not; no impact scene.
    void despawn(bool with_impact = true) override;

    /// The hurtbox the shell hit directly; null before a hit or once that hurtbox is gone.
    HurtboxComponent* direct_hit() const;

protected:
    void _on_hit_landed(HurtboxComponent* hurtbox) override;

private:
    void _detonate();

    Ref<HurtboxComponent> _direct_hit;
};

}  // namespace tarvik
