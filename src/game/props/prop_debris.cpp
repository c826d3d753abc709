/*
 * Moves a chunk by plain arithmetic, without collision tests. launch clears what an earlier flight
 * left in the pooled node, and _physics_process then moves, bounces and fades it until its
 * lifetime is up.
 */
#include "game/props/prop_debris.h"

#include <algorithm>

#include "engine/core/rng.h"
#include "engine/render/color_rect.h"
#include "game/services/pools.h"

namespace tarvik {

namespace {

// Spin is a look only; nothing compares it across peers.
Rng& spin_rng() {
    static Rng rng{0xdeb215u};
    return rng;
}

}  // namespace

PropDebris::PropDebris() {
    set_physics_process(true);
}

void PropDebris::bind(ClassBuilder<PropDebris>& b) {
    b.property("gravity", &PropDebris::gravity).property("lifetime", &PropDebris::lifetime);
}

void PropDebris::launch(Vector2 p_velocity, Color color, Vector2 chunk_size) {
    _velocity = p_velocity;
    _spin = spin_rng().randf_range(-MAX_SPIN, MAX_SPIN);
    _age = 0.0;
    _bounced = false;
    _ended = false;
    // The floor hangs on the current position, so the chunk must be placed before launch.
    _floor_y = position().y + FLOOR_DROP;
    set_modulate(Color(1.0f, 1.0f, 1.0f, 1.0f));
    set_rotation(0.0f);
    if (auto* chunk = get_node_as<ColorRect>("Chunk")) {
        chunk->color = color;
        chunk->size = chunk_size;
        // Half the size back centres the rectangle on the node, so it spins about its middle: a 4
        // by 2 chunk sits at (-2, -1).
        chunk->set_position(chunk_size * -0.5f);
    }
}

void PropDebris::_physics_process(double delta) {
    if (_ended) return;
    _age += delta;
    _velocity.y += static_cast<float>(gravity * delta);
    Vector2 at = position() + _velocity * static_cast<float>(delta);
    set_rotation(rotation() + _spin * static_cast<float>(delta));
    if (!_bounced && _velocity.y > 0.0f && at.y >= _floor_y) {
        at.y = _floor_y;
        // A chunk falling at 200 px/s and drifting at 50 leaves the floor at 60 upward and 20
        // across; after this one bounce it falls past the floor.
        _velocity = {BOUNCE_KEEP_X * _velocity.x, -BOUNCE_KEEP_Y * _velocity.y};
        _spin *= 0.5f;
        _bounced = true;
    }
    set_position(at);
    // With a lifetime of 0.9 the chunk stays opaque up to 0.65 s; at 0.8 s alpha is 0.1 / 0.25 =
    // 0.4.
    const double alpha = std::clamp((lifetime - _age) / FADE_TIME, 0.0, 1.0);
    set_modulate(Color(1.0f, 1.0f, 1.0f, static_cast<float>(alpha)));
    if (_age >= lifetime) {
        // The flag stops later steps from giving the same node back twice.
        _ended = true;
        Pools::give_back(this);
    }
}

}  // namespace tarvik
