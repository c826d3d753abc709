// Debris: a small pooled chunk (gib, rubble, spent casing) that flies, falls, bounces off the
// world, comes to rest, fades and gives itself back to the pool. Without art it draws a plain
// rectangle; a child named "Sprite" replaces the drawing altogether.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/object/object.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/render_fwd.h"
#include "engine/render/transformable.h"
#include "game/services/poolable.h"

namespace tarvik {

class Debris : public Transformable, public Poolable {
    TARVIK_CLASS(Debris, Transformable)

public:
    /// Below this vertical speed (either way) after a ground bounce the chunk lies still.
    static constexpr float REST_SPEED = 30.0f;

    Debris();
    static void bind(ClassBuilder<Debris>& b);

    Vector2 chunk_size{3.0f, 3.0f};
    Color color{0.45f, 0.4f, 0.32f, 1.0f};
    double gravity_force = 620.0;
    double bounce = 0.4;
    double friction = 0.6;
    double spin = 14.0;
    double lifetime = 1.6;
    double fade_time = 0.35;
    double default_velocity_x = 90.0;
    double default_velocity_y_min = 120.0;
    double default_velocity_y_max = 240.0;
    Vector2 eject_speed_x{30.0f, 70.0f};
    Vector2 eject_speed_y{90.0f, 150.0f};
    std::string bounce_sound_key;
    double bounce_sound_min_speed = 80.0;
    std::vector<std::shared_ptr<Texture>> art_textures;

    /// Launches the chunk at the next spawn hook; a transparent tint means `color`.
    void throw_chunk(Vector2 launch_velocity, Color tint = Color(0.0f, 0.0f, 0.0f, 0.0f),
                     bool use_art = true);
    /// Flies off opposite to the shot's horizontal direction, upwards (a spent casing).
    void eject(Vector2 shot_direction);

    void on_pool_spawn() override;
    void on_pool_release() override;

    Vector2 velocity() const { return _velocity; }
    Color draw_color() const { return _draw_color; }
    bool is_resting() const { return _resting; }
    const Texture* art() const { return _art.get(); }
    /// The random sequence (tests seed it).
    Rng& rng() { return _rng; }

protected:
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void _pick_art();
    void _bounce_off(const RayResult& hit, float speed_before);
    void _lie_flat();

    Vector2 _velocity;
    double _age = 0.0;
    bool _configured = false;
    bool _sounded = false;
    bool _resting = false;
    Color _draw_color;
    std::shared_ptr<Texture> _art;
    RayQuery _ray;
    Rng _rng;
};

}  // namespace tarvik
