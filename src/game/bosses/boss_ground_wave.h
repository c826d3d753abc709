// BossGroundWave: a pooled shock wave that runs along the floor from a boss's impact, hurting a
// player it reaches once per contact, fading as it goes; a wall or step it meets ends it.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "game/components/hitbox_component.h"
#include "game/services/poolable.h"

namespace tarvik {

class BossGroundWave : public HitboxComponent, public Poolable {
    TARVIK_CLASS(BossGroundWave, HitboxComponent)

public:
    static constexpr int DRAW_ORDER = 18;
    /// Lowest opacity, at the end of its travel.
    static constexpr double END_FADE = 0.4;

    BossGroundWave();
    static void bind(ClassBuilder<BossGroundWave>& b);

    double default_speed = 150.0;
    double default_travel = 260.0;
    /// px: the crest's height.
    double wave_height = 10.0;
    Color color{1.0f, 0.75f, 0.3f, 1.0f};

    float direction_x = -1.0f;
    double speed = 150.0;
    double travel = 260.0;

    /// Called right after the wave leaves the pool: the sign of `direction` (left for 0), and
    /// the defaults for a speed or travel of 0 or less.
    void setup(float direction, double wave_speed = -1.0, double wave_travel = -1.0);
    void on_pool_release() override;

    double travelled() const { return _travelled; }
    double fade() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void _end();

    double _travelled = 0.0;
    double _age = 0.0;
    bool _ended = false;
};

}  // namespace tarvik
