/*
 * Paints each frame of the puff pixel by pixel, colouring a pixel by its distance from a wobbling
 * rim. The random numbers are seeded from the name, so every run gives the same sheet.
 */
#include "tools/sprites/drawers/flame_puff_drawer.h"

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/string_hash.h"
#include "tools/sprites/art_palette.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr float PUFF_FPS = 16.0f;
constexpr float PUFF_RADIUS = 6.2f;

}  // namespace

void FlamePuffDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(SIZE, SIZE);
    Rng rng(fnv1a_64(name()));
    std::vector<Image> frames;
    const float c = SIZE / 2.0f;
    for (int f = 0; f < FRAMES; ++f) {
        // Drawn anew for each frame, so the frames differ in shape and place and the loop
        // flickers. The order of these four calls is part of the picture.
        const float p3 = rng.randf_range(0.0f, math::TAU);
        const float p5 = rng.randf_range(0.0f, math::TAU);
        const float ox = rng.randf_range(-0.6f, 0.6f);
        const float oy = rng.randf_range(-0.6f, 0.6f);
        Image frame = sheet.blank_frame();
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - c - ox;
                const float dy = static_cast<float>(y) + 0.5f - c - oy;
                const float angle = std::atan2(dy, dx);
                // Whole multiples of the angle make the rim close on itself at the turn. It stays
                // between 0.75 and 1.25 of PUFF_RADIUS, 4.65 to 7.75 px, so the division below
                // never meets zero.
                const float rim = PUFF_RADIUS * (1.0f + 0.15f * std::sin(3.0f * angle + p3) +
                                                 0.1f * std::sin(5.0f * angle + p5));
                const float depth = std::sqrt(dx * dx + dy * dy) / rim;
                if (depth > 1.0f) continue;
                const Color color = depth < 0.4f    ? P::FLAME_YELLOW
                                    : depth < 0.75f ? P::FLAME_ORANGE
                                                    : P::FLAME_RED;
                frame.set_pixel(x, y, color);
            }
        }
        frames.push_back(frame);
    }
    sheet.add_animation_frames("default", frames, PUFF_FPS, true);
}

}  // namespace tarvik
