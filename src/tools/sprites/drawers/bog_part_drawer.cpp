/*
 * Paints each gun as two single pictures, intact and wrecked, and the kind decides which gun's
 * pair goes into the sheet. Each gun function fixes its own image size, which draw repeats as the
 * cell size, so the two must change together.
 */
#include "tools/sprites/drawers/bog_part_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color STEEL{0.62f, 0.66f, 0.72f};
constexpr Color STEEL_DARK{0.34f, 0.37f, 0.42f};
constexpr Color OLIVE{0.42f, 0.5f, 0.24f};
constexpr Color OLIVE_DARK{0.27f, 0.33f, 0.15f};

Image gatling(bool wreck) {
    Image image(48, 24);
    PixelPainter p(image);
    p.rect(24, 5, 20, 14, wreck ? P::CHARRED : STEEL_DARK);
    p.rect(26, 7, 6, 10, wreck ? P::SMOKE : P::MARK);
    if (wreck) {
        p.capsule({24.0f, 10.0f}, {8.0f, 16.0f}, 1.5f, P::SMOKE);
        p.capsule({24.0f, 13.0f}, {12.0f, 20.0f}, 1.5f, P::CHARRED);
        p.disc({34.0f, 4.0f}, 3.0f, P::SMOKE);
    } else {
        // Three barrels at y 7, 11 and 15, the middle one darker. The plate painted next covers
        // their left ends.
        for (int b = 0; b < 3; ++b) p.rect(3, 7 + b * 4, 22, 2, b == 1 ? STEEL : P::GUN_LIGHT);
        p.rect(2, 6, 4, 12, STEEL_DARK);
        p.rect(38, 8, 6, 8, STEEL);
    }
    p.outline(P::OUTLINE);
    return image;
}

Image mortar(bool wreck) {
    Image image(40, 32);
    PixelPainter p(image);
    p.rect(10, 22, 22, 8, wreck ? P::CHARRED : OLIVE_DARK);
    if (wreck) {
        // A stub 10 px long at a flatter angle than the intact tube's -2.3, so it looks broken and
        // sagging.
        p.bar({20.0f, 22.0f}, -2.6f, {0.0f, 10.0f}, {-3.0f, 3.0f}, P::CHARRED);
        p.disc({16.0f, 14.0f}, 3.5f, P::SMOKE);
    } else {
        // The tube leans up and to the left, its mouth where the shells leave.
        p.bar({22.0f, 24.0f}, -2.3f, {0.0f, 22.0f}, {-5.0f, 5.0f}, OLIVE);
        // A collar over the tube's last 5 px, 1 px wider on either side.
        p.bar({22.0f, 24.0f}, -2.3f, {17.0f, 22.0f}, {-6.0f, 6.0f}, OLIVE_DARK);
        p.rect(18, 23, 8, 3, P::MARK);
    }
    p.outline(P::OUTLINE);
    return image;
}

}  // namespace

std::string BogPartDrawer::name() const {
    return _kind == Kind::GATLING ? "bosses/bog_gatling" : "bosses/bog_mortar";
}

void BogPartDrawer::draw(SpriteSheetBuilder& sheet) const {
    const bool gun = _kind == Kind::GATLING;
    sheet.set_cell_size(gun ? 48 : 40, gun ? 24 : 32);
    sheet.add_animation_frames("idle", {gun ? gatling(false) : mortar(false)}, 5.0f, true);
    // Both animations hold one frame, so their speed and looping change nothing visible.
    sheet.add_animation_frames("wreck", {gun ? gatling(true) : mortar(true)}, 5.0f, true);
}

}  // namespace tarvik
