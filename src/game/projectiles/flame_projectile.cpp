/*
 * Flies a shot on the base projectile's movement and adds drag, growth and an age limit. Launching
 * restarts the age and picks a frame phase; each physics step then slows the velocity, lets the
 * base move the shot, and ages and rescales it if it is still active. Drawing changes no state: it
 * turns the age into a share from 0 to 1 and derives frame, size and colour from that.
 */
#include "game/projectiles/flame_projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/texture.h"

namespace tarvik {

namespace {

constexpr const char* ART_ANIMATION = "default";
constexpr Color CORE_COLOR{1.0f, 1.0f, 0.85f, 1.0f};
constexpr float CORE_RADIUS_SHARE = 0.45f;
constexpr float CORE_UNTIL = 0.4f;  ///< share of the life the hot core shows
constexpr float MIN_SCALE = 1e-4f;

/// Phases are looks only, so one generator for every puff keeps runs repeatable.
Rng& phase_rng() {
    // Built on first use and never reseeded, so a puff's phase depends only on how many were
    // launched before it.
    static Rng rng(0x466c616d65ULL);
    return rng;
}

}  // namespace

FlameProjectile::FlameProjectile() = default;
FlameProjectile::~FlameProjectile() = default;

void FlameProjectile::bind(ClassBuilder<FlameProjectile>& b) {
    b.property("start_scale", &FlameProjectile::start_scale)
        .property("end_scale", &FlameProjectile::end_scale)
        .property("drag", &FlameProjectile::drag)
        .property("max_lifetime", &FlameProjectile::max_lifetime)
        .property("radius", &FlameProjectile::radius)
        .property("color_start", &FlameProjectile::color_start)
        .property("color_mid", &FlameProjectile::color_mid)
        .property("color_end", &FlameProjectile::color_end)
        .property("frames", &FlameProjectile::frames, PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("frame_time", &FlameProjectile::frame_time)
        .property("art_scale_start", &FlameProjectile::art_scale_start)
        .property("art_scale_end", &FlameProjectile::art_scale_end)
        .property("art_fade_from", &FlameProjectile::art_fade_from)
        .property("art_smoke_color", &FlameProjectile::art_smoke_color);
}

void FlameProjectile::launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                             Damage::Team p_team) {
    Projectile::launch(origin, direction, weapon, p_team);
    _life.reset();
    _phase = static_cast<int>(phase_rng().randi_range(0, MAX_PHASE));
    // Must follow the base launch, which sets the scale back to 1.
    const auto s = static_cast<float>(start_scale);
    set_scale({s, s});
}

double FlameProjectile::life_share() const {
    // Written as a negated test so that NaN also counts as a life already used up, and nothing is
    // divided by zero.
    if (!(max_lifetime > 0.0)) return 1.0;
    return std::clamp(life() / max_lifetime, 0.0, 1.0);
}

void FlameProjectile::_physics_process(double delta) {
    if (!active) return;
    // Slows the shot before the base moves it. The floor at 0 keeps a long step from reversing the
    // flight: drag 2.2 over 0.5 s would give a factor of -0.1.
    velocity *= static_cast<float>(std::max(1.0 - drag * delta, 0.0));
    Projectile::_physics_process(delta);
    // The base step may have ended the shot and given it back to the pools, so it must not be aged
    // or ended here again.
    if (!active) return;
    _life.advance(delta);
    const double t = life_share();
    const auto s = static_cast<float>(start_scale + (end_scale - start_scale) * t);
    set_scale({s, s});
    if (_life.reached(max_lifetime)) despawn(false);  // a flame burns out, it never bursts
}

void FlameProjectile::_draw(Canvas& canvas) {
    const auto t = static_cast<float>(life_share());
    if (frames != nullptr && frames->frame_count(ART_ANIMATION) > 0) {
        _draw_art(canvas, t);
    } else {
        _draw_plain(canvas, t);
    }
}

void FlameProjectile::_draw_art(Canvas& canvas, float t) const {
    const int count = frames->frame_count(ART_ANIMATION);
    const int step = frame_time > 0.0 ? static_cast<int>(life() / frame_time) : 0;
    // Wraps round the animation: at 0.2 s with 0.06 s per frame the step is 3, and phase 2 of 4
    // frames shows frame 1.
    const int frame = (step + _phase) % count;
    const Texture* texture = frames->frame_texture(ART_ANIMATION, frame);
    if (texture == nullptr) return;
    const Rect2 region = frames->frame_region(ART_ANIMATION, frame);
    // The node's own scale already applies; the art follows a curve of its own.
    const float own = std::max(std::fabs(scale().x), MIN_SCALE);
    const auto art = static_cast<float>(art_scale_start + (art_scale_end - art_scale_start) * t);
    // Dividing by the node's scale cancels it. Halfway through the default life the node is at
    // 1.05 and the art at 1.15, so the region is drawn at about 1.095 and appears at 1.15.
    const Vector2 size = region.size * (art / own);
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    const auto fade_from = static_cast<float>(art_fade_from);
    // A fade start of 1 or more leaves the art untinted and avoids a zero divisor.
    if (t > fade_from && fade_from < 1.0f) {
        tint = tint.lerp(art_smoke_color, (t - fade_from) / (1.0f - fade_from));
    }
    canvas.draw_texture_rect_region(*texture, Rect2(size * -0.5f, size), region, tint);
}

void FlameProjectile::_draw_plain(Canvas& canvas, float t) const {
    const Color color = t < 0.5f ? color_start.lerp(color_mid, t * 2.0f)
                                 : color_mid.lerp(color_end, (t - 0.5f) * 2.0f);
    const auto r = static_cast<float>(radius);
    canvas.draw_circle({}, r, color);
    if (t < CORE_UNTIL) {
        // The factor 2.5 brings the alpha to 0 just at CORE_UNTIL (0.4), so the two must change
        // together or the core will pop out.
        canvas.draw_circle({}, r * CORE_RADIUS_SHARE, CORE_COLOR.with_alpha(1.0f - 2.5f * t));
    }
}

}  // namespace tarvik
