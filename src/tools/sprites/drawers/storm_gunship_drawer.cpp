#include "tools/sprites/drawers/storm_gunship_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color HULL{0.3f, 0.36f, 0.44f};
constexpr Color HULL_LIGHT{0.46f, 0.53f, 0.62f};
constexpr Color HULL_DARK{0.19f, 0.23f, 0.3f};
constexpr Color GLASS{0.55f, 0.82f, 0.92f};
constexpr Color GLASS_SHINE{0.85f, 0.96f, 1.0f};
constexpr Color CORE{0.95f, 0.18f, 0.12f};
constexpr Color CORE_DIM{0.7f, 0.1f, 0.08f};
constexpr Color ARMOR{0.38f, 0.4f, 0.44f};
constexpr Color ARMOR_LIGHT{0.6f, 0.62f, 0.66f};

// The boss node sits at the cell's centre; the parts, rotors and core of the scene are placed
// relative to it, so these are the cell coordinates of what the scene expects.
constexpr float CX = StormGunshipDrawer::WIDTH / 2.0f;
constexpr float CY = StormGunshipDrawer::HEIGHT / 2.0f;
constexpr Vector2 CORE_AT{CX, CY + 18.0f};
constexpr float FRONT_MAST_X = CX - 36.0f;
constexpr float BACK_MAST_X = CX + 28.0f;

Image blank() {
    return Image(StormGunshipDrawer::WIDTH, StormGunshipDrawer::HEIGHT);
}

/// pulse: 0 or 1, the core's glow; wreck: burnt out, glass gone, core dead.
Image hull(int pulse, bool wreck) {
    Image image = blank();
    PixelPainter p(image);
    const Color body = wreck ? P::CHARRED : HULL;
    const Color light = wreck ? P::SMOKE : HULL_LIGHT;
    const Color dark = wreck ? P::OUTLINE : HULL_DARK;

    // Tail boom and fin first, so the fuselage overlaps their root.
    p.capsule({CX + 40.0f, CY + 2.0f}, {CX + 80.0f, CY - 3.0f}, 4.0f, body);
    const Vector2 fin[4] = {{CX + 70.0f, CY - 4.0f},
                            {CX + 78.0f, CY - 22.0f},
                            {CX + 86.0f, CY - 22.0f},
                            {CX + 84.0f, CY}};
    p.polygon(fin, body);
    p.rect(static_cast<int>(CX) + 77, static_cast<int>(CY) - 20, 6, 2, dark);

    // Fuselage: a long body with a lighter back and a darker belly.
    p.ellipse({CX - 8.0f, CY + 4.0f}, {58.0f, 18.0f}, body);
    p.ellipse({CX - 10.0f, CY - 4.0f}, {50.0f, 8.0f}, light);
    p.ellipse({CX - 6.0f, CY + 15.0f}, {48.0f, 5.0f}, dark);
    // The nose and its wide canopy.
    p.ellipse({CX - 58.0f, CY + 6.0f}, {16.0f, 12.0f}, body);
    const Vector2 canopy[4] = {{CX - 72.0f, CY + 2.0f},
                               {CX - 62.0f, CY - 6.0f},
                               {CX - 48.0f, CY - 6.0f},
                               {CX - 50.0f, CY + 6.0f}};
    p.polygon(canopy, wreck ? P::SMOKE : GLASS);
    if (!wreck) p.capsule({CX - 60.0f, CY - 3.0f}, {CX - 52.0f, CY - 3.0f}, 0.6f, GLASS_SHINE);

    // Panel seams and a row of vents, so the hull reads as armour plates.
    for (int x = -40; x <= 40; x += 20)
        p.rect(static_cast<int>(CX) + x, static_cast<int>(CY) - 6, 1, 16, dark);
    for (int i = 0; i < 4; ++i)
        p.rect(static_cast<int>(CX) + 6 + 5 * i, static_cast<int>(CY) + 2, 3, 2, dark);
    // The stub wing above the rocket pod.
    p.rect(static_cast<int>(CX) - 46, static_cast<int>(CY) + 11, 30, 3, dark);
    p.rect(static_cast<int>(CX) - 46, static_cast<int>(CY) + 10, 30, 1, light);

    // Engine nacelles and rotor masts, front and back.
    for (const float mast : {FRONT_MAST_X, BACK_MAST_X}) {
        p.capsule({mast - 10.0f, CY - 15.0f}, {mast + 10.0f, CY - 15.0f}, 4.0f, body);
        p.capsule({mast - 9.0f, CY - 17.0f}, {mast + 8.0f, CY - 17.0f}, 1.0f, light);
        p.rect(static_cast<int>(mast) + 10, static_cast<int>(CY) - 17, 3, 4, dark);  // exhaust
        p.rect(static_cast<int>(mast) - 1, static_cast<int>(CY) - 27, 3, 9, dark);
        p.rect(static_cast<int>(mast) - 3, static_cast<int>(CY) - 28, 7, 2, P::GUN_MID);
    }

    // The core in its socket: a dark ring, then the red eye, hot at the centre while alive.
    p.disc(CORE_AT, 10.0f, P::OUTLINE);
    p.disc(CORE_AT, 8.0f, wreck ? P::CHARRED : (pulse == 0 ? CORE : CORE_DIM));
    if (!wreck) {
        p.disc(CORE_AT, pulse == 0 ? 5.0f : 4.0f, P::FLAME_ORANGE);
        p.disc(CORE_AT, 2.0f, P::HOT_WHITE);
    } else {
        // Scorch holes torn in the plates.
        p.disc({CX - 30.0f, CY + 2.0f}, 3.0f, P::OUTLINE);
        p.disc({CX + 18.0f, CY - 4.0f}, 4.0f, P::OUTLINE);
        p.disc({CX + 52.0f, CY + 1.0f}, 2.0f, P::OUTLINE);
    }
    p.outline(P::OUTLINE);
    return image;
}

