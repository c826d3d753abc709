// ExplosionChain: a pooled node that sets off a series of explosions over a short time at random
// points of a rectangle around it, the last one big in the middle, then gives itself back.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "game/services/poolable.h"

namespace tarvik {

class ExplosionChain : public Transformable, public Poolable {
    TARVIK_CLASS(ExplosionChain, Transformable)

public:
    ExplosionChain();
    static void bind(ClassBuilder<ExplosionChain>& b);

    /// Explosion scene paths; "" for none.
    std::string small_scene;
    std::string medium_scene;
    std::string big_scene;
    int count = 8;
    double interval = 0.11;
    /// Width and height of the rectangle, centred on the chain, in which the blasts fall.
    Vector2 area{64.0f, 40.0f};
    /// Every this many blasts a medium one; 0 for never.
    int medium_every = 3;
    bool final_big = true;

    /// Overrides for the next spawn: count above 0, interval 0 or more, area not (0, 0).
    void configure(Vector2 new_area, int new_count, double new_interval);

    void on_pool_spawn() override;
    void on_pool_release() override;

    int blasts_left() const { return _left; }

protected:
    void _process(double delta) override;

private:
    void _blast();

    int _override_count = -1;
    double _override_interval = -1.0;
    Vector2 _override_area;
    int _left = 0;
    int _index = 0;
    double _timer = 0.0;
    double _interval = 0.11;
    Vector2 _area;
    Rng _rng;
};

}  // namespace tarvik
