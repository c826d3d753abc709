/*
 * Draws the tank as separate layers in cells of one size, so that hull, tracks and barrel line up
 * when laid over each other. draw() stores the layers as animations of their own, then stacks them
 * itself for the wreck and for the whole tank that the death sequences start from.
 */
#include "tools/sprites/drawers/tank_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/machine_wreck_frames.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color HULL{0.4f, 0.42f, 0.24f};
constexpr Color HULL_SHADE{0.27f, 0.29f, 0.16f};
constexpr Color HULL_LIGHT{0.55f, 0.56f, 0.34f};
constexpr Color STAR{0.85f, 0.15f, 0.12f};

Image blank() {
    return Image(TankDrawer::WIDTH, TankDrawer::HEIGHT);
}

// Takes two opposite corners, unlike rect(), which takes a corner and a size.
void box(PixelPainter& p, float x0, float y0, float x1, float y1, Color color) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    p.polygon(corners, color);
}

/// The hull and turret dome; puff: an exhaust cloud behind (-1: none); wreck: burnt and bent.
Image hull(int puff, bool wreck = false) {
    Image image = blank();
    PixelPainter p(image);
    const Color body = wreck ? P::CHARRED : HULL;
    const Vector2 hull_shape[6] = {{4, 24}, {8, 16}, {50, 16}, {54, 21}, {50, 25}, {6, 25}};
    p.polygon(hull_shape, body);
    box(p, 8, 16, 50, 18, wreck ? P::SMOKE : HULL_LIGHT);
    p.ellipse({30.0f, 12.0f}, {9.0f, 5.0f}, body);  // the dome
    p.ellipse({30.0f, 9.0f}, {5.0f, 2.0f}, wreck ? P::SMOKE : HULL_LIGHT);
    if (!wreck) {
        p.disc({20.0f, 21.0f}, 2.2f, STAR);
        p.rect(36, 5, 2, 3, HULL_SHADE);  // the hatch's periscope
    } else {
        p.rect(24, 6, 4, 2, P::SMOKE);
    }
    // Over puffs 0 to 2 the cloud moves a pixel back and up each time and grows, its radius going
    // 1.8, 2.3, 2.8.
    if (puff >= 0)
        p.disc({2.5f - static_cast<float>(puff), 18.0f - puff}, 1.8f + puff * 0.5f, P::SMOKE);
    p.outline(P::OUTLINE);
    return image;
}

Image tracks(int phase) {
    Image image = blank();
    PixelPainter p(image);
    p.capsule({8.0f, 28.0f}, {48.0f, 28.0f}, 3.6f, P::TREAD);
    // Links are 4 pixels apart and a phase shifts them by 2, so two frames make a full cycle. The
    // bottom row is mirrored through 53 - x and therefore runs the opposite way.
    for (int x = 6 + phase * 2; x < 52; x += 4) {
        p.pixel(x, 25, P::GUN_MID);
        p.pixel(53 - x, 31, P::GUN_MID);
    }
    for (float x = 10.0f; x <= 46.0f; x += 9.0f) p.disc({x, 28.0f}, 2.0f, HULL_SHADE);
    p.outline(P::OUTLINE);
    return image;
}

Image barrel() {
    Image image = blank();
    PixelPainter p(image);
    // Starts at x = 28 and is centred on y = 16, the middle of the cell, which is the point it
    // turns about.
    box(p, 28, 15, 47, 17, HULL_SHADE);
    box(p, 44, 14, 49, 18, HULL);  // the muzzle brake
    p.outline(P::OUTLINE);
    return image;
}

Image whole() {
    Image image = tracks(0);
    PixelPainter p(image);
    // The breech at (28, 16) is placed at (30, 10), inside the dome, and the hull stamped next
    // covers it.
    p.rotated(barrel(), {28.0f, 16.0f}, -0.14f, {30.0f, 10.0f});
    p.rotated(hull(-1), {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f});
    return image;
}

}  // namespace

void TankDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    sheet.add_animation_frames("idle", {hull(-1)}, 5.0f, true);
    sheet.add_animation_frames("roll", {hull(0), hull(1), hull(2)}, 8.0f, true);
    sheet.add_animation_frames("tracks", {tracks(0), tracks(1)}, 10.0f, true);
    sheet.add_animation_frames("barrel", {barrel()}, 5.0f, true);
    Image wreck = tracks(0);
    // Tinted before the hull goes on, so only the tracks are darkened here; the wrecked hull
    // brings its own burnt colours.
    PixelPainter(wreck).tint(P::CHARRED, 0.5f);
    PixelPainter(wreck).rotated(hull(-1, true), {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f});
    sheet.add_animation_frames("wreck", {wreck}, 5.0f, true);
    // All three deaths receive the same start and end pictures; bullet and explosion also share
    // their frames.
    sheet.add_animation_frames("death_bullet", MachineWreckFrames::blown_apart(whole(), wreck),
                               10.0f, false);
    sheet.add_animation_frames("death_explosion", MachineWreckFrames::blown_apart(whole(), wreck),
                               10.0f, false);
    sheet.add_animation_frames("death_fire", MachineWreckFrames::burnt_out(whole(), wreck), 8.0f,
                               false);
}

}  // namespace tarvik
