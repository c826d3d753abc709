/*
 * Turns a letter map into a one-frame sheet whose cell is as large as the map.
 */
#include "tools/sprites/drawers/menu_icon_drawer.h"

#include "engine/render/image.h"
#include "tools/sprites/pixel_painter.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

const Palette& MenuIconDrawer::palette() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const Palette colors = {
        {'k', {0.13f, 0.07f, 0.02f}}, {'c', {0.95f, 0.91f, 0.81f}}, {'a', {0.96f, 0.66f, 0.16f}},
        {'d', {0.66f, 0.62f, 0.52f}}, {'r', {0.85f, 0.25f, 0.17f}}, {'y', {0.96f, 0.77f, 0.19f}},
    };
    return colors;
}

void MenuIconDrawer::draw(SpriteSheetBuilder& sheet) const {
    const Image picture = PixelPainter::from_map(_rows, palette());
    // An empty picture leaves the sheet untouched, with no cell size and no frame.
    if (picture.is_empty()) return;
    sheet.set_cell_size(picture.width(), picture.height());
    sheet.add_frame(picture);
}

}  // namespace tarvik
