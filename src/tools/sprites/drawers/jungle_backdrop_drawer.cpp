/*
 * Paints the bands of a level's backdrop from simple shapes and noise. band_of ties a Band to a
 * record of sheet name, width, height and painting function; name() reads one field of it and
 * draw() hands the whole record to draw_backdrop_band. The painting functions work from back to
 * front on a SceneryPainter, so the order of their calls is the depth order. In the far and pier
 * bands the haze comes last, over what is already painted. Rows count downward, so a smaller y is
 * higher up.
 */
#include "tools/sprites/drawers/jungle_backdrop_drawer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/image.h"
#include "tools/sprites/drawers/backdrop_band.h"
#include "tools/sprites/level_palette.h"
#include "tools/sprites/scenery_painter.h"

namespace tarvik {

namespace {

using LP = LevelPalette;

// The air that pales distant things: the lower sky, where the bands stand.
const Color AIR = LP::JUNGLE_SKY_TOP.lerp(LP::JUNGLE_SKY_LOW, 0.7f);

/// A cumulus: a row of puffs over a flat base, lit from above.
void cloud(SceneryPainter& p, float x, float base, float width, float scale) {
    const Color lit{1.0f, 0.99f, 0.95f, 0.9f};
    const Color shade = LP::JUNGLE_SKY_TOP.lerp(LP::hex(0xa8b4b0), 0.5f).with_alpha(0.85f);
    // A width of 90 at scale 1 gives 90 / 9 + 2 = 12 puffs. The + 2 keeps the count at two or
    // more, so puffs - 1 below is not zero.
    const int puffs = static_cast<int>(width / (9.0f * scale)) + 2;
    for (int i = 0; i < puffs; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(puffs - 1);
        // The sine makes the row swell in the middle: at scale 1 the radius goes from 5 at the
        // ends to 14 at the centre, before the random factor.
        const float r = scale * (5.0f + 9.0f * std::sin(t * 3.14159f)) * (0.8f + 0.4f * p.random());
        p.disc({x + t * width, base - r * 0.6f + 2.0f}, r, shade);
    }
    // The lit puffs need a pass of their own, or the shade of one puff would cover the light of
    // the one before. They are smaller and sit a little up and to the left, which leaves shade
    // showing below and to the right.
    for (int i = 0; i < puffs; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(puffs - 1);
        const float r = scale * (4.0f + 8.0f * std::sin(t * 3.14159f)) * (0.8f + 0.4f * p.random());
        p.disc({x + t * width - 1.0f, base - r * 0.6f - 1.0f}, r, lit);
    }
    p.rect(static_cast<int>(x) - 2, static_cast<int>(base), static_cast<int>(width) + 4,
           static_cast<int>(4.0f * scale) + 1, Color{0.0f, 0.0f, 0.0f, 0.0f});  // flat underside
}

// The glow goes down first, then the sun's disc, then the clouds, so a cloud can pass in front of
// the sun.
void draw_sky(SceneryPainter& p) {
    const float sx = 352.0f, sy = 64.0f;  // the sun behind the haze
    for (int ring = 4; ring >= 1; --ring) {
        // The radii are 50, 41, 32 and 23, the widest first; 50 is also where the soft glow below
        // ends.
        p.disc({sx, sy}, 14.0f + ring * 9.0f, Color{1.0f, 0.97f, 0.85f, 0.1f});
    }
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const float dx = static_cast<float>(x) - sx, dy = static_cast<float>(y) - sy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Strongest at the sun's centre and zero at 50 pixels, so the glow has no visible rim:
            // 25 pixels out the opacity is 0.175. The distance does not wrap at the band's edges,
            // which works because the glow spans columns 302 to 402 of 480.
            if (d < 50.0f) p.blend(x, y, Color{1.0f, 0.98f, 0.88f, 0.35f * (1.0f - d / 50.0f)});
        }
    }
    p.disc({sx, sy}, 13.0f, Color{1.0f, 0.98f, 0.9f, 0.9f});
    cloud(p, 20.0f, 60.0f, 90.0f, 1.0f);
    cloud(p, 170.0f, 36.0f, 60.0f, 0.8f);
    cloud(p, 260.0f, 104.0f, 120.0f, 1.2f);
    cloud(p, 420.0f, 82.0f, 70.0f, 0.9f);  // wraps round to the left edge
    // Thin haze streaks low down, where the sky meets the far hills.
    for (int i = 0; i < 7; ++i) {
        // Rows 130, 139 and so on to 184, which keeps the streaks above the band's bottom at 200.
        const int y = 130 + i * 9;
        const int x = static_cast<int>(p.random(0.0f, 480.0f));
        const int w = 60 + static_cast<int>(p.random(0.0f, 120.0f));
        p.blend_rect(x, y, w, 2, Color{1.0f, 0.98f, 0.92f, 0.22f});
    }
}

