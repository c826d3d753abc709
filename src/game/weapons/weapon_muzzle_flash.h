// WeaponMuzzleFlash: the brief flame where a shot leaves the gun. Pooled, left where it was
// spawned (it does not follow the gun) and turned by the handler to the shot's direction.
#pragma once

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/object/object.h"
#include "game/fx/pooled_effect.h"

namespace tarvik {

class WeaponMuzzleFlash : public PooledEffect {
    TARVIK_CLASS(WeaponMuzzleFlash, PooledEffect)

public:
    static constexpr int DRAW_ORDER = 6;
    static constexpr float MIN_SCALE = 0.8f;
    static constexpr float MAX_SCALE = 1.15f;

    WeaponMuzzleFlash();
    static void bind(ClassBuilder<WeaponMuzzleFlash>& b);

    double length = 7.0;
    double width = 4.0;
    Color color{1.0f, 0.9f, 0.45f, 1.0f};
    Color core_color{1.0f, 1.0f, 0.9f, 1.0f};
    /// Draws the flame shape itself; off when a "Sprite" child shows the art.
    bool draw_placeholder = true;

    /// The size draws, shared by all flashes (purely visual; tests seed it).
    static Rng& rng() { return _rng; }

protected:
    void _start() override;
    void _draw(Canvas& canvas) override;

private:
    static Rng _rng;
};

}  // namespace tarvik
