/*
 * Produces the leg frames and the whole-body frames of one sheet, all in cells of the same size
 * and standing on the same feet point. Helpers turn a pose into an image, and draw() names and
 * times the animations. Whole bodies that are turned or given a knife arm start from an unfinished
 * image, and S::finish runs after that change. Respawn instead recolours a body that is already
 * finished.
 */
#include "tools/sprites/drawers/player_legs_drawer.h"

#include <vector>

#include "engine/core/math.h"
#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/soldier_painter.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using S = SoldierPainter;
using Legs = SoldierPainter::LegsPose;
using Gun = SoldierPainter::GunPose;
using Knife = SoldierPainter::KnifePose;

constexpr int RUN_FRAMES = 6;
/// Where the turned whole body is placed in the cell: lying forward on its belly, and lying
/// back at the end of a fall, with the feet point moving there as the body tips over.
constexpr Vector2 PRONE_PIVOT{6.0f, 33.0f};
// The full shift, reached at 90 degrees of tilt; smaller tilts take a proportional part.
constexpr Vector2 DEAD_SHIFT{18.0f, -6.0f};

float deg(float degrees) {
    return math::deg_to_rad(degrees);
}

Image legs(const SpriteSheetBuilder& sheet, const Legs& pose) {
    Image frame = sheet.blank_frame();
    S::draw_legs(frame, S::FEET, pose);
    S::finish(frame);
    return frame;
}

// Leaves out S::finish so that callers can still rotate the body or draw on it; each must call it
// afterwards.
Image whole_unfinished(const SpriteSheetBuilder& sheet, const Legs& pose, float shoulder,
                       const Gun& gun) {
    Image frame = sheet.blank_frame();
    S::draw_whole(frame, S::FEET, pose, shoulder, gun);
    return frame;
}

Image whole(const SpriteSheetBuilder& sheet, const Legs& pose, float shoulder, const Gun& gun) {
    Image frame = whole_unfinished(sheet, pose, shoulder, gun);
    S::finish(frame);
    return frame;
}

// Puts the ankles one pixel either side of the centre at equal height, so the body turns as one
// straight shape.
Legs feet_together() {
    Legs pose;
    pose.front_ankle = {1.0f, -2.0f};
    pose.back_ankle = {-1.0f, -2.0f};
    return pose;
}

// Lying on the belly: the standing body with its gun straight up, turned a quarter forward.
Image prone(const SpriteSheetBuilder& sheet, const Gun& gun) {
    const Image upright = whole_unfinished(sheet, feet_together(), S::STANDING_SHOULDER, gun);
    Image frame = sheet.blank_frame();
    // The gun turns along with the body: aimed at -90 degrees, it ends up level and pointing
    // forward after the quarter turn.
    PixelPainter(frame).rotated(upright, S::FEET, deg(90.0f), PRONE_PIVOT);
    S::finish(frame);
    return frame;
}

