/*
 * Draws the body and gun once at rest and once firing for each aim angle, and stores them under
 * names built from that angle. Whole tenths of a degree drive the loop, so level and both vertical
 * limits are hit exactly.
 */
#include "tools/sprites/drawers/player_torso_drawer.h"

#include <cstdlib>

#include "engine/core/math.h"
#include "tools/sprites/drawers/soldier_painter.h"

namespace tarvik {

namespace {

constexpr float POSE_FPS = 5.0f;
constexpr float FIRE_FPS = 12.0f;

Image torso(const SpriteSheetBuilder& sheet, const SoldierPainter::GunPose& gun) {
    Image frame = sheet.blank_frame();
    SoldierPainter::draw_body(frame, SoldierPainter::TORSO_SHOULDER);
    SoldierPainter::draw_gun(frame, SoldierPainter::TORSO_SHOULDER, gun);
    SoldierPainter::finish(frame);
    return frame;
}

}  // namespace

std::string PlayerTorsoDrawer::pose_name(int tenths) {
    // Level has no direction, so it gets its own name; otherwise -75 gives "aim_u75" and 75 gives
    // "aim_d75".
    if (tenths == 0) return "aim_0";
    return std::string(tenths < 0 ? "aim_u" : "aim_d") + std::to_string(std::abs(tenths));
}

void PlayerTorsoDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(SoldierPainter::TORSO_SIZE, SoldierPainter::TORSO_SIZE);
    // Steps of 75 from -900 to 900 give 25 angles, hence 50 animations.
    for (int tenths = -MAX_TENTHS; tenths <= MAX_TENTHS; tenths += POSE_STEP_TENTHS) {
        const float angle = math::deg_to_rad(static_cast<float>(tenths) / 10.0f);
        const Image rest = torso(sheet, {angle, 0.0f, false});
        const Image shot = torso(sheet, {angle, 1.0f, true});
        sheet.add_animation_frames(pose_name(tenths), {rest}, POSE_FPS, true);
        sheet.add_animation_frames(pose_name(tenths) + "_fire", {shot, rest}, FIRE_FPS, false);
    }
}

}  // namespace tarvik
