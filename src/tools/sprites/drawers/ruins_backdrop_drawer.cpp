#include "tools/sprites/drawers/ruins_backdrop_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/image.h"
#include "tools/sprites/drawers/backdrop_band.h"
#include "tools/sprites/level_palette.h"
#include "tools/sprites/scenery_painter.h"

namespace tarvik {

namespace {

using LP = LevelPalette;

const Color AIR = LP::RUINS_SKY_TOP.lerp(LP::RUINS_SKY_LOW, 0.65f);
const Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

/// A column of smoke from a fire below the band, leaning with the wind as it rises.
void plume(SceneryPainter& p, float x, float lean, Color smoke) {
    for (int s = 0; s < 26; ++s) {
        const float t = static_cast<float>(s) / 25.0f;
        const float y = static_cast<float>(p.height()) + 6.0f - t * 190.0f;
        const float r = 6.0f + 20.0f * t;
        p.disc({x + lean * t * t + p.random(-3.0f, 3.0f), y}, r,
               smoke.with_alpha(smoke.a * (1.0f - 0.6f * t)));
    }
}

void draw_sky(SceneryPainter& p) {
    // Blending many discs would pile their alpha up; paint each plume into its own layer.
    const Color smoke = LP::RUIN_GREY[2].lerp(AIR, 0.35f).with_alpha(0.16f);
    for (float x : {60.0f, 210.0f, 380.0f}) {
        Image layer(p.width(), p.height());
        SceneryPainter l(layer, static_cast<uint64_t>(x));
        plume(l, x, 90.0f, smoke.with_alpha(1.0f));
        for (int y = 0; y < p.height(); ++y) {
            for (int i = 0; i < p.width(); ++i) {
                const Color c = layer.get_pixel(i, y);
                if (c.a > 0.0f) p.blend(i, y, smoke.with_alpha(0.38f * c.a));
            }
        }
    }
    for (int i = 0; i < 9; ++i) {  // streaks of high haze
        const int y = 20 + static_cast<int>(p.random(0.0f, 120.0f));
        const int x = static_cast<int>(p.random(0.0f, 480.0f));
        p.blend_rect(x, y, 50 + static_cast<int>(p.random(0.0f, 110.0f)), 2,
                     Color{1.0f, 1.0f, 0.95f, 0.2f});
    }
}

/// A building outline: a block whose top is broken into steps where it was hit, the way
/// masonry breaks along its courses.
void ruined_block(SceneryPainter& p, int x0, int w, float top, float damage, Color wall) {
    for (int x = x0; x < x0 + w; ++x) {
        const int column = x0 + (x - x0) / 4 * 4;
        const float n = p.noise(static_cast<float>(column), top, 10.0f);
        const float bite = std::floor(damage * std::max(0.0f, n - 0.4f) * 2.5f / 4.0f) * 4.0f;
        p.fill_down(x, top + bite, wall);
    }
}

/// Rows of windows, each dark, or blown through (the bands behind show in it) at `open_chance`.
void windows(SceneryPainter& p, int x0, int w, float top, int step_x, int step_y, Color dark,
             float missing, float open_chance) {
    for (int y = static_cast<int>(top) + 8; y < p.height() - 10; y += step_y) {
        for (int x = x0 + 4; x + 4 < x0 + w; x += step_x) {
            if (p.random() < missing) continue;
            if (p.get(x, y - 2).a <= 0.0f) continue;  // the wall was shot away above it
            const bool open = p.random() < open_chance;
            p.rect(x, y, 4, 6, open ? Color{0.0f, 0.0f, 0.0f, 0.0f} : dark);
        }
    }
}

void draw_far(SceneryPainter& p) {
    const Color wall = LP::RUIN_GREY[2];
    int x = 0;
    while (x < p.width()) {
        const int w = 18 + static_cast<int>(p.random(0.0f, 34.0f));
        const float top = 100.0f + p.random(0.0f, 60.0f);
        ruined_block(p, x, std::min(w, p.width() - x), top, 10.0f, wall);
        windows(p, x, std::min(w, p.width() - x), top, 7, 10, LP::RUIN_GREY[1], 0.3f, 0.0f);
        x += w + static_cast<int>(p.random(-4.0f, 6.0f));
    }
    p.rect(140, 70, 2, 40, wall);  // a mast and a water tower on the skyline
    p.ellipse({330.0f, 96.0f}, {12.0f, 8.0f}, wall);
    p.rect(324, 96, 2, 30, wall);
    p.rect(334, 96, 2, 30, wall);
    for (int i = 0; i < p.width(); ++i) p.fill_down(i, 196.0f, LP::RUIN_GREY[1]);
    p.haze(AIR, 0.62f);
}

void draw_mid(SceneryPainter& p) {
    // Plastered blocks in the town's ochres and a grey one, so the street is not one colour.
    const Color plasters[] = {LP::OCHRE[2], LP::PLASTER, LP::RUIN_GREY[3], LP::OCHRE[3]};
    const int lots[][3] = {{0, 70, 92},   {78, 54, 126},  {140, 96, 70}, {244, 60, 110},
                           {312, 82, 84}, {402, 72, 120}, {476, 30, 150}};
    int n = 0;
    for (const auto& lot : lots) {
        const int x0 = lot[0], w = lot[1];
        const float top = static_cast<float>(lot[2]);
        const Color plaster = plasters[n++ % 4];
        const Color shade = plaster.lerp(LP::OCHRE[0], 0.35f);
        ruined_block(p, x0, w, top, 24.0f, plaster);
        p.rect(x0 + w - 4, static_cast<int>(top) + 10, 4, p.height(), shade);  // the shaded side
        for (int y = static_cast<int>(top) + 20; y < p.height(); y += 22) {
            p.rect(x0, y, w, 1, shade);  // floor lines
        }
        // Dark window holes, a few blown right through to the bands behind.
        windows(p, x0, w - 4, top + 6.0f, 12, 22, plaster.lerp(LP::OCHRE[0], 0.75f), 0.25f, 0.2f);
    }
    for (int i = 0; i < p.width(); ++i)
        p.fill_down(i, 204.0f + 6.0f * p.noise(static_cast<float>(i), 0.0f, 10.0f), LP::OCHRE[1]);
    p.haze(AIR, 0.38f);
}

void girder(SceneryPainter& p, Vector2 a, Vector2 b, Color color) {
    p.capsule(a, b, 1.5f, color);
    const Vector2 d = b - a;
    for (int i = 1; i < 6; ++i) {  // its lattice
        const float t = static_cast<float>(i) / 6.0f;
        const Vector2 at{a.x + d.x * t, a.y + d.y * t};
        p.capsule(at, {at.x + 3.0f, at.y + 5.0f}, 0.6f, color);
    }
}

void draw_near(SceneryPainter& p) {
    // Broken brick walls, each a polygon with a ragged top, then courses of brick on it.
    const int walls[][3] = {{10, 90, 120}, {150, 60, 150}, {256, 110, 132}, {420, 70, 110}};
    for (const auto& wl : walls) {
        const int x0 = wl[0], w = wl[1];
        const float top = static_cast<float>(wl[2]);
        ruined_block(p, x0, w, top, 36.0f, LP::BRICK[2]);
        for (int y = static_cast<int>(top); y < p.height(); y += 4) {
            for (int x = x0; x < x0 + w; ++x) {
                if (p.get(x, y).a <= 0.0f) continue;
                p.set(x, y, LP::MORTAR.lerp(LP::BRICK[2], 0.4f));
                if ((x + (y / 4) * 4) % 8 == 0)
                    p.rect(x, y, 1, 4, LP::MORTAR.lerp(LP::BRICK[2], 0.4f));
            }
        }
        p.rect(x0 + w / 3, static_cast<int>(top) + 30, 12, 16, CLEAR);  // a window hole
    }
    girder(p, {120.0f, 210.0f}, {176.0f, 112.0f}, LP::RUST[1]);
    girder(p, {372.0f, 206.0f}, {440.0f, 150.0f}, LP::RUST[1]);
    // Rubble heaps along the bottom, in front of the walls.
    for (int x = 0; x < p.width(); ++x) {
        const float fx = static_cast<float>(x);
        const float top = 190.0f - 22.0f * p.noise2(fx, 0.0f, 22.0f);
        p.fill_down(x, top, LP::BRICK[2]);
        // Lit along their crests, the heaps darken downward into the shadow of the street.
        for (int y = static_cast<int>(top) + 3; y < p.height(); ++y) {
            const float t = std::clamp((static_cast<float>(y) - 176.0f) / 64.0f, 0.0f, 1.0f);
            p.set(x, y, LP::OCHRE[1].lerp(LP::OCHRE[0], t));
        }
    }
    for (int i = 0; i < 90; ++i) {  // chunks on the heaps
        const int x = static_cast<int>(p.random(0.0f, 512.0f));
        const float fx = static_cast<float>(x);
        const int y =
            static_cast<int>(190.0f - 22.0f * p.noise2(fx, 0.0f, 22.0f) + p.random(0.0f, 30.0f));
        p.rect(x, y, 3, 2, p.random() < 0.5f ? LP::BRICK[3] : LP::RUIN_GREY[2]);
    }
    p.haze(AIR, 0.2f);
}

BackdropBand band_of(RuinsBackdropDrawer::Band band) {
    switch (band) {
        case RuinsBackdropDrawer::Band::SKY:
            return {"backgrounds/war_backgrounds_plexmoor/level2_sky", 480, 200, draw_sky};
        case RuinsBackdropDrawer::Band::FAR:
            return {"backgrounds/war_backgrounds_plexmoor/level2_far", 480, 270, draw_far};
        case RuinsBackdropDrawer::Band::MID:
            return {"backgrounds/war_backgrounds_plexmoor/level2_mid", 512, 270, draw_mid};
        case RuinsBackdropDrawer::Band::NEAR:
            return {"backgrounds/war_backgrounds_plexmoor/level2_near", 512, 270, draw_near};
    }
    return {};
}

}  // namespace

std::string RuinsBackdropDrawer::name() const {
    return band_of(_band).name;
}

void RuinsBackdropDrawer::draw(SpriteSheetBuilder& sheet) const {
    draw_backdrop_band(sheet, band_of(_band));
}

}  // namespace tarvik
