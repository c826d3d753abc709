/*
 * Draws every animation frame through tank(), which turns a TankPose into a finished picture. The
 * treads stay in place while hull, turret and hatch share one vertical offset, so the body can
 * move on its springs. Parts are painted back to front, and the outline comes last to enclose the
 * whole figure. The burnt look is a tint over the finished tank, with the flames added afterwards.
 */
#include "tools/sprites/drawers/mini_tank_drawer.h"

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr float WHEEL_XS[] = {12.0f, 20.0f, 28.0f, 36.0f, 44.0f};
constexpr float WHEEL_Y = 35.5f;

/// What one frame shows.
struct TankPose {
    // Poses are filled by position, as in {0, 0.0f, false, true}, so the order of these fields is
    // part of their use.
    int roll = 0;        ///< tread phase, 0..LINK_SPACING-1
    float lift = 0.0f;   ///< the hull raised above the treads on its springs, in pixels
    bool driver = true;  ///< the driver's head in the hatch
    bool hatch_open = false;
    int flames = -1;  ///< -1: not burning; else the flames' frame
};

void box(PixelPainter& p, float x0, float y0, float x1, float y1, Color color) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    p.polygon(corners, color);
}

void treads(PixelPainter& p, int roll) {
    p.capsule({10.5f, WHEEL_Y}, {45.5f, WHEEL_Y}, 4.0f, P::TREAD);
    // Links run forward along the top and back along the bottom, as a rolling track does.
    for (int x = 8 + roll; x < 48; x += MiniTankDrawer::LINK_SPACING) p.pixel(x, 32, P::GUN_MID);
    for (int x = 47 - roll; x > 8; x -= MiniTankDrawer::LINK_SPACING) p.pixel(x, 39, P::GUN_MID);
    // One full turn per roll cycle: phases 0, 1 and 2 give 0, 120 and 240 degrees. As y grows
    // downward, this turns clockwise, matching a tank driving right.
    const float spoke = math::TAU * static_cast<float>(roll) / MiniTankDrawer::LINK_SPACING;
    for (const float x : WHEEL_XS) {
        p.disc({x, WHEEL_Y}, 2.6f, P::WHEEL);
        const Vector2 hub{x + 1.3f * std::cos(spoke), WHEEL_Y + 1.3f * std::sin(spoke)};
        p.pixel(static_cast<int>(std::floor(hub.x)), static_cast<int>(std::floor(hub.y)),
                P::GUN_DARK);
    }
}

// A negative dy raises the hull: a lift of 2 arrives as -2 and moves its bottom edge from y = 31
// to 29.
void hull(PixelPainter& p, float dy) {
    const Vector2 body[5] = {{7.0f, 31.0f + dy},
                             {10.0f, 24.0f + dy},
                             {45.0f, 24.0f + dy},
                             {50.0f, 28.0f + dy},
                             {50.0f, 31.0f + dy}};
    p.polygon(body, P::TANK);
    box(p, 8.0f, 29.0f + dy, 50.0f, 31.0f + dy, P::TANK_SHADE);
    box(p, 11.0f, 24.0f + dy, 45.0f, 25.0f + dy, P::TANK_LIGHT);
    const Vector2 turret[5] = {{17.0f, 24.0f + dy},
                               {19.0f, 17.0f + dy},
                               {36.0f, 17.0f + dy},
                               {39.0f, 20.0f + dy},
                               {39.0f, 24.0f + dy}};
    p.polygon(turret, P::TANK);
    box(p, 19.0f, 17.0f + dy, 36.0f, 18.0f + dy, P::TANK_LIGHT);
    // The players' mark on the turret.
    box(p, 24.0f, 20.0f + dy, 27.0f, 21.0f + dy, P::MARK);
    // Crosses the bar before it to form a plus sign three pixels wide and high.
    box(p, 25.0f, 19.0f + dy, 26.0f, 22.0f + dy, P::MARK);
    // Covers the barrel's mount at (38, 19), where the separate barrel picture turns.
    p.disc({38.0f, 19.5f + dy}, 2.2f, P::TANK_SHADE);
}

