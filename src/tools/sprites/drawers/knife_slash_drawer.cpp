/*
 * Draws a three-frame slash by testing each pixel against overlapping discs. draw() sets the cell
 * size and then builds the frames with crescent(), which starts from the sheet's blank frame.
 */
#include "tools/sprites/drawers/knife_slash_drawer.h"

#include <vector>

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

constexpr float SLASH_FPS = 30.0f;
constexpr Color EDGE{0.6f, 0.82f, 1.0f};

bool in_disc(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The crescent between two discs, cut to the rows above `bottom` as the blade sweeps down.
Image crescent(const SpriteSheetBuilder& sheet, float bottom, float opacity) {
    Image frame = sheet.blank_frame();
    const float cy = KnifeSlashDrawer::HEIGHT / 2.0f;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Pixels are tested at their centres. Near the middle row the shape spans about x = 9
            // to 13, and the part beyond 10.5 is the white core, so the blue lies on the inner
            // side.
            if (py > bottom || !in_disc(px, py, 2.0f, cy, 11.0f)) continue;
            if (in_disc(px, py, -2.0f, cy, 11.0f)) continue;
            const bool core = !in_disc(px, py, -0.5f, cy, 11.0f);
            frame.set_pixel(x, y, (core ? ArtPalette::WHITE : EDGE).with_alpha(opacity));
        }
    }
    return frame;
}

}  // namespace

void KnifeSlashDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    const auto h = static_cast<float>(HEIGHT);
    // The first frame stops at 22 * 0.55 = 12.1, so it fills rows 0 to 11; the next is whole and
    // the last is whole at half opacity.
    sheet.add_animation_frames(
        "default",
        {crescent(sheet, h * 0.55f, 1.0f), crescent(sheet, h, 1.0f), crescent(sheet, h, 0.5f)},
        SLASH_FPS, false);
}

}  // namespace tarvik
