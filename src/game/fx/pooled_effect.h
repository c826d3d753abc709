// PooledEffect: base of short self-timed visuals taken from Pools. Each spawn restarts the
// particle emitters and the "Sprite" animation below it, plays its sound, and the effect gives
// itself back to the pool once it is `lifetime` old.
#pragma once

#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "game/services/poolable.h"

namespace tarvik {

class Particles;

class PooledEffect : public Transformable, public Poolable {
    TARVIK_CLASS(PooledEffect, Transformable)

public:
    PooledEffect();
    static void bind(ClassBuilder<PooledEffect>& b);

    double lifetime = 0.6;
    std::string sound_key;
    /// Particle counts follow the effects factor of GameFeel.
    bool scale_with_effects = true;
    /// Rotation given back on release, for effects their spawner turns to a direction.
    double rest_rotation = 0.0;
    /// Set by a spawner before the spawn hook: no sound (and for explosions no feel or damage).
    bool feedback_muted = false;

    void on_pool_spawn() override;
    void on_pool_release() override;
    /// Age over lifetime, clamped to 0..1.
    double progress() const;
    double age() const { return _age; }
    /// The authored amount times the factor, halves away from zero, never below 1.
    static int scaled_amount(int authored, double factor);

protected:
    void _process(double delta) override;
    /// Runs at the end of every spawn.
    virtual void _start() {}
    /// Runs every frame before the lifetime test.
    virtual void _tick(double /*delta*/) {}
    /// Gives this node back to the pool (freed when there is no pool).
    void _release_self();

private:
    struct Emitter {
        Ref<Particles> particles;
        int authored = 1;
    };
    void _find_emitters(Node& node);

    double _age = 0.0;
    bool _emitters_found = false;
    std::vector<Emitter> _emitters;
};

}  // namespace tarvik