// Fills each column twice, first with the crown colour from a noisy top edge, then with shade from
// a few pixels lower, so a lit rim is left along the top. The shade's noise uses half the cell
// size, which makes its edge finer than the crown's.
void canopy(SceneryPainter& p, float base, float bump, Color crown, Color shade, float cell) {
    for (int x = 0; x < p.width(); ++x) {
        const float fx = static_cast<float>(x);
        const float top = base - bump * p.noise2(fx, 0.0f, cell);
        p.fill_down(x, top, crown);
        p.fill_down(x, top + 3.0f + 4.0f * p.noise(fx, 5.0f, cell * 0.5f), shade);
    }
}

/// A tall tree above the canopy: a thin trunk and a ragged crown of overlapping clumps.
void emergent_tree(SceneryPainter& p, float x, float top, float base, Color color) {
    p.rect(static_cast<int>(x) - 1, static_cast<int>(top), 2, static_cast<int>(base - top), color);
    for (int i = 0; i < 7; ++i) {
        const float dx = p.random(-12.0f, 12.0f);
        // Clumps farther from the trunk hang lower, 3 pixels at a distance of 10, which rounds the
        // crown.
        const float dy = p.random(-4.0f, 6.0f) + std::fabs(dx) * 0.3f;
        p.disc({x + dx, top + dy}, p.random(3.5f, 6.5f), color);
    }
}

void draw_far(SceneryPainter& p) {
    const Color hills = LP::hex(0x7d9c8a);
    for (int x = 0; x < p.width(); ++x) {
        const float fx = static_cast<float>(x);
        p.fill_down(x, 118.0f + p.wave(fx, {{2, 14.0f, 0.3f}, {5, 6.0f, 1.9f}, {9, 2.0f, 0.2f}}),
                    hills);
    }
    const Color crown = LP::SWAMP_GREEN[2];
    const Color shade = LP::SWAMP_GREEN[1];
    // The trunks reach row 170, just past the base line of the canopy painted next, which hides
    // their feet.
    for (float x : {40.0f, 150.0f, 236.0f, 330.0f, 431.0f}) {
        emergent_tree(p, x, 124.0f + p.random(0.0f, 18.0f), 170.0f, crown);
    }
    canopy(p, 168.0f, 22.0f, crown, shade, 12.0f);
    // The nearer canopy starts lower, has smaller bumps and takes the shade colour of the one
    // behind it as its crown colour.
    canopy(p, 196.0f, 12.0f, LP::SWAMP_GREEN[1], LP::SWAMP_GREEN[0], 8.0f);
    // The air between: the hills most, the canopy less.
    p.haze(AIR, 0.55f);
}

