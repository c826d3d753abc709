/*
 * Paints two frames of the crawler from simple shapes and adds them to the sheet as one looping
 * animation. Each frame starts on its own image: the tracks go in first, the hull is laid over
 * their upper edge and a single outline then closes the whole figure. Only the cleats of the
 * tracks depend on the phase, so the hull is the same in both frames.
 */
#include "tools/sprites/drawers/scrap_crawler_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/scrap_art.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;
namespace S = scrap_art;

// Takes two opposite corners, whereas rect() takes one corner and a size.
void box(PixelPainter& p, float x0, float y0, float x1, float y1, Color color) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    p.polygon(corners, color);
}

// The cleats sit 6 px apart and phase 1 shifts them by 3, half that pitch, so two frames loop
// without a jump. The lower row mirrors the upper one and runs the other way: from phase 0 to
// phase 1 the first upper cleat goes from x = 10 to 13, its lower partner from 165 to 162.
void tracks(PixelPainter& p, int phase) {
    p.capsule({16.0f, 98.0f}, {160.0f, 98.0f}, 12.0f, P::TREAD);
    for (int x = 10 + phase * 3; x < 166; x += 6) {
        p.rect(x, 86, 2, 2, P::GUN_MID);
        p.rect(175 - x, 108, 2, 2, P::GUN_MID);
    }
    for (float x = 22.0f; x <= 156.0f; x += 19.0f) {
        p.disc({x, 98.0f}, 7.0f, S::STEEL_DARK);
        p.disc({x, 98.0f}, 3.0f, S::STEEL);
    }
}

void hull(PixelPainter& p) {
    const Vector2 body[5] = {{12, 88}, {24, 52}, {152, 52}, {168, 68}, {168, 88}};
    p.polygon(body, S::RUST);
    box(p, 24, 52, 152, 57, S::RUST_LIGHT);
    box(p, 12, 80, 168, 88, S::RUST_SHADE);
    // Patched plates and rivets: a machine welded from scrap.
    box(p, 100, 60, 126, 78, S::RUST_SHADE);
    box(p, 132, 62, 160, 76, S::STEEL);
    for (float x = 30.0f; x < 150.0f; x += 12.0f) p.disc({x, 84.0f}, 1.2f, S::STEEL_DARK);
    // The plough, hazard-striped.
    const Vector2 plough[4] = {{2, 90}, {12, 56}, {24, 56}, {18, 92}};
    p.polygon(plough, S::STEEL_DARK);
    for (int y = 60; y < 90; y += 8)
        p.bar({8.0f, static_cast<float>(y)}, 0.5f, {0.0f, 8.0f}, {0.0f, 3.0f}, S::HAZARD);
    // The core's housing and glow.
    p.disc({78.0f, 76.0f}, 16.0f, S::STEEL_DARK);
    p.disc({78.0f, 76.0f}, 12.0f, S::CORE);
    p.disc({78.0f, 76.0f}, 6.0f, P::HOT_WHITE);
    // The cabin and its window, the exhaust stack.
    box(p, 112, 24, 158, 53, S::RUST_SHADE);
    box(p, 118, 30, 140, 40, S::GLASS);
    box(p, 148, 6, 157, 26, S::STEEL_DARK);
    box(p, 146, 4, 159, 8, S::STEEL);
    // The crane: a lattice arm from the cabin roof forward over the plough.
    p.bar({122.0f, 26.0f}, 3.42f, {0.0f, 92.0f}, {-3.0f, 3.0f}, S::HAZARD);
    // 0.96 and 0.27 are the arm's direction at 3.42 rad, signs aside, so the struts follow it; a
    // new angle needs new factors here.
    for (float t = 8.0f; t < 88.0f; t += 10.0f) {
        const Vector2 a{122.0f - t * 0.96f, 26.0f - t * 0.27f};
        p.capsule(a, {a.x - 5.0f, a.y + 2.5f}, 0.6f, S::STEEL_DARK);
    }
    p.disc({34.0f, 6.0f}, 4.0f, S::STEEL);  // the pulley at the tip
    p.disc({34.0f, 6.0f}, 1.5f, S::STEEL_DARK);
}

Image frame(int phase) {
    Image image(ScrapCrawlerDrawer::WIDTH, ScrapCrawlerDrawer::HEIGHT);
    PixelPainter p(image);
    tracks(p, phase);
    hull(p);
    p.outline(P::OUTLINE);
    return image;
}

}  // namespace

void ScrapCrawlerDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    sheet.add_animation_frames("idle", {frame(0), frame(1)}, 8.0f, true);
}

}  // namespace tarvik
