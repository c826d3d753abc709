/*
 * Runs a fixed pool of particle slots, each with its own emission time within the cycle. On each
 * step advance moves the live particles, spawns those whose time fell inside the step, and emits
 * `finished` once a stopped run has no survivors. _active mirrors the number of live slots, so
 * code that changes an `alive` flag must keep it in step. _draw turns the live slots into one
 * triangle list.
 */
#include "engine/render/particles.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace tarvik {

namespace {
constexpr int DEFAULT_AMOUNT = 8;
// Ages add up in floats while emission times are worked out in doubles; without this slack a
// particle could die one frame before its slot is due again, and a steady emitter flickers.
constexpr float LIFETIME_SLACK = 1e-4f;
}  // namespace

Particles::Particles() {
    set_amount(DEFAULT_AMOUNT);
    set_process(true);
}

Particles::~Particles() = default;

void Particles::bind(ClassBuilder<Particles>& b) {
    b.property("amount", &Particles::amount, &Particles::set_amount)
        .property("emitting", &Particles::is_emitting, &Particles::set_emitting)
        .property("one_shot", &Particles::one_shot)
        .property("lifetime", &Particles::lifetime, &Particles::set_lifetime)
        .property("explosiveness", &Particles::explosiveness, &Particles::set_explosiveness)
        .property("local_coords", &Particles::local_coords)
        .property("seed", &Particles::seed, &Particles::set_seed)
        .property("direction", &Particles::direction)
        .property("spread_degrees", &Particles::spread_degrees)
        .property("initial_velocity_min", &Particles::initial_velocity_min)
        .property("initial_velocity_max", &Particles::initial_velocity_max)
        .property("gravity", &Particles::gravity)
        .property("damping", &Particles::damping)
        .property("scale_min", &Particles::scale_min)
        .property("scale_max", &Particles::scale_max)
        .property("scale_curve_start", &Particles::scale_curve_start)
        .property("scale_curve_end", &Particles::scale_curve_end)
        .property("color", &Particles::color)
        .property("color_ramp_start", &Particles::color_ramp_start)
        .property("color_ramp_end", &Particles::color_ramp_end)
        .property("quad_size", &Particles::quad_size)
        .property("texture", &Particles::texture, &Particles::set_texture,
                  PROPERTY_STORED | PROPERTY_RESOURCE_PATH);
}

void Particles::set_amount(int amount) {
    // At least one slot remains, because _offset divides by amount().
    amount = math::clamp(amount, 1, MAX_AMOUNT);
    if (amount == this->amount()) return;
    _particles.resize(static_cast<size_t>(amount));
    _particles.shrink_to_fit();
    _vertices.clear();
    _vertices.shrink_to_fit();
    // Six vertices make the two triangles of a quad. Reserving them here lets _draw resize without
    // allocating.
    _vertices.reserve(static_cast<size_t>(amount) * 6);
    // Shrinking may have dropped live slots, so the count is taken afresh.
    _active = 0;
    for (const Particle& p : _particles) _active += p.alive ? 1 : 0;
}

void Particles::set_emitting(bool emitting) {
    if (emitting == _emitting) return;
    _emitting = emitting;
    if (emitting) {
        // Survivors of the previous run keep flying, and `finished` waits for them too.
        _cycle_time = 0.0;
        _finish_pending = true;
    }
}

void Particles::set_lifetime(float seconds) {
    // The floor keeps the cycle length above zero; advance and _emit_due both divide by it.
    _lifetime = std::isfinite(seconds) ? std::max(seconds, MIN_LIFETIME) : 1.0f;
}