// The trunk is a chain of twelve short capsules and each frond a chain of ten discs. The crown
// point is where both meet, so it has to match the trunk's formula at t = 1.
void palm(SceneryPainter& p, float x, float base, float height, float lean, Color trunk,
          Color frond) {
    const Vector2 crown{x + lean, base - height};
    for (int s = 0; s < 12; ++s) {  // a trunk that curves toward its lean
        const float t0 = static_cast<float>(s) / 12.0f, t1 = static_cast<float>(s + 1) / 12.0f;
        // The sideways shift grows with the square of the height, so the trunk leaves the ground
        // upright: with a lean of 16 it has moved only 4 pixels halfway up.
        const Vector2 a{x + lean * t0 * t0, base - height * t0};
        const Vector2 b{x + lean * t1 * t1, base - height * t1};
        p.capsule(a, b, 2.0f - t0 * 0.7f, trunk);
    }
    for (int f = 0; f < 7; ++f) {
        // The angles run from -3 to 0 radians, which is the upper half of the circle because y
        // grows downward.
        const float angle = -3.0f + static_cast<float>(f) * 0.5f;
        const float reach = 16.0f + static_cast<float>(f % 3) * 4.0f;
        for (int s = 1; s <= 10; ++s) {
            const float k = static_cast<float>(s) / 10.0f;
            // The squared term bends the frond down: 2 pixels at its middle, 8 at its tip.
            const Vector2 at{crown.x + std::cos(angle) * reach * k,
                             crown.y + std::sin(angle) * reach * k + 8.0f * k * k};
            p.disc(at, 2.2f - 1.4f * k, frond);
        }
    }
}

