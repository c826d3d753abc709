/*
 * Moves a chunk by one ray per physics step, from its spawn until its lifetime ends and it goes
 * back to the pool. throw_chunk or eject may set its velocity and look beforehand; otherwise the
 * spawn hook rolls random ones. A hit either reflects the velocity or, on a floor, can end the
 * movement, while ageing and fading go on in both cases.
 */
#include "game/fx/debris.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/physics_world.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_graph.h"
#include "game/core/layers.h"
#include "game/services/audio_manager.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr float PI = std::numbers::pi_v<float>;
}  // namespace

// Seeding with the instance id gives chunks different random sequences.
Debris::Debris() : _draw_color(color), _rng(instance_id()) {
    set_physics_process(true);
}

void Debris::bind(ClassBuilder<Debris>& b) {
    b.property("chunk_size", &Debris::chunk_size)
        .property("color", &Debris::color)
        .property("gravity_force", &Debris::gravity_force)
        .property("bounce", &Debris::bounce)
        .property("friction", &Debris::friction)
        .property("spin", &Debris::spin)
        .property("lifetime", &Debris::lifetime)
        .property("fade_time", &Debris::fade_time)
        .property("default_velocity_x", &Debris::default_velocity_x)
        .property("default_velocity_y_min", &Debris::default_velocity_y_min)
        .property("default_velocity_y_max", &Debris::default_velocity_y_max)
        .property("eject_speed_x", &Debris::eject_speed_x)
        .property("eject_speed_y", &Debris::eject_speed_y)
        .property("bounce_sound_key", &Debris::bounce_sound_key)
        .property("bounce_sound_min_speed", &Debris::bounce_sound_min_speed);
}

void Debris::throw_chunk(Vector2 launch_velocity, Color tint, bool use_art) {
    _velocity = launch_velocity;
    // Only the tint's alpha decides: a black tint with alpha above 0 is used, a bright one with
    // alpha 0 is not.
    _draw_color = tint.a > 0.0f ? tint : color;
    if (use_art) {
        _pick_art();
    } else {
        // A reused chunk may still hold the texture of its last flight, which _draw would prefer
        // to the rectangle.
        _art.reset();
    }
    // Keeps on_pool_spawn from replacing this velocity and look with the defaults.
    _configured = true;
}

void Debris::eject(Vector2 shot_direction) {
    float side = shot_direction.x > 0.0f ? -1.0f : 1.0f;
    // A purely vertical shot has no opposite side, so a coin toss picks one.
    if (shot_direction.x == 0.0f) side = _rng.randf() < 0.5f ? -1.0f : 1.0f;
    // Negative y is up, hence the minus before the vertical speed.
    _velocity = Vector2(side * _rng.randf_range(eject_speed_x.x, eject_speed_x.y),
                        -_rng.randf_range(eject_speed_y.x, eject_speed_y.y));
    _draw_color = color;
    _pick_art();
    _configured = true;
}

void Debris::on_pool_spawn() {
    if (!_configured) {
        const auto vx = static_cast<float>(default_velocity_x);
        _velocity = Vector2(_rng.randf_range(-vx, vx),
                            -_rng.randf_range(static_cast<float>(default_velocity_y_min),
                                              static_cast<float>(default_velocity_y_max)));
        _draw_color = color;
        _pick_art();
    }
    _age = 0.0;
    _sounded = false;
    _resting = false;
    // The previous flight may have faded the alpha to almost 0; the other channels keep their
    // values.
    Color opaque = modulate();
    opaque.a = 1.0f;
    set_modulate(opaque);
    set_rotation(_rng.randf_range(0.0f, TAU));
}

void Debris::on_pool_release() {
    // Without this, the next spawn that sets nothing would repeat the old velocity instead of
    // rolling a new one.
    _configured = false;
}

void Debris::_pick_art() {
    const auto* picked = _rng.pick(art_textures);
    _art = picked != nullptr ? *picked : nullptr;
}

