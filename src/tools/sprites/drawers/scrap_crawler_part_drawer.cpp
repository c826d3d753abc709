/*
 * Draws the crawler's separate pieces, the kind given at construction choosing both the sheet's
 * name and its pictures. Gun and mortar each come from one function that paints the intact or the
 * wrecked state, while the armour plate has a single state. Every picture is finished with its
 * outline before it goes to the sheet as a one-frame animation.
 */
#include "tools/sprites/drawers/scrap_crawler_part_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/scrap_art.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;
namespace S = scrap_art;

void box(PixelPainter& p, float x0, float y0, float x1, float y1, Color color) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    p.polygon(corners, color);
}

// Both states share the same housing rectangle and differ in colour and barrel, so the wreck stays
// exactly where the intact gun stood.
Image gun(bool wreck) {
    Image image(28, 18);
    PixelPainter p(image);
    box(p, 10, 3, 26, 16, wreck ? P::CHARRED : S::PART);
    box(p, 10, 3, 26, 6, wreck ? P::SMOKE : S::PART_LIGHT);
    if (wreck) {
        // Angles turn clockwise on screen because y grows downward: 2.7 rad from (10, 10) ends
        // near (3.7, 13), left and drooping.
        p.bar({10.0f, 10.0f}, 2.7f, {0.0f, 7.0f}, {-1.5f, 1.5f}, P::CHARRED);  // a bent stub
        p.disc({18.0f, 10.0f}, 2.0f, P::SMOKE);
    } else {
        box(p, 1, 8, 11, 12, S::STEEL_DARK);  // the barrel
        box(p, 0, 7, 3, 13, S::STEEL);        // its muzzle
        p.disc({19.0f, 11.0f}, 2.5f, S::HAZARD);
    }
    p.outline(P::OUTLINE);
    return image;
}

Image mortar(bool wreck) {
    Image image(28, 24);
    PixelPainter p(image);
    box(p, 4, 12, 24, 23, wreck ? P::CHARRED : S::PART);
    if (wreck) {
        p.disc({12.0f, 13.0f}, 4.0f, P::SMOKE);
        p.bar({14.0f, 12.0f}, -2.0f, {0.0f, 5.0f}, {-2.0f, 2.0f}, P::CHARRED);
    } else {
        // The tube leans toward the players.
        p.bar({16.0f, 15.0f}, -2.3f, {0.0f, 14.0f}, {-3.5f, 3.5f}, S::STEEL_DARK);
        // The collar reuses the tube's origin and angle and covers its last 3 px, half a pixel
        // wider on each side; move the two together.
        p.bar({16.0f, 15.0f}, -2.3f, {11.0f, 14.0f}, {-4.0f, 4.0f}, S::STEEL);
        // Painted after the tube to cover its foot, so the tube seems to rise out of the pod.
        box(p, 6, 12, 22, 15, S::PART_LIGHT);
        p.rect(8, 18, 12, 2, S::HAZARD);
    }
    p.outline(P::OUTLINE);
    return image;
}

Image armor() {
    Image image(40, 40);
    PixelPainter p(image);
    const Vector2 plate[6] = {{6, 2}, {34, 2}, {39, 12}, {39, 38}, {1, 38}, {1, 12}};
    p.polygon(plate, S::PART);
    box(p, 4, 5, 36, 9, S::PART_LIGHT);
    // Three columns of rivets, at x = 6, 20 and 34; the <= keeps the last one.
    for (float x = 6.0f; x <= 34.0f; x += 14.0f) {
        p.disc({x, 15.0f}, 1.5f, S::STEEL_DARK);
        p.disc({x, 33.0f}, 1.5f, S::STEEL_DARK);
    }
    p.rect(12, 22, 16, 4, S::HAZARD);
    p.outline(P::OUTLINE);
    return image;
}

}  // namespace

// The armour's name is also the fallback after the switch, so a kind added without a case would
// take that name.
std::string ScrapCrawlerPartDrawer::name() const {
    switch (_kind) {
        case Kind::GUN:
            return "bosses/scrap_crawler_gun";
        case Kind::MORTAR:
            return "bosses/scrap_crawler_mortar";
        case Kind::ARMOR:
            break;
    }
    return "bosses/scrap_crawler_armor";
}

// Each cell size repeats the image size set in the matching function above, so change both
// together.
void ScrapCrawlerPartDrawer::draw(SpriteSheetBuilder& sheet) const {
    switch (_kind) {
        case Kind::GUN:
            sheet.set_cell_size(28, 18);
            sheet.add_animation_frames("intact", {gun(false)}, 5.0f, true);
            sheet.add_animation_frames("wreck", {gun(true)}, 5.0f, true);
            return;
        case Kind::MORTAR:
            sheet.set_cell_size(28, 24);
            sheet.add_animation_frames("intact", {mortar(false)}, 5.0f, true);
            sheet.add_animation_frames("wreck", {mortar(true)}, 5.0f, true);
            return;
        case Kind::ARMOR:
            sheet.set_cell_size(40, 40);
            sheet.add_animation_frames("default", {armor()}, 5.0f, true);
            return;
    }
}

}  // namespace tarvik
