/*
 * Paints a small landscape for one level id at one of two sizes. scenery_of picks the colours, and
 * draw() lays down sky, two ridges and ground before adding the details that belong to the id.
 * Positions are fractions of the picture's size and thicknesses scale with k, so both sizes show
 * the same scene. An id without a branch of its own gets the test ground in both places.
 */
#include "tools/sprites/drawers/level_thumbnail_drawer.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/render/image.h"
#include "tools/sprites/pixel_painter.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

namespace {

struct Scenery {
    Color sky_top, sky_low, far, near, ground, accent;
};

// Swamp at dusk, a scrapyard under smoke, a storm front, and the plain test ground.
Scenery scenery_of(const std::string& id) {
    if (id == "level1") {
        return {{0.16f, 0.24f, 0.2f}, {0.55f, 0.6f, 0.35f}, {0.2f, 0.33f, 0.2f},
                {0.1f, 0.2f, 0.12f},  {0.18f, 0.3f, 0.28f}, {0.7f, 0.8f, 0.45f}};
    }
    if (id == "level2") {
        return {{0.22f, 0.16f, 0.14f}, {0.66f, 0.42f, 0.26f}, {0.38f, 0.3f, 0.28f},
                {0.25f, 0.18f, 0.15f}, {0.3f, 0.22f, 0.18f},  {0.85f, 0.45f, 0.2f}};
    }
    if (id == "level3") {
        return {{0.06f, 0.07f, 0.15f}, {0.25f, 0.3f, 0.45f}, {0.16f, 0.18f, 0.28f},
                {0.09f, 0.1f, 0.17f},  {0.12f, 0.14f, 0.2f}, {0.95f, 0.95f, 0.7f}};
    }
    return {{0.3f, 0.35f, 0.4f},  {0.55f, 0.6f, 0.65f},  {0.4f, 0.42f, 0.45f},
            {0.3f, 0.32f, 0.35f}, {0.35f, 0.36f, 0.38f}, {0.95f, 0.66f, 0.16f}};
}

void ridge(PixelPainter& paint, int w, int h, float base, float amplitude, float phase,
           Color color) {
    for (int x = 0; x < w; ++x) {
        const float t = static_cast<float>(x) / static_cast<float>(w) * math::TAU * 1.5f + phase;
        // The two weights add up to 1, so the line stays within the amplitude of its base.
        const float top =
            base - amplitude * (0.6f * std::sin(t) + 0.4f * std::sin(2.3f * t + 0.7f));
        const int y0 = static_cast<int>(std::floor(top));
        paint.rect(x, y0, 1, h - y0, color);
    }
}

}  // namespace

void LevelThumbnailDrawer::draw(SpriteSheetBuilder& sheet) const {
    const int w = _small ? SMALL_WIDTH : LARGE_WIDTH;
    const int h = _small ? SMALL_HEIGHT : LARGE_HEIGHT;
    // 1 for the large picture and 32 / 68, about 0.47, for the small one.
    const float k = static_cast<float>(h) / LARGE_HEIGHT;
    const Scenery s = scenery_of(_level_id);
    Image picture(w, h, s.sky_top);
    PixelPainter paint(picture);
    constexpr int BANDS = 8;
    for (int band = 0; band < BANDS; ++band) {
        const float t = static_cast<float>(band) / (BANDS - 1);
        // Bands start within the upper half, at rows 0, 4, 8, 12, 17, 21, 25 and 29 for a height
        // of 68. Each is painted over the rest of the picture, so the next must come after it, and
        // the last colour fills down to the ridges.
        const int y0 = band * h / (2 * BANDS);
        paint.rect(0, y0, w, h, s.sky_top.lerp(s.sky_low, t));
    }
    ridge(paint, w, h, 0.55f * static_cast<float>(h), 6.0f * k, 0.4f, s.far);
    ridge(paint, w, h, 0.72f * static_cast<float>(h), 4.0f * k, 2.1f, s.near);
    paint.rect(0, static_cast<int>(0.82f * static_cast<float>(h)), w, h, s.ground);
    // The seed depends on the id and not on the size, so the large and small pictures place their
    // details alike. For "level1" it is 6 * 7 + 49 = 91. The empty check is needed because back()
    // on an empty string is undefined.
    Rng rng(
        static_cast<uint64_t>(_level_id.size() * 7 + (_level_id.empty() ? 0 : _level_id.back())));
    if (_level_id == "level1") {  // reeds and still water
        for (int i = 0; i < 9; ++i) {
            const float x = rng.randf_range(0.0f, static_cast<float>(w));
            paint.capsule({x, 0.86f * h}, {x + 1.0f, 0.7f * h}, 0.6f * k + 0.3f, s.near);
        }
        paint.rect(0, static_cast<int>(0.9f * h), w, 2, s.accent);
    } else if (_level_id == "level2") {  // scrap heaps and a crane
        for (int i = 0; i < 4; ++i) {
            const float x = rng.randf_range(0.1f * w, 0.9f * w);
            paint.ellipse({x, 0.82f * h}, {10.0f * k, 6.0f * k}, s.far);
        }
        // Mast and jib share the point at 0.78 of the width and 0.3 of the height, so they must
        // move together.
        paint.capsule({0.75f * w, 0.82f * h}, {0.78f * w, 0.3f * h}, 1.2f * k, s.accent);
        paint.capsule({0.78f * w, 0.3f * h}, {0.55f * w, 0.34f * h}, 1.0f * k, s.accent);
    } else if (_level_id == "level3") {  // lightning over the clouds
        Vector2 at{0.62f * w, 0.05f * h};
        for (int i = 0; i < 5; ++i) {
            // Five steps of a tenth of the height take the bolt from 0.05 to 0.55, each starting
            // where the last one ended.
            const Vector2 next{at.x + rng.randf_range(-6.0f, 6.0f) * k, at.y + 0.1f * h};
            paint.capsule(at, next, 0.7f * k + 0.2f, s.accent);
            at = next;
        }
    } else {  // test ground: a crate and a target
        // The + 2 keeps the crate readable when small: 14 pixels a side in the large picture, 7 in
        // the small.
        paint.rect(static_cast<int>(0.3f * w), static_cast<int>(0.66f * h),
                   static_cast<int>(12 * k) + 2, static_cast<int>(12 * k) + 2, s.accent);
        paint.disc({0.7f * w, 0.6f * h}, 8.0f * k + 1.0f, s.accent);
        paint.disc({0.7f * w, 0.6f * h}, 4.0f * k + 0.5f, s.near);
    }
    sheet.set_cell_size(w, h);
    sheet.add_frame(picture);
}

}  // namespace tarvik
