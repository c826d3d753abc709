/*
 * Paints one full picture from back to front: sky, stars, sun, ridges, canopy, water, palms and
 * reeds. One random generator, seeded from the sheet's name, serves the whole of draw(), so the
 * picture is the same on each run. An added or moved random call changes the details that are
 * drawn after it.
 */
#include "tools/sprites/drawers/menu_backdrop_drawer.h"

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/string_hash.h"
#include "engine/render/image.h"
#include "tools/sprites/pixel_painter.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

namespace {

constexpr int W = MenuBackdropDrawer::WIDTH;
constexpr int H = MenuBackdropDrawer::HEIGHT;
constexpr int SKY_BANDS = 14;

constexpr Color SKY_TOP{0.08f, 0.09f, 0.17f};
constexpr Color SKY_LOW{0.62f, 0.3f, 0.2f};
constexpr Color HORIZON{0.93f, 0.55f, 0.25f};
constexpr Color SUN{1.0f, 0.8f, 0.42f};
constexpr Color SUN_RIM{0.98f, 0.63f, 0.3f};
constexpr Color RIDGE_FAR{0.36f, 0.2f, 0.24f};
constexpr Color RIDGE_NEAR{0.22f, 0.13f, 0.17f};
constexpr Color CANOPY{0.12f, 0.09f, 0.11f};
constexpr Color PALM{0.06f, 0.05f, 0.06f};
constexpr Color WATER{0.2f, 0.12f, 0.14f};
constexpr Color WATER_GLINT{0.8f, 0.45f, 0.24f};

/// A ridge line: a sum of two waves over a base height, filled to the bottom.
void ridge(PixelPainter& paint, float base, float amplitude, float wavelength, float phase,
           Color color) {
    for (int x = 0; x < W; ++x) {
        const float t = static_cast<float>(x) / wavelength * math::TAU + phase;
        // The line stays within the amplitude of its base: the far ridge, 150 with 14, lies
        // between rows 136 and 164.
        const float top =
            base - amplitude * (0.65f * std::sin(t) + 0.35f * std::sin(2.7f * t + 1.1f));
        const int y0 = static_cast<int>(std::floor(top));
        paint.rect(x, y0, 1, H - y0, color);
    }
}

void palm(PixelPainter& paint, Vector2 foot, float height, float lean) {
    const Vector2 crown{foot.x + lean, foot.y - height};
    paint.capsule(foot, crown, 2.0f, PALM);
    // Fronds: arcs of small discs drooping from the crown.
    for (int f = 0; f < 6; ++f) {
        // Six fronds one radian apart, from -2.6 to 2.4, so three point up and three hang down
        // around the crown.
        const float angle = -2.6f + static_cast<float>(f) * 1.0f;
        const float reach = 18.0f + static_cast<float>(f % 2) * 5.0f;
        for (int s = 1; s <= 8; ++s) {
            const float k = static_cast<float>(s) / 8.0f;
            const Vector2 at{crown.x + std::cos(angle) * reach * k,
                             crown.y + std::sin(angle) * reach * k + 9.0f * k * k};
            paint.disc(at, 1.8f - 0.8f * k, PALM);
        }
    }
}

}  // namespace

void MenuBackdropDrawer::draw(SpriteSheetBuilder& sheet) const {
    Image picture(W, H);
    PixelPainter paint(picture);
    Rng rng(fnv1a_64(name()));

    const int horizon = 170;
    // 170 / 14 is 12 in whole numbers, while the bands start 12 or 13 rows apart. The extra row
    // closes the gaps, and the last band, from row 157, ends exactly at 170.
    const int band = horizon / SKY_BANDS + 1;
    for (int i = 0; i < SKY_BANDS; ++i) {
        const float t = static_cast<float>(i) / (SKY_BANDS - 1);
        // Two blends that meet at SKY_LOW when t is 0.7, so the bright horizon colour is kept to
        // the lowest bands.
        const Color c =
            t < 0.7f ? SKY_TOP.lerp(SKY_LOW, t / 0.7f) : SKY_LOW.lerp(HORIZON, (t - 0.7f) / 0.3f);
        paint.rect(0, i * horizon / SKY_BANDS, W, band, c);
    }
    paint.rect(0, horizon, W, H - horizon, HORIZON);
    // A few stars high up, where the sky is darkest.
    for (int i = 0; i < 40; ++i) {
        const int x = static_cast<int>(rng.randf() * W);
        const int y = static_cast<int>(rng.randf() * 60.0f);
        const Color star{1.0f, 0.95f, 0.85f};
        // Mixes the star into the sky already there by 0.35 to 0.85, so the stars differ in
        // brightness.
        paint.pixel(x, y, picture.get_pixel(x, y).lerp(star, 0.35f + 0.5f * rng.randf()));
    }
    // The smaller disc on top leaves a rim of 4 pixels. Both must come before the ridges, which
    // cover the sun's lower part.
    paint.disc({330.0f, 150.0f}, 34.0f, SUN_RIM);
    paint.disc({330.0f, 150.0f}, 30.0f, SUN);

    ridge(paint, 150.0f, 14.0f, 170.0f, 0.4f, RIDGE_FAR);
    ridge(paint, 176.0f, 10.0f, 110.0f, 2.0f, RIDGE_NEAR);
    // The canopy: overlapping crowns along a line, then the solid mass below them.
    for (int x = -10; x < W + 10; x += 9) {
        const float r = 7.0f + rng.randf() * 7.0f;
        const float y = 196.0f + rng.randf() * 8.0f;
        paint.disc({static_cast<float>(x), y}, r, CANOPY);
    }
    paint.rect(0, 200, W, H - 200, CANOPY);
    // The swamp: dark water with glints of the sun under it.
    paint.rect(0, 236, W, H - 236, WATER);
    for (int i = 0; i < 18; ++i) {
        const int y = 240 + i * 2 + static_cast<int>(rng.randf() * 2.0f);
        // The path of light narrows as it comes nearer, by one pixel on each side per step, before
        // the random part.
        const int half = 28 - i + static_cast<int>(rng.randf() * 6.0f);
        const int x = 330 - half + static_cast<int>(rng.randf() * 6.0f - 3.0f);
        // Two dashes with a break between them: with half at 30 and no shift they cover columns
        // 300 to 319 and 330 to 349, around the sun's column at 330.
        paint.rect(x, y, half * 2 / 3, 1, WATER_GLINT);
        paint.rect(x + half, y, half * 2 / 3, 1, WATER_GLINT);
    }
    // The feet lie below row 236, where the water starts, so the palms have to be painted after
    // it.
    palm(paint, {38.0f, 246.0f}, 92.0f, 14.0f);
    palm(paint, {72.0f, 250.0f}, 64.0f, -10.0f);
    palm(paint, {430.0f, 248.0f}, 84.0f, -16.0f);
    palm(paint, {458.0f, 252.0f}, 58.0f, 8.0f);
    // Reeds at the water's edge, in the foreground.
    for (int i = 0; i < 60; ++i) {
        const float x = rng.randf() * W;
        const float h = 6.0f + rng.randf() * 14.0f;
        // Rooted at row 270, one past the last row, so no gap shows under the reeds.
        paint.capsule({x, 270.0f}, {x + rng.randf_range(-3.0f, 3.0f), 270.0f - h}, 0.6f, PALM);
    }

    sheet.set_cell_size(W, H);
    sheet.add_frame(picture);
}

}  // namespace tarvik
