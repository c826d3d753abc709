/*
 * Builds the turret's animations from two drawings, a base with a lamp state and a separate
 * barrel. Both start from a blank image of the full cell size, so they share coordinates and can
 * be laid over each other. The live base frames carry no barrel; only the death sequences start
 * from a picture that joins the two.
 */
#include "tools/sprites/drawers/turret_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/machine_wreck_frames.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color CONCRETE{0.58f, 0.57f, 0.54f};
constexpr Color CONCRETE_SHADE{0.4f, 0.39f, 0.37f};
constexpr Color HOUSING{0.36f, 0.38f, 0.42f};
constexpr Color LAMP_DIM{0.45f, 0.15f, 0.1f};
constexpr Color LAMP{1.0f, 0.3f, 0.15f};

Image blank() {
    return Image(TurretDrawer::WIDTH, TurretDrawer::HEIGHT);
}

/// lamp: 0 dark, 1 glowing, 2 lit; wreck: cracked and burnt.
Image base(int lamp, bool wreck = false) {
    // With wreck set, lamp has no effect, since a charred patch takes the lamp's place. The
    // outline comes last so that it follows the finished shape.
    Image image = blank();
    PixelPainter p(image);
    const Vector2 bunker[4] = {{6, 32}, {9, 22}, {31, 22}, {34, 32}};
    p.polygon(bunker, wreck ? P::CHARRED : CONCRETE);
    p.rect(8, 29, 24, 3, CONCRETE_SHADE);
    for (int x = 9; x < 31; x += 4) {
        p.rect(x, 24, 2, 2, wreck ? P::SMOKE : P::MARK);
    }
    p.disc({22.0f, 16.0f}, 6.5f, wreck ? P::SMOKE : HOUSING);
    if (!wreck) {
        p.disc({19.0f, 13.0f}, 1.5f, lamp == 0 ? LAMP_DIM : LAMP);
        if (lamp == 2) p.pixel(19, 13, P::WHITE);
    } else {
        p.rect(17, 10, 3, 2, P::CHARRED);
    }
    p.outline(P::OUTLINE);
    return image;
}

Image barrel() {
    Image image = blank();
    PixelPainter p(image);
    // Rows 15 and 16 lie on either side of y = 16, half the cell's height, and the barrel starts
    // at x = 20, half its width.
    p.rect(20, 15, 15, 2, P::GUN_DARK);
    p.rect(32, 14, 4, 4, P::GUN_MID);
    p.outline(P::OUTLINE);
    return image;
}

}  // namespace

void TurretDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    sheet.add_animation_frames("idle", {base(0)}, 5.0f, true);
    sheet.add_animation_frames("charge", {base(1), base(0)}, 10.0f, true);
    sheet.add_animation_frames("fire", {base(2), base(1)}, 14.0f, true);
    sheet.add_animation_frames("barrel", {barrel()}, 5.0f, true);
    // The death frames need the turret in one piece, so the barrel is turned slightly and laid
    // over an unlit base.
    Image whole = base(0);
    PixelPainter(whole).rotated(barrel(), {20.0f, 16.0f}, 0.17f, {22.0f, 15.0f});
    const Image wreck = base(0, true);
    sheet.add_animation_frames("wreck", {wreck}, 5.0f, true);
    sheet.add_animation_frames("death_bullet", MachineWreckFrames::blown_apart(whole, wreck), 10.0f,
                               false);
    sheet.add_animation_frames("death_explosion", MachineWreckFrames::blown_apart(whole, wreck),
                               10.0f, false);
    sheet.add_animation_frames("death_fire", MachineWreckFrames::burnt_out(whole, wreck), 8.0f,
                               false);
}

}  // namespace tarvik
