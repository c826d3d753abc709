/*
 * Turns a band description into a single sheet frame. The name's hash seeds the painter, so
 * renaming a band changes its random details; without a paint function, nothing is painted.
 */
#include "tools/sprites/drawers/backdrop_band.h"

#include "engine/core/string_hash.h"
#include "engine/render/image.h"
#include "tools/sprites/scenery_painter.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

void draw_backdrop_band(SpriteSheetBuilder& sheet, const BackdropBand& band) {
    Image picture(band.width, band.height);
    SceneryPainter painter(picture, fnv1a_64(band.name));
    if (band.paint) band.paint(painter);
    sheet.set_cell_size(band.width, band.height);
    sheet.add_frame(picture);
}

}  // namespace tarvik
