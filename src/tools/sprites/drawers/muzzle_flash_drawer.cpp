/*
 * Draws three sizes of the same flame from one fixed root and plays them once. Each frame stacks
 * an orange flame, a smaller yellow one and a white core, so the light grows hotter towards the
 * root.
 */
#include "tools/sprites/drawers/muzzle_flash_drawer.h"

#include <vector>

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

constexpr float FLASH_FPS = 60.0f;

// The flame of the engine's placeholder flash: a spike with a notch at the back.
void flame(PixelPainter& p, Vector2 root, float length, float width, Color color) {
    // Runs from the upper back corner over the tip to the lower one; the last point, a fifth of
    // the length in, cuts the notch.
    const Vector2 points[6] = {
        root + Vector2{0.0f, -width / 2.0f}, root + Vector2{0.45f * length, -width / 4.0f},
        root + Vector2{length, 0.0f},        root + Vector2{0.45f * length, width / 4.0f},
        root + Vector2{0.0f, width / 2.0f},  root + Vector2{0.2f * length, 0.0f}};
    p.polygon(points, color);
}

}  // namespace

void MuzzleFlashDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(_length, _width);
    const Vector2 root{0.0f, static_cast<float>(_width) / 2.0f};
    std::vector<Image> frames;
    // Grows, peaks, then shrinks: a 20 px flame is drawn 16, 20 and 12 px long, all within 0.05
    // seconds.
    for (const float size : {0.8f, 1.0f, 0.6f}) {
        Image frame = sheet.blank_frame();
        PixelPainter p(frame);
        const float length = static_cast<float>(_length) * size;
        const float width = static_cast<float>(_width) * size;
        flame(p, root, length, width, ArtPalette::FLAME_ORANGE);
        flame(p, root, length * 0.75f, width * 0.6f, ArtPalette::FLAME_YELLOW);
        p.disc(root + Vector2{0.2f * length, 0.0f}, 0.3f * width, ArtPalette::HOT_WHITE);
        frames.push_back(frame);
    }
    sheet.add_animation_frames("flash", frames, FLASH_FPS, false);
}

}  // namespace tarvik
