// LaserBeam: an instant beam. On its first step it measures itself once by a ray against the
// world (never past the grown screen edge or max_length), then hits every other-team hurtbox
// in its rectangle once and fades out after pulse_time. It is a hitbox of its own, not a moving
// shot, so it takes no world passage.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/physics/physics_fwd.h"
#include "engine/render/render_fwd.h"
#include "game/components/hitbox_component.h"
#include "game/core/ticks.h"
#include "game/projectiles/launchable.h"

namespace tarvik {

class LaserBeam : public HitboxComponent, public Launchable {
    TARVIK_CLASS(LaserBeam, HitboxComponent)

public:
    LaserBeam();
    ~LaserBeam() override;
    static void bind(ClassBuilder<LaserBeam>& b);

    double thickness = 4.0;
    double pulse_time = 0.09;
    double max_length = 1200.0;
    Color outer_color{0.35f, 0.95f, 1.0f, 0.85f};
    Color core_color{0.95f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> beam_texture;        ///< art: tiled along the beam
    std::shared_ptr<SpriteFrames> impact_frames;  ///< art: "default" played at the far end

    void launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                Damage::Team team) override;
    void _draw(Canvas& canvas) override;

    Vector2 direction() const { return _direction; }
    double length() const { return _length; }
    double age() const { return _age.seconds(); }
    bool is_pending() const { return _pending; }
    bool is_cosmetic() const { return _cosmetic; }
    bool is_live() const { return _live; }
    /// 1 when fired, 0 at the end of the pulse.
    float fade() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    Vector2 _hit_direction(const HurtboxComponent& hurtbox) const override;

private:
    Collider* _shape() const;
    void _measure();
    void _on_hit_landed();
    void _end();
    void _draw_plain(Canvas& canvas, float fade) const;
    void _draw_art(Canvas& canvas, float fade) const;

    Vector2 _direction{1.0f, 0.0f};
    double _length = 0.0;
    Stopwatch _age;
    bool _pending = false;
    bool _live = false;  ///< launched and not yet ended
    bool _hit_registered = false;
    bool _cosmetic = false;
};

}  // namespace tarvik
