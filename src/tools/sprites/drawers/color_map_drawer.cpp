/*
 * Turns each letter map into an image and adds the images to the sheet, as plain frames or as one
 * animation, depending on whether an animation name was given.
 */
#include "tools/sprites/drawers/color_map_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

ColorMapDrawer::ColorMapDrawer(std::string name, Rows picture)
    : _name(std::move(name)), _frames{picture} {}

// The spans are stored, not the letters, so the maps must outlive the drawer.
ColorMapDrawer::ColorMapDrawer(std::string name, std::vector<Rows> frames, std::string animation,
                               float fps, bool loop)
    : _name(std::move(name)),
      _frames(std::move(frames)),
      _animation(std::move(animation)),
      _fps(fps),
      _loop(loop) {}

void ColorMapDrawer::draw(SpriteSheetBuilder& sheet) const {
    std::vector<Image> pictures;
    for (const Rows& rows : _frames) {
        pictures.push_back(PixelPainter::from_map(rows, ArtPalette::letters()));
    }
    if (pictures.empty()) return;
    // The first picture sets the cell for all, so every frame needs its size.
    sheet.set_cell_size(pictures.front().width(), pictures.front().height());
    if (_animation.empty()) {
        for (const Image& picture : pictures) sheet.add_frame(picture);
        return;
    }
    sheet.add_animation_frames(_animation, pictures, _fps, _loop);
}

}  // namespace tarvik
