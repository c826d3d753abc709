/*
 * Paints one of three vehicles from simple shapes, later shapes covering earlier ones, and adds it
 * to the sheet as a single frame. The vehicle's kind picks the sprite name, the picture size and
 * the painting function. Each function uses fixed coordinates made for its own art size, so sizes
 * and coordinates have to change together. The outline is added last, on a slightly larger
 * picture.
 */
#include "tools/sprites/drawers/military_truck_drawer.h"

#include "engine/render/image.h"
#include "tools/sprites/level_palette.h"
#include "tools/sprites/pixel_painter.h"
#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

namespace {

using LP = LevelPalette;

// Used by index throughout: 2 for the main bodywork, 3 for lit edges, 1 for shaded and low parts.
const auto& OD = LP::OLIVE;
const Color CANVAS = LP::hex(0x7a7248);
const Color GLASS = LP::hex(0x6f8a8c);
const Color TYRE = LP::hex(0x1a1a1a);

// Takes the ground line rather than the centre: bottom 44 with radius 7 puts the centre at y = 37.
// Rim and hub scale with the radius.
void wheel(PixelPainter& p, float x, float bottom, float r) {
    p.disc({x, bottom - r}, r, TYRE);
    p.disc({x, bottom - r}, r * 0.5f, LP::STEEL[2]);
    p.disc({x, bottom - r}, r * 0.2f, LP::STEEL[0]);
}

/// A cab facing right: a box with a sloped windscreen, a door line and a bumper.
void cab(PixelPainter& p, int x, int top, int w, int bottom) {
    p.polygon(std::initializer_list<Vector2>{{float(x), float(top)},
                                             {float(x + w - 8), float(top)},
                                             {float(x + w), float(top + 10)},
                                             {float(x + w), float(bottom)},
                                             {float(x), float(bottom)}},
              OD[2]);
    // Ends two pixels before the windscreen starts to slope: for the cargo truck the glass covers
    // x = 72 to 84 and the slope begins at 86.
    p.rect(x + 4, top + 2, w - 14, 8, GLASS);
    p.rect(x + 4, top + 2, w - 14, 1, GLASS.lerp(LP::hex(0xffffff), 0.4f));
    p.rect(x, top, w - 8, 1, OD[3]);
    p.rect(x + 2, top + 12, 1, bottom - top - 16, OD[1]);
    p.rect(x + w - 4, bottom - 8, 4, 3, LP::LAMP.lerp(OD[2], 0.4f));
    // Sticks out one pixel beyond x + w, so the art must be wider than the cab's right edge.
    p.rect(x + w - 2, bottom - 4, 3, 3, LP::STEEL[1]);
}

void cargo(PixelPainter& p) {
    p.rect(4, 30, 90, 6, OD[1]);    // chassis
    p.rect(4, 14, 62, 17, CANVAS);  // the canvas cover over the bed, with its hoops
    // Spans the same x = 4 to 66 as the cover below it and rises to y = 9, which rounds the roof.
    p.ellipse({35.0f, 14.0f}, {31.0f, 5.0f}, CANVAS);
    for (int x = 14; x < 64; x += 14) p.rect(x, 10, 1, 21, CANVAS.lerp(OD[0], 0.4f));
    p.rect(4, 10, 62, 1, CANVAS.lerp(LP::hex(0xffffff), 0.2f));
    p.rect(4, 30, 62, 2, OD[3]);  // the bed's rail
    p.rect(8, 24, 12, 4, OD[1]);  // a unit plate
    cab(p, 68, 12, 26, 34);
    wheel(p, 16.0f, 44.0f, 7.0f);
    wheel(p, 32.0f, 44.0f, 7.0f);
    wheel(p, 80.0f, 44.0f, 7.0f);
}

void tanker(PixelPainter& p) {
    p.rect(2, 28, 94, 6, OD[1]);
    p.ellipse({36.0f, 18.0f}, {34.0f, 10.0f}, OD[2]);  // the fuel tank
    // Fills the ellipse out to a straight-sided tank of the same height, y = 8 to 28, leaving only
    // its rounded ends showing, four pixels on each side.
    p.rect(6, 8, 60, 20, OD[2]);
    p.ellipse({6.0f, 18.0f}, {4.0f, 10.0f}, OD[1]);
    p.rect(6, 9, 60, 2, OD[3]);
    p.rect(6, 24, 60, 2, OD[1]);
    p.rect(30, 5, 8, 4, OD[1]);                                   // hatch
    p.rect(20, 15, 22, 5, LP::HAZARD_YELLOW.lerp(OD[2], 0.35f));  // the fuel warning panel
    // Inset in the yellow by two pixels at the sides and one above and below, which leaves a
    // yellow frame.
    p.rect(22, 16, 18, 3, LP::HAZARD_BLACK.lerp(OD[2], 0.2f));
    cab(p, 70, 10, 26, 32);
    wheel(p, 14.0f, 40.0f, 7.0f);
    wheel(p, 30.0f, 40.0f, 7.0f);
    wheel(p, 82.0f, 40.0f, 7.0f);
}

void jeep(PixelPainter& p) {
    p.polygon(
        std::initializer_list<Vector2>{
            {4.0f, 12.0f}, {48.0f, 12.0f}, {58.0f, 16.0f}, {58.0f, 24.0f}, {4.0f, 24.0f}},
        OD[2]);
    p.rect(4, 12, 44, 1, OD[3]);
    p.capsule({36.0f, 12.0f}, {40.0f, 3.0f}, 0.8f,
              GLASS.lerp(OD[1], 0.3f));  // the windscreen frame
    p.rect(37, 4, 4, 7, GLASS);
    p.rect(14, 6, 16, 1, OD[1]);  // the roll bar
    p.rect(14, 6, 1, 6, OD[1]);
    p.rect(29, 6, 1, 6, OD[1]);
    p.disc({4.0f, 16.0f}, 4.0f, TYRE);  // the spare wheel on the back
    p.rect(54, 18, 4, 2, LP::LAMP.lerp(OD[2], 0.4f));
    p.rect(20, 14, 1, 9, OD[1]);
    wheel(p, 14.0f, 30.0f, 6.0f);
    wheel(p, 46.0f, 30.0f, 6.0f);
}

}  // namespace

