/*
 * Builds the helicopter's sheet from one parametric picture, heli(), and a separate blade,
 * rotor(). The flags of heli() give the flying, open and burnt states on the same hull, so the
 * shapes line up from one animation to the next. The death frames are made from the whole picture
 * and the wreck together.
 */
#include "tools/sprites/drawers/helicopter_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/machine_wreck_frames.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color BODY{0.2f, 0.32f, 0.22f};
constexpr Color BODY_LIGHT{0.32f, 0.46f, 0.3f};
constexpr Color GLASS{0.55f, 0.8f, 0.9f};
constexpr Color BAY_LIGHT{1.0f, 0.75f, 0.2f};

Image blank() {
    return Image(HelicopterDrawer::WIDTH, HelicopterDrawer::HEIGHT);
}

/// tail: the tail rotor's phase (0 or 1); bay: the doors open; wreck: burnt, glass gone.
Image heli(int tail, bool bay, bool wreck = false) {
    Image image = blank();
    PixelPainter p(image);
    const Color body = wreck ? P::CHARRED : BODY;
    p.capsule({8.0f, 17.0f}, {30.0f, 19.0f}, 2.0f, body);  // the tail boom
    const Vector2 fin[3] = {{4.0f, 10.0f}, {10.0f, 17.0f}, {5.0f, 19.0f}};
    p.polygon(fin, body);
    // The tail blade jumps 3 px between its two phases, which reads as spinning when the frames
    // alternate. A wreck has none, so tail has no effect there.
    if (!wreck) p.rect(3, tail == 0 ? 10 : 13, 1, 5, P::GUN_LIGHT);
    p.ellipse({42.0f, 21.0f}, {15.0f, 7.5f}, body);
    p.ellipse({41.0f, 17.0f}, {11.0f, 2.5f}, wreck ? P::SMOKE : BODY_LIGHT);
    const Vector2 nose[4] = {{50.0f, 15.0f}, {58.0f, 19.0f}, {56.0f, 23.0f}, {50.0f, 22.0f}};
    p.polygon(nose, wreck ? P::SMOKE : GLASS);
    p.rect(36, 12, 10, 2, P::GUN_DARK);                            // the rotor mast
    p.capsule({30.0f, 33.0f}, {52.0f, 33.0f}, 0.8f, P::GUN_DARK);  // skids
    p.capsule({34.0f, 28.0f}, {33.0f, 33.0f}, 0.6f, P::GUN_DARK);
    p.capsule({48.0f, 28.0f}, {49.0f, 33.0f}, 0.6f, P::GUN_DARK);
    // The lamp's single row lies inside the dark doorway, which frames it. Both must be painted
    // before the outline.
    if (bay) {
        p.rect(36, 27, 6, 2, P::OUTLINE);
        p.rect(37, 28, 4, 1, BAY_LIGHT);
    }
    p.outline(P::OUTLINE);
    return image;
}

Image rotor() {
    Image image = blank();
    PixelPainter p(image);
    // The blade spans x 6 to 66 and y 19 to 21, exactly centred on the cell's middle (36, 20), so
    // scaling about that point keeps the hub in place.
    p.rect(6, 19, 60, 2, P::GUN_MID);
    p.rect(34, 18, 4, 4, P::GUN_DARK);
    return image;
}

}  // namespace

void HelicopterDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    sheet.add_animation_frames("idle", {heli(0, false)}, 5.0f, true);
    sheet.add_animation_frames("fly", {heli(0, false), heli(1, false)}, 14.0f, true);
    // Both tail phases at the rate of "fly", so the tail rotor keeps its pace when the doors open.
    sheet.add_animation_frames("bay_open", {heli(0, true), heli(1, true)}, 14.0f, true);
    sheet.add_animation_frames("rotor", {rotor()}, 5.0f, true);
    const Image whole = heli(0, false);
    const Image wreck = heli(0, false, true);
    sheet.add_animation_frames("wreck", {wreck}, 5.0f, true);
    sheet.add_animation_frames("death_bullet", MachineWreckFrames::blown_apart(whole, wreck), 10.0f,
                               false);
    sheet.add_animation_frames("death_explosion", MachineWreckFrames::blown_apart(whole, wreck),
                               10.0f, false);
    sheet.add_animation_frames("death_fire", MachineWreckFrames::burnt_out(whole, wreck), 8.0f,
                               false);
}

}  // namespace tarvik
