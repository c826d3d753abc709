/*
 * Builds the picture once from its colour map, then strings together plain copies and copies with
 * a light band at successive diagonals. The map alone decides the cell size.
 */
#include "tools/sprites/drawers/pickup_drawer.h"

#include <vector>

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

constexpr float GLINT_STRENGTH = 0.65f;
constexpr float GLINT_FPS = 8.0f;

// Lightens the opaque, non-outline pixels on the diagonal band x + y in [band, band + 2).
Image with_glint(const Image& base, int band) {
    Image frame = base;
    const uint32_t outline = ArtPalette::OUTLINE.to_rgba32();
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const int d = x + y - band;
            if (d < 0 || d > 1) continue;
            const uint32_t rgba = frame.get_pixel_rgba32(x, y);
            // Skips fully transparent pixels, so the glint keeps the silhouette, and compares
            // packed colours to spot the outline.
            if ((rgba & 0xffu) == 0 || rgba == outline) continue;
            frame.set_pixel(x, y, frame.get_pixel(x, y).lerp(ArtPalette::WHITE, GLINT_STRENGTH));
        }
    }
    return frame;
}

}  // namespace

void PickupDrawer::draw(SpriteSheetBuilder& sheet) const {
    const Image base = PixelPainter::from_map(_rows, ArtPalette::letters());
    sheet.set_cell_size(base.width(), base.height());
    std::vector<Image> frames(CYCLE_FRAMES - GLINT_FRAMES, base);
    const int span = base.width() + base.height();
    for (int i = 1; i <= GLINT_FRAMES; ++i) {
        // Spreads the bands evenly over the diagonal: a 16 x 16 picture has span 32, giving bands
        // 7, 15 and 23.
        frames.push_back(with_glint(base, span * i / (GLINT_FRAMES + 1) - 1));
    }
    sheet.add_animation_frames("default", frames, GLINT_FPS, true);
}

}  // namespace tarvik
