/*
 * Paints each breakable part twice, intact and wrecked, from one function per part whose `wreck`
 * flag swaps colours and details while the main shape stays put. draw() reaches those functions
 * through part_picture(), which chooses by the part given at construction. Within a picture the
 * order matters: base shapes, then stripes, then lamps or holes, and the outline last.
 */
#include "tools/sprites/drawers/storm_gunship_part_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;
using Part = StormGunshipPartDrawer::Part;

// Shared by the images and the sheet's cell, so the two sizes can't drift apart.
constexpr int WIDTH = 32;
constexpr int HEIGHT = 20;
constexpr Color HAZARD{0.95f, 0.74f, 0.14f};
constexpr Color HAZARD_SHADE{0.72f, 0.5f, 0.08f};
constexpr Color STRIPE{0.16f, 0.14f, 0.12f};
constexpr Color LAMP{1.0f, 0.3f, 0.2f};

// Diagonal stripes over the part's own pixels only, so the outline pass still finds its edge.
void stripes(Image& image, int x0, int x1, int y0, int y1, int period) {
    // Both ranges leave out their end. A pixel is dark when x + y falls in the first two of each
    // `period`: with period 5 at y = 4, x = 16 and 17 are striped (sums 20 and 21) and x = 18 to
    // 20 are not.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (image.get_pixel(x, y).a <= 0.0f) continue;
            if ((x + y) % period < 2) image.set_pixel(x, y, STRIPE);
        }
    }
}

Image nose_gun(bool wreck) {
    Image image(WIDTH, HEIGHT);
    PixelPainter p(image);
    const Color shell = wreck ? P::CHARRED : HAZARD;
    p.rect(13, 0, 6, 4, wreck ? P::OUTLINE : P::GUN_DARK);  // the mount
    if (wreck) {
        p.capsule({13.0f, 11.0f}, {9.0f, 14.0f}, 1.2f, P::GUN_DARK);  // one barrel, snapped
    } else {
        // The barrels go in before the shell, which then hides their inner ends.
        p.capsule({13.0f, 10.0f}, {3.0f, 16.0f}, 1.2f, P::GUN_DARK);
        p.capsule({15.0f, 12.0f}, {5.0f, 18.0f}, 1.2f, P::GUN_DARK);
        p.rect(2, 15, 2, 2, P::GUN_LIGHT);
        p.rect(4, 17, 2, 2, P::GUN_LIGHT);
    }
    p.disc({16.0f, 8.0f}, 6.5f, shell);
    p.disc({17.0f, 10.0f}, 4.0f, wreck ? P::SMOKE : HAZARD_SHADE);
    if (!wreck) {
        // Stripes recolour whatever is already painted, so they come after the shell and before
        // the lamp.
        stripes(image, 10, 23, 2, 6, 5);
        p.disc({19.0f, 7.0f}, 1.5f, LAMP);
    } else {
        p.disc({14.0f, 7.0f}, 2.0f, P::OUTLINE);
    }
    p.outline(P::OUTLINE);
    return image;
}

Image rocket_pod(bool wreck) {
    Image image(WIDTH, HEIGHT);
    PixelPainter p(image);
    p.rect(13, 0, 6, 6, wreck ? P::OUTLINE : P::GUN_DARK);  // the pylon under the wing
    p.rect(3, 6, 26, 10, wreck ? P::CHARRED : HAZARD);
    p.rect(3, 13, 26, 3, wreck ? P::SMOKE : HAZARD_SHADE);
    // Starting at x = 12 keeps the stripes away from the tubes, and ending at y = 13 leaves the
    // shaded band below plain.
    if (!wreck) stripes(image, 12, 29, 6, 13, 6);
    // Three tubes open to the left, where the rockets leave.
    for (int i = 0; i < 3; ++i) {
        // Tubes sit at y = 7, 10 and 13, and start one pixel left of the pod's body so that they
        // stick out.
        p.rect(2, 7 + 3 * i, 4, 2, P::OUTLINE);
        if (!wreck) p.pixel(3, 7 + 3 * i, P::FLAME_RED);
    }
    if (wreck) {
        p.rect(18, 8, 7, 5, P::OUTLINE);  // torn open
        p.rect(20, 9, 3, 2, P::FLAME_ORANGE);
    }
    p.outline(P::OUTLINE);
    return image;
}

Image bay(bool wreck) {
    Image image(WIDTH, HEIGHT);
    PixelPainter p(image);
    p.rect(1, 4, 30, 10, wreck ? P::CHARRED : HAZARD);
    p.rect(1, 11, 30, 3, wreck ? P::SMOKE : HAZARD_SHADE);
    if (!wreck) stripes(image, 1, 31, 4, 11, 6);
    // Two doors with a seam between them, and a lamp at either end.
    p.rect(6, 13, 20, 3, P::GUN_DARK);
    // The seam covers x = 15 and 16, leaving nine pixels of door on each side.
    p.rect(15, 13, 2, 3, P::OUTLINE);
    if (!wreck) {
        p.rect(2, 6, 2, 2, LAMP);
        p.rect(28, 6, 2, 2, LAMP);
    } else {
        p.rect(9, 13, 6, 4, P::OUTLINE);  // a door blown off
        p.rect(10, 6, 8, 4, P::OUTLINE);
    }
    p.outline(P::OUTLINE);
    return image;
}

Image part_picture(Part part, bool wreck) {
    switch (part) {
        case Part::NOSE_GUN:
            return nose_gun(wreck);
        case Part::ROCKET_POD:
            return rocket_pod(wreck);
        case Part::BAY:
            return bay(wreck);
    }
    // Reached only by a value outside the enumerators; it still gives a blank picture of the right
    // size.
    return Image(WIDTH, HEIGHT);
}

}  // namespace

std::string StormGunshipPartDrawer::name() const {
    switch (_part) {
        case Part::NOSE_GUN:
            return "bosses/storm_gunship_nose_gun";
        case Part::ROCKET_POD:
            return "bosses/storm_gunship_rocket_pod";
        case Part::BAY:
            return "bosses/storm_gunship_bay";
    }
    return "bosses/storm_gunship_part";
}

void StormGunshipPartDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    sheet.add_animation_frames("intact", {part_picture(_part, false)}, 5.0f, true);
    sheet.add_animation_frames("wreck", {part_picture(_part, true)}, 5.0f, true);
}

}  // namespace tarvik
