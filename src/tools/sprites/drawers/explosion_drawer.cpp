#include "tools/sprites/drawers/explosion_drawer.h"

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/string_hash.h"
#include "tools/sprites/art_palette.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr float EXPLOSION_FPS = 16.0f;
constexpr float START_RADIUS = 9.0f;
constexpr float END_RADIUS = 27.0f;
/// When the fireball starts to turn to smoke, and to break up, as shares of the animation.
constexpr float SMOKE_FROM = 0.4f;
constexpr float BREAK_FROM = 0.55f;

struct Ragged {
    float phase[3];
};

// The fireball's edge: a circle wobbling by three harmonics.
float edge(const Ragged& r, float angle) {
    return 1.0f + 0.12f * std::sin(3.0f * angle + r.phase[0]) +
           0.08f * std::sin(5.0f * angle + r.phase[1]) +
           0.05f * std::sin(7.0f * angle + r.phase[2]);
}

Color heat(float depth, float t) {
    // depth: 0 at the centre, 1 at the edge; the hot core shrinks as the blast ages.
    if (depth < 0.35f * (1.0f - t)) return P::HOT_WHITE;
    if (depth < 0.65f * (1.0f - 0.5f * t)) return P::FLAME_YELLOW;
    if (depth < 0.85f) return P::FLAME_ORANGE;
    return P::FLAME_RED;
}

}  // namespace

void ExplosionDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(SIZE, SIZE);
    Rng rng(fnv1a_64(name()));
    const Ragged ragged{{rng.randf_range(0.0f, math::TAU), rng.randf_range(0.0f, math::TAU),
                         rng.randf_range(0.0f, math::TAU)}};
    // One grain value per pixel decides the order in which the smoke breaks up.
    std::vector<float> grain(static_cast<size_t>(SIZE * SIZE));
    for (float& g : grain) g = rng.randf();

    const float c = SIZE / 2.0f;
    std::vector<Image> frames;
    for (int f = 0; f < FRAMES; ++f) {
        const float t = static_cast<float>(f) / (FRAMES - 1);
        const float radius = START_RADIUS + (END_RADIUS - START_RADIUS) * std::sqrt(t);
        const float smoke = math::clamp((t - SMOKE_FROM) / (1.0f - SMOKE_FROM), 0.0f, 1.0f);
        Image frame = sheet.blank_frame();
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - c;
                const float dy = static_cast<float>(y) + 0.5f - c;
                const float depth =
                    std::sqrt(dx * dx + dy * dy) / (radius * edge(ragged, std::atan2(dy, dx)));
                if (depth > 1.0f) continue;
                if (grain[static_cast<size_t>(y * SIZE + x)] < (t - BREAK_FROM) * 1.6f) continue;
                const Color color = heat(depth, t).lerp(P::SMOKE, smoke);
                frame.set_pixel(x, y, color.with_alpha(1.0f - 0.4f * smoke));
            }
        }
        frames.push_back(frame);
    }
    sheet.add_animation_frames("default", frames, EXPLOSION_FPS, false);
}

}  // namespace tarvik
