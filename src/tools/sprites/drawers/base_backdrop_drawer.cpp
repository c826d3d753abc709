/*
 * Paints the four bands of the backdrop from small shape helpers that share one painter. Both name
 * and draw look the band up in band_of, which pairs a sprite name and size with a paint function.
 * Each paint function works from back to front, since later shapes cover earlier ones, and ends
 * with a haze over the whole picture. Random details come from the painter's own sequence, so
 * adding or removing a random call changes the ones after it in that band.
 */
#include "tools/sprites/drawers/base_backdrop_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/image.h"
#include "tools/sprites/drawers/backdrop_band.h"
#include "tools/sprites/level_palette.h"
#include "tools/sprites/scenery_painter.h"

namespace tarvik {

namespace {

using LP = LevelPalette;

// The tint of the air, 70% of the way from the top sky colour to the low one. Each band ends by
// hazing toward it, with strengths 0.55, 0.35, 0.25 and 0.22 from far to near.
const Color AIR = LP::BASE_SKY_TOP.lerp(LP::BASE_SKY_LOW, 0.7f);
const Color DUSK = LP::hex(0x4a3a3a);  // the shadow side of everything against the low sun

/// A lattice tower: two legs narrowing upward with cross braces, and a cabin on top.
void lattice_tower(SceneryPainter& p, float x, float top, float base, float spread, Color c) {
    const Vector2 la{x - spread, base}, lb{x - 3.0f, top};
    const Vector2 ra{x + spread, base}, rb{x + 3.0f, top};
    p.capsule(la, lb, 0.8f, c);
    p.capsule(ra, rb, 0.8f, c);
    // One crossed pair per full 12 px of height: a tower from 70 to 186 gets 116 / 12 = 9. A tower
    // under 12 px gets none, and the loop then never divides by zero.
    const int braces = static_cast<int>((base - top) / 12.0f);
    for (int i = 0; i < braces; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(braces);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(braces);
        // Both legs are cut at the same fractions t0 and t1, so the braces follow the taper and
        // the last pair ends exactly at the leg tops.
        const Vector2 l0 = la + (lb - la) * t0, r1 = ra + (rb - ra) * t1;
        const Vector2 r0 = ra + (rb - ra) * t0, l1 = la + (lb - la) * t1;
        p.capsule(l0, r1, 0.5f, c);
        p.capsule(r0, l1, 0.5f, c);
    }
    p.rect(static_cast<int>(x) - 6, static_cast<int>(top) - 7, 13, 7, c);
}

// The ridge is a main wave plus a smaller one with three times the cycles and 0.3 of the height.
// Whole cycle counts let its left and right ends meet when the band repeats.
void hills(SceneryPainter& p, float base, float amplitude, int cycles, float phase, Color c) {
    for (int x = 0; x < p.width(); ++x) {
        const float fx = static_cast<float>(x);
        p.fill_down(x,
                    base + p.wave(fx, {{cycles, amplitude, phase},
                                       {cycles * 3, amplitude * 0.3f, phase * 2.0f}}),
                    c);
    }
}

void draw_far(SceneryPainter& p) {
    // The translucent discs shrink from radius 74 to 34 and overlap, so the glow grows stronger
    // toward the sun. The solid disc comes after them to keep its own colour.
    for (int ring = 5; ring >= 1; --ring) {  // the low sun with its glow
        p.disc({300.0f, 128.0f}, 24.0f + 10.0f * ring, Color{1.0f, 0.9f, 0.6f, 0.08f});
    }
    p.disc({300.0f, 128.0f}, 24.0f, LP::hex(0xfff0c0));
    const Color far = LP::hex(0x8a5a4a);
    hills(p, 150.0f, 10.0f, 2, 0.5f, far);
    for (float x : {60.0f, 96.0f, 250.0f, 410.0f}) {
        // The random drop makes each tower 34 to 54 px tall, which gives it two to four pairs of
        // braces.
        lattice_tower(p, x, 96.0f + p.random(0.0f, 20.0f), 150.0f, 7.0f, far);
    }
    p.rect(180, 90, 2, 56, far);  // a crane's mast and jib
    p.rect(150, 90, 70, 2, far);
    p.rect(216, 92, 1, 20, far);
    hills(p, 176.0f, 6.0f, 3, 2.0f, far.lerp(DUSK, 0.4f));
    p.haze(AIR, 0.55f);
}

// The cross braces end 52 px below `top`, so `base` must lie lower than that: with top 110 they
// end at 162, above the feet at 186.
void water_tower(SceneryPainter& p, float x, float top, float base, Color c) {
    p.rect(static_cast<int>(x) - 14, static_cast<int>(top), 28, 20, c);
    p.ellipse({x, top}, {14.0f, 4.0f}, c);
    p.polygon({{x - 15.0f, top}, {x, top - 10.0f}, {x + 15.0f, top}}, c);
    // The feet stand 1.3 times as far out as the leg tops: -11 becomes -14.3 and 10 becomes 13.
    for (float dx : {-11.0f, 10.0f})
        p.capsule({x + dx, top + 20.0f}, {x + dx * 1.3f, base}, 1.0f, c);
    p.capsule({x - 12.0f, top + 36.0f}, {x + 12.0f, top + 52.0f}, 0.5f, c);
    p.capsule({x + 12.0f, top + 36.0f}, {x - 12.0f, top + 52.0f}, 0.5f, c);
}

void draw_mid(SceneryPainter& p) {
    const Color mid = LP::hex(0x5e4438);
    hills(p, 182.0f, 8.0f, 2, 1.2f, mid.lerp(DUSK, 0.3f));
    lattice_tower(p, 40.0f, 70.0f, 186.0f, 12.0f, mid);
    water_tower(p, 150.0f, 110.0f, 186.0f, mid);
    lattice_tower(p, 300.0f, 92.0f, 186.0f, 10.0f, mid);
    // A gantry crane over a yard.
    p.rect(360, 100, 4, 86, mid);
    p.rect(456, 100, 4, 86, mid);
    p.rect(352, 96, 116, 6, mid);
    // Strokes in the air's colour over the solid beam look like gaps, which turns it into a
    // lattice.
    for (int x = 356; x < 466; x += 8)
        p.capsule({static_cast<float>(x), 96.0f}, {x + 4.0f, 102.0f}, 0.5f, AIR);
    p.rect(400, 102, 1, 30, mid);
    p.rect(394, 132, 14, 8, mid);
    // Stacked containers in the yard.
    p.rect(370, 160, 40, 26, mid.lerp(LP::RUST[1], 0.3f));
    p.rect(410, 168, 36, 18, mid.lerp(LP::OLIVE[1], 0.3f));
    p.rect(380, 146, 30, 14, mid.lerp(LP::STEEL[1], 0.3f));
    // Lights on the towers, the only bright points this far away.
    p.rect(39, 62, 3, 2, LP::LAMP);
    // Each lamp is placed by hand 1 px above its cabin: the tower with top 92 has its cabin from y
    // 85 and its lamp from y 84. Moving a tower means moving its lamp too.
    p.rect(299, 84, 3, 2, LP::LAMP);
    p.haze(AIR, 0.35f);
}

/// A round-roofed hut seen from its long side: a loaf of corrugated sheet whose ribs run over
/// it, with small windows along the bottom.
void round_hut(SceneryPainter& p, float x, float w, float base, Color roof, Color end) {
    const float height = 24.0f;
    const int x0 = static_cast<int>(x), x1 = static_cast<int>(x + w);
    for (int i = x0; i < x1; ++i) {
        // The top rounds off over the last 10 px at either end.
        const float edge = std::min(static_cast<float>(i - x0), static_cast<float>(x1 - 1 - i));
        // k runs from 0.05 at the outermost column to 1 from the tenth px inward, and sqrt(k * (2
        // - k)) turns it into a quarter circle. The end column is about 7.5 px high, the middle
        // the full 24.
        const float k = std::min(1.0f, (edge + 0.5f) / 10.0f);
        const float top = base - height * std::sqrt(k * (2.0f - k));
        p.fill_down(i, top, (i - x0) % 6 == 0 ? end : roof);
    }
    p.rect(x0, static_cast<int>(base - height) + 4, x1 - x0, 1,
           roof.lerp(LP::hex(0xffffff), 0.15f));
    // The limit keeps the last window clear of the rounded end: a hut from 14 to 84 gets windows
    // at 22, 36, 50 and 64.
    for (int wx = x0 + 8; wx + 6 < x1 - 6; wx += 14) {
        p.rect(wx, static_cast<int>(base) - 9, 5, 4,
               p.random() < 0.5f ? LP::LAMP.lerp(roof, 0.25f) : end);
    }
    p.rect(x0, static_cast<int>(base), x1 - x0, 2, end);
}

void barracks_block(SceneryPainter& p, int x, int w, int top, int base, Color wall, Color roof) {
    p.rect(x, top, w, base - top, wall);
    p.rect(x - 3, top - 4, w + 6, 4, roof);
    for (int wx = x + 5; wx + 6 < x + w; wx += 12) {
        // Drawn once per window, so a change to a block's width also changes which windows are lit
        // in the buildings painted after it.
        const bool lit = p.random() < 0.45f;
        p.rect(wx, top + 6, 6, 5, lit ? LP::LAMP.lerp(wall, 0.2f) : wall.lerp(LP::INK, 0.5f));
    }
}

void draw_barracks(SceneryPainter& p) {
    const Color roof = LP::OLIVE[2];
    const Color wall = LP::OLIVE[1];
    const Color end = LP::OLIVE[0];
    for (int x = 0; x < p.width(); ++x) p.fill_down(x, 188.0f, LP::OLIVE[0].lerp(DUSK, 0.3f));
    round_hut(p, 14.0f, 70.0f, 188.0f, roof, end);
    barracks_block(p, 104, 92, 156, 188, wall, roof.lerp(LP::STEEL[1], 0.4f));
    round_hut(p, 220.0f, 62.0f, 188.0f, roof, end);
    barracks_block(p, 300, 120, 150, 188, wall.lerp(LP::CONCRETE[1], 0.3f), LP::STEEL[1]);
    round_hut(p, 440.0f, 56.0f, 188.0f, roof, end);
    // A flag on its pole and two lamp posts.
    p.rect(290, 100, 1, 88, LP::STEEL[2]);
    p.rect(291, 102, 14, 8, LP::hex(0x8a2a22));
    for (int x : {96, 430}) {
        p.rect(x, 150, 1, 38, LP::STEEL[1]);
        p.rect(x - 2, 149, 5, 2, LP::LAMP);
    }
    p.haze(AIR, 0.25f);
}

void draw_wall(SceneryPainter& p) {
    const int top = 166;
    for (int y = top; y < p.height(); ++y) {  // weathered concrete, close tones: it is behind
        for (int x = 0; x < p.width(); ++x) {
            const float v = p.noise2(static_cast<float>(x), static_cast<float>(y), 12.0f);
            p.set(x, y, LP::CONCRETE[2].lerp(LP::CONCRETE[1], v * 0.6f));
        }
    }
    p.rect(0, top, p.width(), 3, LP::CONCRETE[3]);  // the coping
    p.rect(0, top + 3, p.width(), 1, LP::CONCRETE[1]);
    for (int x = 0; x < p.width(); x += 64) {  // panel joints and rain stains under the coping
        // The 512 px band holds exactly eight 64 px panels, so the joints keep their spacing
        // across the repeat.
        p.rect(x, top + 4, 1, p.height() - top, LP::CONCRETE[1]);
        p.blend_rect(x + 20, top + 4, 5, 26, LP::INK.with_alpha(0.1f));
    }
    const Color yellow = LP::HAZARD_YELLOW.lerp(LP::CONCRETE[2], 0.45f);
    const Color black = LP::HAZARD_BLACK.lerp(LP::CONCRETE[2], 0.45f);
    for (int x = 0; x < p.width(); ++x) {  // a faded hazard band low on the wall
        // The stripes are 6 px wide and slant by one px per row, as x + y is constant along them.
        // At y 214, x 0 gives 35, odd and black; x 2 gives 36, even and yellow.
        for (int y = 214; y < 220; ++y) p.set(x, y, ((x + y) / 6) % 2 ? black : yellow);
    }
    for (int x = 0; x < p.width(); x += 32) {  // wire on posts along the top
        p.rect(x + 8, top - 14, 1, 14, LP::STEEL[1]);
    }
    for (int x = 0; x < p.width(); ++x) {
        const float fx = static_cast<float>(x);
        // The lower strand waves around y 161, while the upper one runs straight at y 154.
        const int y = top - 5 + static_cast<int>(std::round(p.wave(fx, {{64, 3.0f, 0.0f}})));
        p.set(x, y, LP::STEEL[1]);
        p.set(x, top - 12, LP::STEEL[1]);
    }
    // A watchtower behind the wall, its lamp on.
    p.rect(220, 100, 3, 66, LP::STEEL[1]);
    // The legs end at y 166, where the wall begins, so the tower looks as if it stood behind the
    // wall although it is painted after it.
    p.rect(253, 100, 3, 66, LP::STEEL[1]);
    p.capsule({222.0f, 160.0f}, {254.0f, 120.0f}, 0.6f, LP::STEEL[1]);
    p.capsule({254.0f, 160.0f}, {222.0f, 120.0f}, 0.6f, LP::STEEL[1]);
    p.rect(214, 92, 48, 16, LP::OLIVE[1]);
    p.rect(220, 96, 36, 6, LP::OLIVE[0]);
    p.polygon({{210.0f, 92.0f}, {238.0f, 82.0f}, {266.0f, 92.0f}}, LP::STEEL[1]);
    p.rect(236, 102, 4, 3, LP::LAMP);
    p.haze(AIR, 0.22f);
}

BackdropBand band_of(BaseBackdropDrawer::Band band) {
    switch (band) {
        case BaseBackdropDrawer::Band::FAR:
            return {"backgrounds/legacy_tesvarin/level3_far", 480, 270, draw_far};
        case BaseBackdropDrawer::Band::MID:
            return {"backgrounds/legacy_tesvarin/level3_mid", 512, 270, draw_mid};
        case BaseBackdropDrawer::Band::BARRACKS:
            return {"backgrounds/legacy_tesvarin/level3_near", 512, 270, draw_barracks};
        case BaseBackdropDrawer::Band::WALL:
            return {"backgrounds/war_backgrounds_plexmoor/level3_wall", 512, 270, draw_wall};
    }
    // A value outside the enum gets the default band, whose null paint function leaves the picture
    // unpainted.
    return {};
}

}  // namespace

// The band is a temporary, but its name points to a string literal, so the returned string copies
// valid text.
std::string BaseBackdropDrawer::name() const {
    return band_of(_band).name;
}

void BaseBackdropDrawer::draw(SpriteSheetBuilder& sheet) const {
    draw_backdrop_band(sheet, band_of(_band));
}

}  // namespace tarvik
