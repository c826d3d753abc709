/*
 * Draws the drone in one function whose arguments choose rotor phase, eye glare and wreck, and
 * builds every animation from combinations of them. The whole drone and its wreck are also handed
 * to MachineWreckFrames, which makes the death frames from that pair.
 */
#include "tools/sprites/drawers/drone_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/machine_wreck_frames.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color SHELL{0.55f, 0.56f, 0.6f};
constexpr Color SHELL_SHADE{0.35f, 0.36f, 0.4f};
constexpr Color EYE{0.95f, 0.15f, 0.1f};
constexpr Color EYE_HOT{1.0f, 0.75f, 0.4f};
constexpr Color BLUR{0.8f, 0.82f, 0.86f, 0.6f};

/// rotor: 0 or 1 (blur phase), -1 folded; eye_hot: the lock's glare; wreck: broken and dark.
Image drone(int rotor, bool eye_hot, bool wreck = false) {
    Image image(DroneDrawer::CELL, DroneDrawer::CELL);
    PixelPainter p(image);
    const Vector2 c{12.0f, 12.0f};
    // Folding pulls each arm tip 3 px inward and 3 px down, from 9 px beside the centre to 6.
    const float fold = rotor < 0 ? 3.0f : 0.0f;
    if (!wreck) {
        for (const float side : {-1.0f, 1.0f}) {
            p.capsule(c, {c.x + side * (9.0f - fold), c.y - 5.0f + fold}, 0.8f, SHELL_SHADE);
            if (rotor >= 0) {
                // The bar is 6 px wide in one phase and 4 in the other, which reads as spinning.
                // The wide bars cover columns 0 to 5 and 18 to 23, so they just fit the 24 px
                // cell.
                const float span = rotor == 0 ? 3.0f : 2.0f;
                p.rect(static_cast<int>(c.x + side * 9.0f - span), static_cast<int>(c.y - 7.0f),
                       static_cast<int>(span * 2.0f), 1, BLUR);
            }
        }
    }
    p.disc(c, 6.0f, wreck ? P::CHARRED : SHELL);
    p.ellipse({c.x, c.y + 3.0f}, {5.0f, 2.0f}, wreck ? P::SMOKE : SHELL_SHADE);
    // The eye sits 3 px right of the centre, which is what shows the way the round body faces.
    p.disc({c.x + 3.0f, c.y}, 2.0f, wreck ? P::SMOKE : (eye_hot ? EYE_HOT : EYE));
    if (eye_hot) p.disc({c.x + 3.0f, c.y}, 1.0f, P::WHITE);
    p.rect(static_cast<int>(c.x) - 1, static_cast<int>(c.y) + 5, 3, 2, P::MARK);  // the charge
    p.outline(P::OUTLINE);
    return image;
}

}  // namespace

void DroneDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(CELL, CELL);
    sheet.add_animation_frames("idle", {drone(0, false)}, 5.0f, true);
    sheet.add_animation_frames("fly", {drone(0, false), drone(1, false)}, 16.0f, true);
    // The glare is on in the first frame only, so the eye flashes while the rotors keep turning.
    sheet.add_animation_frames("lock", {drone(0, true), drone(1, false)}, 14.0f, true);
    sheet.add_animation_frames("dive", {drone(-1, true)}, 5.0f, true);
    const Image whole = drone(0, false);
    // Rotor -1 has no effect on the look here, since a wreck is drawn without arms.
    const Image wreck = drone(-1, false, true);
    sheet.add_animation_frames("wreck", {wreck}, 5.0f, true);
    sheet.add_animation_frames("death_bullet", MachineWreckFrames::blown_apart(whole, wreck), 12.0f,
                               false);
    sheet.add_animation_frames("death_explosion", MachineWreckFrames::blown_apart(whole, wreck),
                               12.0f, false);
    sheet.add_animation_frames("death_fire", MachineWreckFrames::burnt_out(whole, wreck), 10.0f,
                               false);
}

}  // namespace tarvik