Image core_armor() {
    Image image = blank();
    PixelPainter p(image);
    p.ellipse(CORE_AT, {13.0f, 10.0f}, ARMOR);
    p.ellipse({CORE_AT.x, CORE_AT.y - 3.0f}, {10.0f, 4.0f}, ARMOR_LIGHT);
    p.rect(static_cast<int>(CORE_AT.x) - 6, static_cast<int>(CORE_AT.y) + 1, 12, 2, P::OUTLINE);
    p.rect(static_cast<int>(CORE_AT.x) - 4, static_cast<int>(CORE_AT.y) + 1, 8, 1, CORE);
    for (const float dx : {-9.0f, 9.0f})
        p.pixel(static_cast<int>(CORE_AT.x + dx), static_cast<int>(CORE_AT.y) - 2, P::GUN_DARK);
    p.outline(P::OUTLINE);
    return image;
}

Image rotor() {
    Image image = blank();
    PixelPainter p(image);
    p.rect(static_cast<int>(CX) - 36, static_cast<int>(CY) - 1, 72, 2, P::GUN_MID);
    p.rect(static_cast<int>(CX) - 36, static_cast<int>(CY) - 1, 4, 2, P::MARK);
    p.rect(static_cast<int>(CX) + 32, static_cast<int>(CY) - 1, 4, 2, P::MARK);
    p.rect(static_cast<int>(CX) - 3, static_cast<int>(CY) - 2, 6, 4, P::GUN_DARK);
    return image;
}

}  // namespace

void StormGunshipDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    sheet.add_animation_frames("hull", {hull(0, false), hull(1, false)}, 4.0f, true);
    sheet.add_animation_frames("core_armor", {core_armor()}, 5.0f, true);
    sheet.add_animation_frames("rotor", {rotor()}, 5.0f, true);
    sheet.add_animation_frames("wreck", {hull(0, true)}, 5.0f, true);
}

}  // namespace tarvik