std::vector<Image> dead(const SpriteSheetBuilder& sheet) {
    const Image upright =
        whole_unfinished(sheet, feet_together(), S::STANDING_SHOULDER, {deg(-60.0f)});
    std::vector<Image> frames;
    for (const float tilt : {20.0f, 50.0f, 80.0f, 90.0f}) {
        Image frame = sheet.blank_frame();
        // Moves the feet as the body tips: a tilt of 20 shifts them by (4, -1.3), and 90 by the
        // full (18, -6).
        const Vector2 pivot = S::FEET + DEAD_SHIFT * (tilt / 90.0f);
        // Every frame turns the same upright picture, not the frame before, so rotation losses
        // don't add up. The negative angle tips the body backwards.
        PixelPainter(frame).rotated(upright, S::FEET, deg(-tilt), pivot);
        S::finish(frame);
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Image> respawn(const SpriteSheetBuilder& sheet) {
    const Image body = whole(sheet, S::standing(), S::STANDING_SHOULDER, {});
    std::vector<Image> frames;
    // A white shape that fills in: faint, solid, half coloured, then the soldier.
    for (const auto& [whiteness, opacity] :
         {std::pair{1.0f, 0.35f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}}) {
        // A fresh copy each time, so tint and fade don't pile up. The last pair, 0 and 1, leaves
        // the soldier's normal colours.
        Image frame = body;
        PixelPainter painter(frame);
        painter.tint(ArtPalette::WHITE, whiteness);
        painter.fade(opacity);
        frames.push_back(frame);
    }
    return frames;
}

// Makes one frame per angle in the list, so the list also sets how long the swing lasts: three
// angles at 14 frames a second take about 0.2 seconds.
std::vector<Image> knife(const SpriteSheetBuilder& sheet, std::initializer_list<float> swing) {
    std::vector<Image> frames;
    for (const float angle : swing) {
        // The gun is held low at 70 degrees while the knife arm is drawn over the body.
        Image frame = whole_unfinished(sheet, S::standing(), S::STANDING_SHOULDER, {deg(70.0f)});
        const Vector2 shoulder = S::FEET + Vector2{0.0f, -S::STANDING_SHOULDER};
        S::draw_knife_arm(frame, shoulder, {deg(angle), true});
        S::finish(frame);
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Image> run(const SpriteSheetBuilder& sheet) {
    std::vector<Image> frames;
    for (int i = 0; i < RUN_FRAMES; ++i) {
        // Phases go from 0 to 300 degrees in steps of 60. A frame at 360 would repeat the first
        // and make the loop stutter.
        frames.push_back(legs(sheet, S::running(math::TAU * static_cast<float>(i) / RUN_FRAMES)));
    }
    return frames;
}

Legs airborne(Vector2 front, Vector2 back) {
    Legs pose;
    pose.front_ankle = front;
    pose.back_ankle = back;
    return pose;
}

}  // namespace

void PlayerLegsDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(S::LEGS_WIDTH, S::LEGS_HEIGHT);
    const float crouch = S::CROUCHING_SHOULDER;
    sheet.add_animation_frames("idle", {legs(sheet, S::standing())}, 5.0f, true);
    sheet.add_animation_frames("run", run(sheet), 12.0f, true);
    sheet.add_animation_frames("jump",
                               {legs(sheet, airborne({3.0f, -6.0f}, {-1.5f, -5.0f})),
                                legs(sheet, airborne({3.5f, -7.5f}, {-0.5f, -6.5f}))},
                               10.0f, false);
    sheet.add_animation_frames("fall",
                               {legs(sheet, airborne({2.5f, -2.5f}, {-3.0f, -3.0f})),
                                legs(sheet, airborne({3.0f, -3.0f}, {-2.5f, -2.5f}))},
                               6.0f, true);
    std::vector<Image> crouch_legs, crouch_body;
    // The neutral step sits between the two strides, so the cycle passes through it both ways.
    // Both crouch animations use the same steps and stay matched frame by frame.
    for (const float step : {0.0f, 1.0f, 0.0f, -1.0f}) {
        crouch_legs.push_back(legs(sheet, S::crouching(step)));
        crouch_body.push_back(whole(sheet, S::crouching(step), crouch, {}));
    }
    sheet.add_animation_frames("crouch_walk_aim", crouch_legs, 8.0f, true);
    sheet.add_animation_frames("crouch_walk", crouch_body, 8.0f, true);
    // Kept for reuse: prone_fire ends on this same picture, so the shot settles back into the
    // prone pose without a jump.
    const Image lying = prone(sheet, {deg(-90.0f)});
    sheet.add_animation_frames("prone", {lying}, 5.0f, true);
    sheet.add_animation_frames("prone_fire", {prone(sheet, {deg(-90.0f), 1.0f, true}), lying},
                               12.0f, false);
    sheet.add_animation_frames("dead", dead(sheet), 10.0f, false);
    sheet.add_animation_frames("respawn", respawn(sheet), 10.0f, false);
    sheet.add_animation_frames("knife", knife(sheet, {160.0f, -5.0f, 40.0f}), 14.0f, false);
    sheet.add_animation_frames("knife_2", knife(sheet, {-120.0f, -30.0f, 45.0f}), 14.0f, false);
}

}  // namespace tarvik
