/*
 * Runs the stored paint function and makes its image a single frame, sized to fit.
 */
#include "tools/sprites/drawers/weapon_picture_drawer.h"

namespace tarvik {

void WeaponPictureDrawer::draw(SpriteSheetBuilder& sheet) const {
    const Image picture = _paint();
    sheet.set_cell_size(picture.width(), picture.height());
    sheet.add_frame(picture);
}

}  // namespace tarvik