// Order matters beyond depth here: the reflections read back pixels already painted, so the bank,
// deck and shack must come before them, and the mist and haze after them.
void draw_pier(SceneryPainter& p) {
    const Color air = AIR;
    const Color trunk = LP::JUNGLE_WOOD[1];
    const Color frond = LP::SWAMP_GREEN[1];
    const Color water = LP::SWAMP_WATER[1];
    // Mangroves on the far bank, crowns over a shaded mass, then reeds at the water line.
    for (int x = 0; x < p.width(); ++x) {
        const float fx = static_cast<float>(x);
        const float crown = 156.0f - 22.0f * p.noise2(fx, 0.0f, 18.0f);
        p.fill_down(x, crown, LP::SWAMP_GREEN[2].lerp(LP::SWAMP_GREEN[1], 0.4f));
        p.fill_down(x, crown + 4.0f + 6.0f * p.noise(fx, 4.0f, 6.0f), LP::SWAMP_GREEN[1]);
        p.fill_down(x, 176.0f - 8.0f * p.noise2(fx, 9.0f, 8.0f), LP::SWAMP_GREEN[0]);
    }
    for (int x = 3; x < p.width(); x += 7) {  // roots arching into the water
        const float fx = static_cast<float>(x);
        const float h = 4.0f + 6.0f * p.noise(fx, 12.0f, 5.0f);
        p.capsule({fx, 188.0f}, {fx + 3.0f, 188.0f - h}, 0.6f, LP::JUNGLE_WOOD[0]);
    }
    for (float x : {30.0f, 118.0f, 210.0f, 300.0f, 402.0f, 470.0f}) {
        palm(p, x, 184.0f, 70.0f + p.random(0.0f, 40.0f), p.random(-18.0f, 18.0f), trunk, frond);
    }
    // Dark water from the bank down; lighter ripples toward the surface.
    for (int y = 188; y < p.height(); ++y) {
        // The blend runs from row 188 to row 228, half way at 208. The clamp below holds it at the
        // end colour for the deeper rows.
        const float t = static_cast<float>(y - 188) / 40.0f;
        p.rect(0, y, p.width(), 1, LP::SWAMP_WATER[2].lerp(water, std::min(1.0f, t)));
    }
    for (int i = 0; i < 40; ++i) {
        const int y = 190 + static_cast<int>(p.random(0.0f, 36.0f));
        const int x = static_cast<int>(p.random(0.0f, 512.0f));
        p.rect(x, y, 6 + static_cast<int>(p.random(0.0f, 14.0f)), 1, LP::SWAMP_WATER[3]);
    }
    // The boardwalk on stilts, broken in two places.
    const Color deck = LP::JUNGLE_WOOD[2];
    // The first stretch starts at column 0 and the last ends at 512, the band's full width, so the
    // deck runs on across the seam. The breaks are at 150 to 196 and 372 to 420.
    for (const auto& [x0, x1] : {std::pair{0, 150}, std::pair{196, 372}, std::pair{420, 512}}) {
        p.rect(x0, 180, x1 - x0, 4, deck);
        p.rect(x0, 180, x1 - x0, 1, LP::JUNGLE_WOOD[3]);
        p.rect(x0, 184, x1 - x0, 1, LP::JUNGLE_WOOD[0]);
        for (int x = x0 + 6; x < x1; x += 24) {
            p.rect(x, 184, 3, 22, LP::JUNGLE_WOOD[1]);  // stilts into the water
            // Repaints the lower ten rows of the stilt half way to the water's colour, so it seems
            // to sink in.
            p.rect(x, 196, 3, 10, LP::JUNGLE_WOOD[1].lerp(water, 0.5f));
            p.rect(x, 170, 2, 10, LP::JUNGLE_WOOD[1]);  // railing posts
        }
        p.rect(x0, 172, x1 - x0, 1, LP::THATCH.lerp(LP::JUNGLE_WOOD[1], 0.5f));
    }
    // A fishing shack on the middle stretch.
    p.rect(250, 150, 44, 30, LP::JUNGLE_WOOD[1]);
    p.rect(262, 160, 10, 12, LP::JUNGLE_WOOD[0]);
    // The eaves overhang the wall by six pixels on either side.
    p.polygon({{244.0f, 152.0f}, {272.0f, 136.0f}, {300.0f, 152.0f}},
              LP::THATCH.lerp(LP::MUD[2], 0.5f));
    // Reflections of the stilts and the shack, and mist lying on the water.
    for (int y = 190; y < 214; ++y) {
        for (int x = 0; x < p.width(); ++x) {
            // Mirrors the row about the water line at 188: row 190 looks at 186 and row 213 at
            // 163. The rows read all lie above the rows written, so the loop does not see its own
            // results.
            const Color above = p.get(x, 2 * 188 - y);
            // Picks out dark or reddish pixels, such as wood, by colour alone. A change to the
            // palette can change what is reflected.
            if (above.a > 0.0f && (above.g < 0.3f || above.r > above.g)) {
                // Blends one water colour instead of the mirrored pixel, fading from 0.35 at row
                // 190 to about 0.015 at row 213.
                p.blend(x, y, LP::SWAMP_WATER[0].with_alpha(0.35f * (214.0f - y) / 24.0f));
            }
        }
    }
    for (int i = 0; i < 6; ++i) {
        const int x = static_cast<int>(p.random(0.0f, 512.0f));
        p.blend_rect(x, 186 + i % 3 * 3, 80 + static_cast<int>(p.random(0.0f, 90.0f)), 3,
                     Color{0.92f, 0.95f, 0.9f, 0.18f});
    }
    p.haze(air, 0.3f);
}

// The one place that sets a band's name, size and painter. draw_pier has the width 512 written
// into its deck and random ranges, so the two must change together.
BackdropBand band_of(JungleBackdropDrawer::Band band) {
    switch (band) {
        case JungleBackdropDrawer::Band::SKY:
            return {"backgrounds/jungle_tile_scene_velloc/level1_sky", 480, 200, draw_sky};
        case JungleBackdropDrawer::Band::FAR:
            return {"backgrounds/jungle_tile_scene_velloc/level1_far", 480, 270, draw_far};
        case JungleBackdropDrawer::Band::PIER:
            return {"backgrounds/swamp_pier_sorrin/level1_pier", 512, 270, draw_pier};
    }
    // Reached only by a value that is not one of the enumerators.
    return {};
}

}  // namespace

std::string JungleBackdropDrawer::name() const {
    return band_of(_band).name;
}

void JungleBackdropDrawer::draw(SpriteSheetBuilder& sheet) const {
    draw_backdrop_band(sheet, band_of(_band));
}

}  // namespace tarvik