void Particles::set_explosiveness(float value) {
    _explosiveness = std::isfinite(value) ? math::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void Particles::set_seed(int64_t seed) {
    _seed = seed;
    _rng.set_seed(static_cast<uint64_t>(seed));
}

void Particles::restart() {
    for (Particle& p : _particles) p.alive = false;
    _active = 0;
    _cycle_time = 0.0;
    _emitting = true;
    _finish_pending = true;
}

void Particles::_process(double delta) {
    advance(delta);
}

double Particles::_offset(int index) const {
    // With lifetime 1, 8 slots and explosiveness 0.5, slot 4 is due at 1 * 0.5 * 4 / 8 = 0.25
    // seconds.
    return static_cast<double>(_lifetime) * (1.0 - _explosiveness) * index / amount();
}

void Particles::advance(double delta) {
    // The negated test also turns away NaN, which would otherwise spread into ages and positions.
    if (!(delta > 0.0) || !std::isfinite(delta)) return;
    const auto dt = static_cast<float>(delta);
    // Existing particles move before new ones appear, since _spawn already moves a newcomer by its
    // own share of the step.
    for (Particle& p : _particles) {
        if (!p.alive) continue;
        _move(p, dt);
        if (!p.alive) --_active;
    }
    if (_emitting) {
        const double to = _cycle_time + delta;
        _emit_due(_cycle_time, to);
        // Slot offsets stay below one lifetime, so nothing of the cycle is left to emit here.
        if (one_shot && to >= _lifetime) {
            _emitting = false;
        } else {
            // Keeping the remainder, not zero, holds the emission rhythm steady across the wrap.
            _cycle_time = std::fmod(to, static_cast<double>(_lifetime));
        }
    }
    if (!_emitting && _active == 0 && _finish_pending) {
        // Cleared before emitting, so a handler that calls restart() sets it for the new run and
        // it stays set.
        _finish_pending = false;
        finished.emit();
    }
}

void Particles::_emit_due(double from, double to) {
    const double cycle = _lifetime;
    for (int i = 0; i < amount(); ++i) {
        const double offset = _offset(i);
        // The latest emission time of this slot inside [from, to); a frame longer than a
        // cycle emits each slot once, as its earlier particles would be dead already.
        double at = offset;
        if (one_shot) {
            // The range is half-open: a slot due exactly at `to` waits for the next step and is
            // not emitted twice.
            if (offset < from || offset >= to) continue;
        } else {
            // With cycle 1 and a step from 0.9 to 1.2, offset 0.125 gives ceil(1.075) - 1 = 1, so
            // it is due at 1.125 and spawns 0.075 seconds old. Offset 0.875 gives 0 turns and
            // 0.875, before the step, so it is skipped. Negative turns mean the slot's first time
            // has not come yet.
            const double turns = std::ceil((to - offset) / cycle) - 1.0;
            at = offset + turns * cycle;
            if (turns < 0.0 || at < from) continue;
        }
        Particle& p = _particles[static_cast<size_t>(i)];
        const bool was_alive = p.alive;
        _spawn(p, static_cast<float>(to - at));
        // The slot may still have been alive, or the newcomer may die at once in a step longer
        // than its life, so only the difference is added.
        _active += (p.alive ? 1 : 0) - (was_alive ? 1 : 0);
    }
}

void Particles::_spawn(Particle& p, float age) {
    // Always three draws per particle, in this order, so the sequence stays repeatable.
    const float spread = math::deg_to_rad(spread_degrees);
    const float angle = direction.angle() + _rng.randf_range(-spread, spread);
    const float speed = _rng.randf_range(initial_velocity_min, initial_velocity_max);
    p.scale = _rng.randf_range(scale_min, scale_max);
    p.velocity = Vector2::from_angle(angle) * speed;
    p.position = {};
    if (!local_coords) {
        // Turned and mirrored with the emitter, but not stretched by its scale.
        const Transform2D& g = global_transform();
        // Normalised axes drop the scale but keep its sign: with g.x = (-2, 0), velocity (100, 0)
        // becomes (-100, 0).
        p.velocity = g.x.normalized() * p.velocity.x + g.y.normalized() * p.velocity.y;
        p.position = g.origin;
    }
    p.age = 0.0f;
    p.alive = true;
    // It was due part-way through the frame: it has been flying since then.
    if (age > 0.0f) _move(p, age);
}

void Particles::_move(Particle& p, float dt) const {
    p.age += dt;
    if (p.age >= _lifetime + LIFETIME_SLACK) {
        p.alive = false;
        return;
    }
    p.velocity += gravity * dt;
    if (damping > 0.0f) {
        const float speed = p.velocity.length();
        // At speed 100, damping 30 and dt 0.5 the factor is 85 / 100. The floor of zero stops a
        // particle instead of reversing it, and the speed test avoids dividing by zero.
        if (speed > 0.0f) p.velocity *= std::max(speed - damping * dt, 0.0f) / speed;
    }
    p.position += p.velocity * dt;
}

void Particles::_draw(Canvas& canvas) {
    if (_active == 0) return;
    // World positions are taken back into the emitter's frame for drawing; local ones are there
    // already.
    const Transform2D to_local = local_coords ? Transform2D() : global_transform().affine_inverse();
    const Vector2 size = _texture ? _texture->size() : quad_size;
    // Room for every slot, kept from frame to frame: the quads are written into it in place.
    _vertices.resize(_particles.size() * 6);
    DrawVertex* end = _vertices.data();
    for (const Particle& p : _particles) {
        if (p.alive) end = _add_quad(p, to_local, size, end);
    }
    // Only the part up to `end` is passed on; the vertices after it belong to no live particle.
    canvas.draw_triangles({_vertices.data(), end}, _texture.get());
}

DrawVertex* Particles::_add_quad(const Particle& p, const Transform2D& to_local, Vector2 size,
                                 DrawVertex* out) const {
    // Age may exceed the lifetime by the slack, so the ratio is held at 1.
    const float t = math::clamp(p.age / _lifetime, 0.0f, 1.0f);
    const float scale = p.scale * math::lerp(scale_curve_start, scale_curve_end, t);
    const Vector2 half = size * (scale * 0.5f);
    const Color tint = color * color_ramp_start.lerp(color_ramp_end, t);
    // Corners run a, b, c, d around the quad, which is split along a-c into triangles a-b-c and
    // a-c-d.
    const Vector2 a = to_local.xform(p.position - half);
    const Vector2 b = to_local.xform({p.position.x + half.x, p.position.y - half.y});
    const Vector2 c = to_local.xform(p.position + half);
    const Vector2 d = to_local.xform({p.position.x - half.x, p.position.y + half.y});
    *out++ = {a, {0.0f, 0.0f}, tint};
    *out++ = {b, {1.0f, 0.0f}, tint};
    *out++ = {c, {1.0f, 1.0f}, tint};
    *out++ = {a, {0.0f, 0.0f}, tint};
    *out++ = {c, {1.0f, 1.0f}, tint};
    *out++ = {d, {0.0f, 1.0f}, tint};
    return out;
}

}  // namespace tarvik