std::string MilitaryTruckDrawer::name() const {
    switch (_kind) {
        case Kind::CARGO:
            return "tilesets/military_car_pack_velloc/decor_car2";
        case Kind::TANKER:
            return "tilesets/military_car_pack_velloc/decor_car3";
        case Kind::JEEP:
            return "tilesets/military_car_pack_velloc/decor_car5";
    }
    // Reached only if _kind holds a value outside the three enumerators.
    return "";
}

void MilitaryTruckDrawer::draw(SpriteSheetBuilder& sheet) const {
    const int w = _kind == Kind::JEEP ? 62 : 100;
    // The art is one pixel shorter than this, and its height equals the wheels' ground line: 44,
    // 40 or 30.
    const int h = _kind == Kind::CARGO ? 45 : _kind == Kind::TANKER ? 41 : 31;
    // The outline takes one pixel on every side, so the art is drawn one pixel in.
    Image art(w - 2, h - 1);
    PixelPainter paint(art);
    switch (_kind) {
        case Kind::CARGO:
            cargo(paint);
            break;
        case Kind::TANKER:
            tanker(paint);
            break;
        case Kind::JEEP:
            jeep(paint);
            break;
    }
    Image picture(w, h);
    // Shifted right but not down: the vehicles leave the top rows empty, while their wheels touch
    // the art's last row, so the spare row is needed at the bottom.
    picture.blend_rect(art, {0, 0, art.width(), art.height()}, 1, 0);
    PixelPainter(picture).outline(LP::INK);
    sheet.set_cell_size(w, h);
    sheet.add_frame(picture);
}

}  // namespace tarvik
