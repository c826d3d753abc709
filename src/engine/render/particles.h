// Particles: a CPU particle emitter for sparks, smoke and gibs. `amount` particles are emitted
// per cycle of `lifetime` seconds, spread over the cycle or bunched at its start by
// `explosiveness`; each flies from the emitter at a random angle and speed, falls under gravity,
// slows by damping, and is drawn as a quad (textured or plain) whose scale and colour follow
// its age. The random draws come from our seeded Rng, so a seed and the same frames give the
// same particles. Particle storage is allocated when the amount changes, never per frame.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/render_fwd.h"
#include "engine/render/transformable.h"

namespace tarvik {

class Particles : public Transformable {
    TARVIK_CLASS(Particles, Transformable)

public:
    static constexpr int MAX_AMOUNT = 10000;
    static constexpr float MIN_LIFETIME = 0.001f;

    /// One particle, in world coordinates unless the emitter uses local coordinates.
    struct Particle {
        Vector2 position;
        Vector2 velocity;  ///< pixels per second
        float age = 0.0f;  ///< seconds since it was emitted
        float scale = 1.0f;
        bool alive = false;
    };

    Particles();
    ~Particles() override;
    static void bind(ClassBuilder<Particles>& b);

    // --- emission -------------------------------------------------------------------------------
    /// Particles per cycle, 1..MAX_AMOUNT; may change while running (live particles in the
    /// slots kept go on).
    int amount() const { return static_cast<int>(_particles.size()); }
    void set_amount(int amount);
    bool is_emitting() const { return _emitting; }
    /// Turning emission on starts a new cycle; turning it off lets live particles finish.
    void set_emitting(bool emitting);
    /// Emits a single cycle, then stops emitting; `finished` follows once the last particle dies.
    bool one_shot = false;
    /// Seconds a particle lives, which is also the length of a cycle.
    float lifetime() const { return _lifetime; }
    void set_lifetime(float seconds);
    /// 0 spreads a cycle's particles evenly over it, 1 emits them all at its start.
    float explosiveness() const { return _explosiveness; }
    void set_explosiveness(float value);
    /// Off: particles live in world coordinates and stay behind when the emitter moves.
    bool local_coords = false;
    /// Restarts the random sequence.
    int64_t seed() const { return _seed; }
    void set_seed(int64_t seed);
    /// Clears every particle and starts emitting a new cycle (the random sequence goes on).
    void restart();

    // --- motion ---------------------------------------------------------------------------------
    /// Emission direction in the emitter's frame (mirrored and turned with it).
    Vector2 direction{1.0f, 0.0f};
    /// Each particle's angle lies within plus or minus this of the direction.
    float spread_degrees = 45.0f;
    float initial_velocity_min = 0.0f;  ///< pixels per second
    float initial_velocity_max = 0.0f;
    Vector2 gravity;  ///< pixels per second squared
    /// Speed lost per second, in pixels per second squared (never reverses a particle).
    float damping = 0.0f;

    // --- look -----------------------------------------------------------------------------------
    float scale_min = 1.0f;  ///< initial scale, picked per particle
    float scale_max = 1.0f;
    /// Scale multiplier at birth and at death, interpolated over the particle's life.
    float scale_curve_start = 1.0f;
    float scale_curve_end = 1.0f;
    Color color;
    /// Colour multiplier at birth and at death (a two-stop gradient over the life).
    Color color_ramp_start;
    Color color_ramp_end;
    /// Size of an untextured quad at scale 1, in pixels.
    Vector2 quad_size{2.0f, 2.0f};
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    // --- running --------------------------------------------------------------------------------
    /// Moves the emitter on by `delta` seconds (the per-frame callback calls it).
    void advance(double delta);
    int active_count() const { return _active; }
    /// Every slot, dead ones included, in emission order.
    std::span<const Particle> particles() const { return _particles; }

    void _draw(Canvas& canvas) override;

    /// Emission ended (a one-shot cycle was done, or emitting was turned off) and the last
    /// particle died. Emitted once per run.
    Signal<> finished;

protected:
    void _process(double delta) override;

private:
    /// When slot `index` emits, in seconds after the start of a cycle.
    double _offset(int index) const;
    void _emit_due(double from, double to);
    void _spawn(Particle& p, float age);
    void _move(Particle& p, float dt) const;
    /// Writes the particle's six vertices at `out`; returns the end of them.
    DrawVertex* _add_quad(const Particle& p, const Transform2D& to_local, Vector2 size,
                          DrawVertex* out) const;

    std::vector<Particle> _particles;
    std::vector<DrawVertex> _vertices;
    std::shared_ptr<Texture> _texture;
    Rng _rng;
    int64_t _seed = 0;
    double _cycle_time = 0.0;  ///< seconds into the current cycle
    float _lifetime = 1.0f;
    float _explosiveness = 0.0f;
    int _active = 0;
    bool _emitting = true;
    /// A run started and `finished` has not been emitted for it yet.
    bool _finish_pending = true;
};

}  // namespace tarvik
