/*
 * Picks one of two small pictures by `_kind`, which also decides the sheet's name and cell size.
 * Each picture is painted back to front and outlined last, around the finished shape.
 */
#include "tools/sprites/drawers/storm_gunship_ordnance_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color CASING{0.3f, 0.34f, 0.24f};
constexpr Color CASING_LIGHT{0.48f, 0.52f, 0.36f};
constexpr Color WARHEAD{0.85f, 0.22f, 0.14f};

Image bomb() {
    Image image(10, 14);
    PixelPainter p(image);
    // The point at y = 5 lies under the casing, which is drawn next and starts at y = 3.5.
    const Vector2 fins[3] = {{1.0f, 0.0f}, {9.0f, 0.0f}, {5.0f, 5.0f}};
    p.polygon(fins, P::GUN_DARK);
    p.ellipse({5.0f, 8.0f}, {3.0f, 4.5f}, CASING);
    p.rect(4, 5, 1, 5, CASING_LIGHT);
    p.rect(2, 8, 6, 1, P::MARK);  // the yellow band
    p.outline(P::OUTLINE);
    return image;
}

Image rocket(int flicker) {
    Image image(14, 6);
    PixelPainter p(image);
    // In the second frame the flame is a pixel shorter and orange.
    p.rect(0, 2, flicker == 0 ? 3 : 2, 2, flicker == 0 ? P::FLAME_YELLOW : P::FLAME_ORANGE);
    p.capsule({4.0f, 2.5f}, {10.0f, 2.5f}, 1.5f, P::GUN_LIGHT);
    p.rect(10, 2, 2, 2, WARHEAD);
    p.rect(4, 1, 2, 1, P::GUN_DARK);
    p.rect(4, 4, 2, 1, P::GUN_DARK);
    p.outline(P::OUTLINE);
    return image;
}

}  // namespace

std::string StormGunshipOrdnanceDrawer::name() const {
    return _kind == Kind::BOMB ? "bosses/storm_gunship_bomb" : "bosses/storm_gunship_rocket";
}

void StormGunshipOrdnanceDrawer::draw(SpriteSheetBuilder& sheet) const {
    if (_kind == Kind::BOMB) {
        // Each cell size repeats the image size in bomb() or rocket(), so change them together.
        sheet.set_cell_size(10, 14);
        sheet.add_animation_frames("default", {bomb()}, 5.0f, true);
        return;
    }
    sheet.set_cell_size(14, 6);
    sheet.add_animation_frames("default", {rocket(0), rocket(1)}, 14.0f, true);
}

}  // namespace tarvik
