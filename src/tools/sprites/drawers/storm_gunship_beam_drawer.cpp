/*
 * Builds two flickering glows, each from two frames that stack shapes on one shared centre, with
 * the faint wide disc first so the brighter middle stays on top.
 */
#include "tools/sprites/drawers/storm_gunship_beam_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color SPARK_RED{1.0f, 0.3f, 0.25f};
constexpr Vector2 CENTRE{StormGunshipBeamDrawer::SIZE / 2.0f, StormGunshipBeamDrawer::SIZE / 2.0f};

Image charge(int flicker) {
    Image image(StormGunshipBeamDrawer::SIZE, StormGunshipBeamDrawer::SIZE);
    PixelPainter p(image);
    // Only this red rim changes between frames, from radius 4 to 3; the orange middle holds still.
    p.disc(CENTRE, flicker == 0 ? 4.0f : 3.0f, SPARK_RED.with_alpha(0.7f));
    p.disc(CENTRE, 1.5f, P::FLAME_ORANGE);
    return image;
}

Image flare(int flicker) {
    Image image(StormGunshipBeamDrawer::SIZE, StormGunshipBeamDrawer::SIZE);
    PixelPainter p(image);
    p.disc(CENTRE, flicker == 0 ? 9.0f : 8.0f, P::FLAME_YELLOW.with_alpha(0.6f));
    // The white core is about as tall as this ellipse, so solid yellow shows mainly to its left
    // and right.
    p.ellipse(CENTRE, {7.0f, 4.0f}, P::FLAME_YELLOW);
    p.disc(CENTRE, flicker == 0 ? 4.0f : 3.5f, P::HOT_WHITE);
    return image;
}

}  // namespace

void StormGunshipBeamDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(SIZE, SIZE);
    sheet.add_animation_frames("charge", {charge(0), charge(1)}, 16.0f, true);
    sheet.add_animation_frames("fire", {flare(0), flare(1)}, 20.0f, true);
}

}  // namespace tarvik