void hatch(PixelPainter& p, float dy, bool driver, bool open) {
    box(p, 23.0f, 15.0f + dy, 30.0f, 17.0f + dy, P::TANK_SHADE);
    if (open) box(p, 20.0f, 10.0f + dy, 22.0f, 16.0f + dy, P::TANK_SHADE);
    if (!driver) return;
    p.disc({26.5f, 12.5f + dy}, 2.6f, P::SKIN);
    box(p, 24.0f, 10.0f + dy, 29.0f, 11.0f + dy, P::HEADBAND);
    p.pixel(28, static_cast<int>(12.0f + dy), P::OUTLINE);
}

// The legs reach from one pixel inside the raised hull, at 30 - lift, down to y = 32 in the
// treads. At rest or when pressed down there is no gap to bridge.
void springs(PixelPainter& p, float lift) {
    if (lift <= 0.0f) return;
    for (const float x : {16.0f, 40.0f}) box(p, x, 30.0f - lift, x + 2.0f, 32.0f, P::GUN_DARK);
}

// Takes no hull offset: the flames stand on the turret top at y = 17, so they fit only a pose with
// zero lift. Even frames reach up to y = 8 and lean right, odd ones to 10.5 and lean left.
void fire(PixelPainter& p, int frame) {
    const float tall = frame % 2 == 0 ? 9.0f : 6.5f;
    const float sway = frame % 2 == 0 ? 1.0f : -1.0f;
    const Vector2 outer[3] = {{21.0f, 17.0f}, {26.5f + sway, 17.0f - tall}, {32.0f, 17.0f}};
    const Vector2 inner[3] = {{23.5f, 17.0f}, {26.5f + sway, 17.0f - tall * 0.6f}, {29.5f, 17.0f}};
    p.polygon(outer, P::FLAME_ORANGE);
    p.polygon(inner, P::FLAME_YELLOW);
}

Image tank(const SpriteSheetBuilder& sheet, const TankPose& pose) {
    Image frame = sheet.blank_frame();
    PixelPainter p(frame);
    const float dy = -pose.lift;
    // Painted first so that treads and hull hide the ends of the springs.
    springs(p, pose.lift);
    treads(p, pose.roll);
    hull(p, dy);
    hatch(p, dy, pose.driver, pose.hatch_open);
    if (pose.flames >= 0) {
        // Tinting before the fire keeps the flames in their own bright colours.
        p.tint(P::CHARRED, 0.6f);
        fire(p, pose.flames);
    }
    p.outline(P::OUTLINE);
    return frame;
}

}  // namespace

void MiniTankDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    // The rumble shakes the hull on its springs by a pixel.
    sheet.add_animation_frames("idle", {tank(sheet, {}), tank(sheet, {0, -1.0f})}, 6.0f, true);
    std::vector<Image> rolling;
    // Each frame shifts the links by one pixel, and a roll of 3 would match 0 again, so the loop
    // closes without a jump.
    for (int roll = 0; roll < LINK_SPACING; ++roll) rolling.push_back(tank(sheet, {roll}));
    sheet.add_animation_frames("move", rolling, 15.0f, true);
    sheet.add_animation_frames("jump", {tank(sheet, {0, 2.0f})}, 5.0f, true);
    sheet.add_animation_frames("fall", {tank(sheet, {0, 1.0f})}, 5.0f, true);
    sheet.add_animation_frames("empty", {tank(sheet, {0, 0.0f, false, true})}, 5.0f, true);
    sheet.add_animation_frames(
        "destroyed",
        {tank(sheet, {0, 0.0f, false, false, 0}), tank(sheet, {0, 0.0f, false, false, 1})}, 8.0f,
        true);
}

}  // namespace tarvik