void Debris::_physics_process(double delta) {
    _age += delta;
    if (_age >= lifetime) {
        Pools::give_back(this);
        return;
    }
    const double left = lifetime - _age;
    // With the default 1.6 lifetime and 0.35 fade, fading starts at age 1.25; with 0.07 left, the
    // alpha is 0.2.
    if (left <= fade_time) {
        Color faded = modulate();
        faded.a = static_cast<float>(std::clamp(left / std::max(fade_time, 0.001), 0.0, 1.0));
        set_modulate(faded);
    }
    // Comes after the ageing above, so a chunk at rest still fades and returns to the pool.
    if (_resting) return;
    _velocity.y += static_cast<float>(gravity_force * delta);
    const Vector2 motion = _velocity * static_cast<float>(delta);
    RayResult hit;
    if (SceneGraph* tree = graph()) {
        _ray.from = global_position();
        _ray.to = _ray.from + motion;
        // One-way floors are tested only while falling, so a rising chunk passes up through them.
        _ray.collision_mask = Layers::WORLD | (_velocity.y > 0.0f ? Layers::ONE_WAY : 0u);
        hit = tree->extension<PhysicsWorld>().intersect_ray(_ray);
    }
    if (!hit.hit) {
        set_global_position(global_position() + motion);
        const float turn = static_cast<float>(spin * delta);
        set_rotation(rotation() + (_velocity.x >= 0.0f ? turn : -turn));
        return;
    }
    _bounce_off(hit, _velocity.length());
}

void Debris::_bounce_off(const RayResult& hit, float speed_before) {
    // Places the chunk just off the surface so that the next ray does not start on it. The rest of
    // this step's motion is dropped.
    set_global_position(hit.position + hit.normal);
    // A bounce that is too slow leaves _sounded false, so a later, faster one can still play the
    // sound, once per flight.
    if (!_sounded && speed_before >= bounce_sound_min_speed && !bounce_sound_key.empty()) {
        _sounded = true;
        if (AudioManager* audio = Services::of(this).audio_manager()) {
            audio->play_sfx(bounce_sound_key, -6.0, 0.15);
        }
    }
    const auto keep = static_cast<float>(bounce);
    // Floors damp each axis on its own. At the default bounce of 0.4, a fall at 200 rebounds at 80
    // and flies on, while one at 70 gives 28, below REST_SPEED, and the chunk stops.
    if (hit.normal.y < -0.5f) {
        _velocity = Vector2(_velocity.x * static_cast<float>(friction), -_velocity.y * keep);
        if (std::abs(_velocity.y) < REST_SPEED) {
            _velocity = Vector2();
            _resting = true;
            _lie_flat();
        }
        return;
    }
    // Mirrors the velocity about the surface, then damps it: (100, 0) against a wall with normal
    // (-1, 0) gives along -100, a reflection of (-100, 0) and, at bounce 0.4, (-40, 0).
    const float along = _velocity.dot(hit.normal);
    _velocity = (_velocity - hit.normal * (2.0f * along)) * keep;
}

void Debris::_lie_flat() {
    // remainder brings the angle into -PI to PI, so full turns do not matter; the chunk then snaps
    // to upright or upside down, whichever is nearer.
    const float wrapped = std::remainder(rotation(), TAU);
    set_rotation(std::abs(wrapped) <= PI * 0.5f ? 0.0f : PI);
}

void Debris::_draw(Canvas& canvas) {
    if (has_node("Sprite")) return;
    if (_art) {
        const Vector2 size = _art->size();
        // Rounding keeps the offset on whole pixels for odd sizes: a width of 5 gives -3, not
        // -2.5.
        canvas.draw_texture(*_art, Vector2(std::round(-size.x * 0.5f), std::round(-size.y * 0.5f)));
        return;
    }
    canvas.draw_rect(Rect2(-chunk_size * 0.5f, chunk_size), _draw_color);
}

}  // namespace tarvik
