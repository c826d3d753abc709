/*
 * Builds death animations by tinting copies of two pictures, ending each list with the plain
 * wreck.
 */
#include "tools/sprites/drawers/machine_wreck_frames.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

Image tinted(const Image& src, Color color, float amount) {
    // Tints a copy, because the same source picture is used for several frames and each tint must
    // start from the untouched colours.
    Image image = src;
    PixelPainter(image).tint(color, amount);
    return image;
}

}  // namespace

std::vector<Image> MachineWreckFrames::blown_apart(const Image& whole, const Image& wreck) {
    return {tinted(whole, P::HOT_WHITE, 0.8f), tinted(whole, P::FLAME_ORANGE, 0.5f),
            tinted(whole, P::CHARRED, 0.6f), wreck};
}

std::vector<Image> MachineWreckFrames::burnt_out(const Image& whole, const Image& wreck) {
    return {tinted(whole, P::FLAME_ORANGE, 0.4f), tinted(whole, P::FLAME_RED, 0.5f),
            tinted(whole, P::CHARRED, 0.7f), tinted(wreck, P::SMOKE, 0.3f), wreck};
}

}  // namespace tarvik
