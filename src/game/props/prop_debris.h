// PropDebris: a small chunk thrown out of a destroyed prop. Pooled and drawn only where the
// process draws; it flies under gravity with a spin, bounces once on an imagined floor a little
// below where it started, fades over its last quarter second and goes back to the pool.
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "engine/render/transformable.h"
#include "game/services/poolable.h"

namespace tarvik {

class PropDebris : public Transformable, public Poolable {
    TARVIK_CLASS(PropDebris, Transformable)

public:
    /// Radians per second, either way.
    static constexpr float MAX_SPIN = 12.0f;
    /// The floor it bounces on, below its start.
    static constexpr float FLOOR_DROP = 6.0f;
    static constexpr float BOUNCE_KEEP_X = 0.4f;
    static constexpr float BOUNCE_KEEP_Y = 0.3f;
    static constexpr double FADE_TIME = 0.25;

    PropDebris();
    static void bind(ClassBuilder<PropDebris>& b);

    /// px/s², downward.
    double gravity = 600.0;
    double lifetime = 0.9;

    void launch(Vector2 p_velocity, Color color, Vector2 chunk_size = {3.0f, 3.0f});

    Vector2 velocity() const { return _velocity; }
    double age() const { return _age; }
    bool bounced() const { return _bounced; }

protected:
    void _physics_process(double delta) override;

private:
    Vector2 _velocity;
    float _spin = 0.0f;
    double _age = 0.0;
    float _floor_y = 0.0f;
    bool _bounced = false;
    bool _ended = false;
};

}  // namespace tarvik
