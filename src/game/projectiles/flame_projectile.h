// FlameProjectile: a flame puff that slows down, grows and burns out after a short life,
// ending without impact. It draws its frame set turning to smoke, or a glowing disc without
// art.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "game/core/ticks.h"
#include "game/projectiles/projectile.h"

namespace tarvik {

class FlameProjectile : public Projectile {
    TARVIK_CLASS(FlameProjectile, Projectile)

public:
    FlameProjectile();
    ~FlameProjectile() override;
    static void bind(ClassBuilder<FlameProjectile>& b);

    double start_scale = 0.4;
    double end_scale = 1.7;
    double drag = 2.2;  ///< share of the velocity lost per second
    double max_lifetime = 0.42;
    double radius = 5.0;  ///< of the puff drawn without art
    Color color_start{1.0f, 0.95f, 0.5f, 1.0f};
    Color color_mid{1.0f, 0.45f, 0.1f, 0.95f};
    Color color_end{0.25f, 0.2f, 0.2f, 0.0f};
    std::shared_ptr<SpriteFrames> frames;  ///< art: the animation "default"
    double frame_time = 0.06;
    double art_scale_start = 0.7;
    double art_scale_end = 1.6;
    double art_fade_from = 0.55;  ///< share of the life after which the art turns to smoke
    Color art_smoke_color{0.35f, 0.28f, 0.25f, 0.0f};

    /// Highest frame phase a puff may start at, so neighbouring puffs do not flicker in step.
    static constexpr int MAX_PHASE = 3;

    void launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                Damage::Team team) override;
    void _draw(Canvas& canvas) override;

    double life() const { return _life.seconds(); }
    int phase() const { return _phase; }
    /// Life over max_lifetime, clamped to 0..1.
    double life_share() const;

protected:
    void _physics_process(double delta) override;

private:
    void _draw_art(Canvas& canvas, float t) const;
    void _draw_plain(Canvas& canvas, float t) const;

    Stopwatch _life;
    int _phase = 0;
};

}  // namespace tarvik
