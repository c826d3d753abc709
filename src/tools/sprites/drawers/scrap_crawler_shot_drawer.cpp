/*
 * Paints the three things the crawler throws or swings, each by its own function on an image of
 * its own. The kind fixed at construction selects the sheet's name and the picture, which becomes
 * a looping animation of one frame. The pictures do not depend on any other state.
 */
#include "tools/sprites/drawers/scrap_crawler_shot_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/scrap_art.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;
namespace S = scrap_art;

Image wrecking_ball() {
    Image image(24, 24);
    PixelPainter p(image);
    // Eight spokes an eighth of a turn apart (0.785 is about pi / 4). The disc painted next has
    // radius 9 and hides all but their outer 2.5 px, which are left as studs.
    for (int i = 0; i < 8; ++i) {
        p.bar({12.0f, 12.0f}, 0.785f * static_cast<float>(i), {0.0f, 11.5f}, {-1.0f, 1.0f},
              S::STEEL);
    }
    p.disc({12.0f, 12.0f}, 9.0f, S::STEEL_DARK);
    // Set up and to the left of the centre, as on the shell, so both look lit from the same side.
    p.disc({9.0f, 9.0f}, 3.0f, S::STEEL);
    p.rect(11, 0, 2, 3, S::STEEL);  // the shackle
    p.outline(P::OUTLINE);
    return image;
}

Image shell() {
    Image image(10, 10);
    PixelPainter p(image);
    p.disc({5.0f, 5.0f}, 3.8f, S::STEEL_DARK);
    p.disc({4.0f, 4.0f}, 1.5f, S::HAZARD);
    p.outline(P::OUTLINE);
    return image;
}

Image rubble() {
    Image image(12, 12);
    PixelPainter p(image);
    // The corners are uneven on purpose of shape but stay between 1 and 11, inside the 12 px cell.
    const Vector2 chunk[6] = {{1, 5}, {5, 1}, {10, 2}, {11, 8}, {6, 11}, {2, 10}};
    p.polygon(chunk, S::RUST);
    p.rect(4, 4, 4, 2, S::RUST_LIGHT);
    p.rect(6, 7, 3, 2, S::STEEL);
    p.outline(P::OUTLINE);
    return image;
}

}  // namespace

std::string ScrapCrawlerShotDrawer::name() const {
    switch (_kind) {
        case Kind::WRECKING_BALL:
            return "bosses/wrecking_ball";
        case Kind::SHELL:
            return "bosses/boss_shell";
        case Kind::RUBBLE:
            break;
    }
    return "bosses/boss_rubble";
}

// The cell must match the size of the image the chosen function creates.
void ScrapCrawlerShotDrawer::draw(SpriteSheetBuilder& sheet) const {
    switch (_kind) {
        case Kind::WRECKING_BALL:
            sheet.set_cell_size(24, 24);
            sheet.add_animation_frames("default", {wrecking_ball()}, 5.0f, true);
            return;
        case Kind::SHELL:
            sheet.set_cell_size(10, 10);
            sheet.add_animation_frames("default", {shell()}, 5.0f, true);
            return;
        case Kind::RUBBLE:
            sheet.set_cell_size(12, 12);
            sheet.add_animation_frames("default", {rubble()}, 5.0f, true);
            return;
    }
}

}  // namespace tarvik
