/*
 * Draws the dog from a handful of joint positions and builds its sheet from the results. A Pose
 * goes into dog(), which places hip, shoulder and head and paints from the far side to the near
 * one; trot() makes the poses of a whole stride for both the walk and the run. The deaths start
 * from one standing picture without an outline, which EnemyDeathFrames bends into the falling and
 * burning frames.
 */
#include "tools/sprites/drawers/dog_drawer.h"

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/string_hash.h"
#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/enemy_death_frames.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color FUR{0.55f, 0.36f, 0.2f};
constexpr Color FUR_SHADE{0.36f, 0.22f, 0.12f};
constexpr Color MUZZLE{0.82f, 0.68f, 0.5f};
constexpr Color COLLAR{0.85f, 0.15f, 0.12f};
// FEET.y is 24, the cell's bottom edge, so a standing paw is centred on 23, the last pixel row.
constexpr float GROUND = DogDrawer::FEET.y - 1.0f;

/// One frame's pose: where each paw stands relative to its shoulder or hip (x), how much the
/// body sinks (crouch) and the head's tilt down, and whether the teeth show.
struct Pose {
    // The a legs are the near pair and the b legs the far pair, which dog() draws in shade behind
    // the body.
    float front_a = 0.0f, front_b = 0.0f, back_a = 0.0f, back_b = 0.0f;
    float lift_a = 0.0f, lift_b = 0.0f;
    float crouch = 0.0f;
    float head_drop = 0.0f;
    float stretch = 0.0f;  ///< the gallop's body lengthening, px
    bool teeth = false;
};

// The top stays fixed to the body while the paw is measured from GROUND, so a crouch shortens the
// legs instead of pushing the paws through the floor.
void paw_leg(PixelPainter& p, Vector2 top, float dx, float lift, Color color) {
    const Vector2 paw{top.x + dx, GROUND - lift};
    p.capsule(top, paw, 1.4f, color);
    p.disc({paw.x + 0.6f, paw.y}, 1.2f, color);
}

// Pass false for outline when the picture will be turned or squashed afterwards, so that the line
// can be added at full width to the finished frame.
Image dog(const Pose& pose, bool outline = true) {
    Image image(DogDrawer::WIDTH, DogDrawer::HEIGHT);
    PixelPainter p(image);
    // Y grows downward, so a positive crouch sinks the back and a negative one raises it.
    const float back_y = 12.0f + pose.crouch;
    // Half the stretch goes to each end: at 3 the hip moves from 12 to 10.5 and the shoulder from
    // 26 to 27.5, so the body stays centred over the feet.
    const Vector2 hip{12.0f - pose.stretch * 0.5f, back_y};
    const Vector2 shoulder{26.0f + pose.stretch * 0.5f, back_y - 0.5f};
    // Far legs first, in the shade.
    paw_leg(p, hip + Vector2{1.0f, 1.5f}, pose.back_b, pose.lift_b, FUR_SHADE);
    paw_leg(p, shoulder + Vector2{-1.0f, 1.5f}, pose.front_b, pose.lift_b, FUR_SHADE);
    // Tail up and back, body, chest.
    p.capsule(hip + Vector2{-1.0f, -1.0f}, hip + Vector2{-7.0f, -6.0f + pose.crouch * 0.5f}, 1.2f,
              FUR_SHADE);
    p.capsule(hip, shoulder, 4.2f, FUR);
    p.capsule(hip + Vector2{0.0f, -2.5f}, shoulder + Vector2{0.0f, -3.0f}, 1.6f, FUR_SHADE);
    p.ellipse(shoulder + Vector2{1.5f, 1.0f}, {4.0f, 4.5f}, FUR);
    // Near legs.
    paw_leg(p, hip + Vector2{-0.5f, 2.0f}, pose.back_a, pose.lift_a, FUR);
    paw_leg(p, shoulder + Vector2{0.5f, 2.0f}, pose.front_a, pose.lift_a, FUR);
    // Neck, collar and head.
    const Vector2 head{shoulder.x + 6.0f, shoulder.y - 5.0f + pose.head_drop};
    // The head hangs off the shoulder and so follows crouch and stretch; in the default pose it is
    // at (32, 6.5).
    p.capsule(shoulder + Vector2{1.0f, -1.0f}, head, 2.6f, FUR);
    p.capsule(shoulder + Vector2{2.5f, -2.5f}, shoulder + Vector2{3.5f, 0.5f}, 1.1f, COLLAR);
    p.disc(head, 3.2f, FUR);
    p.capsule(head + Vector2{1.5f, 0.8f}, head + Vector2{6.0f, 1.6f}, 1.7f, MUZZLE);
    p.disc(head + Vector2{6.5f, 1.0f}, 0.9f, P::OUTLINE);  // nose
    const Vector2 ear[3] = {head + Vector2{-2.5f, -1.5f}, head + Vector2{-1.5f, -5.5f},
                            head + Vector2{0.8f, -2.5f}};
    p.polygon(ear, FUR_SHADE);
    p.pixel(static_cast<int>(head.x + 1.0f), static_cast<int>(head.y - 1.0f), P::OUTLINE);
    if (pose.teeth) {
        p.rect(static_cast<int>(head.x + 2.0f), static_cast<int>(head.y + 2.0f), 4, 1, P::WHITE);
        // This paints over the dark eye pixel set above, so it has to come after it: bared teeth
        // go with a red eye.
        p.pixel(static_cast<int>(head.x + 1.0f), static_cast<int>(head.y - 1.0f), COLLAR);
    }
    if (outline) p.outline(P::OUTLINE);
    return image;
}

// One stride, with front_a and back_b swinging against the other two legs. With 4 frames and a
// reach of 3, front_a stands at 0, 3, 0 and -3; the passing frames 0 and 2 lift the paws, and the
// body is highest in 1 and 3. The angle stops one step short of a full turn, so the loop does not
// show its first pose twice.
std::vector<Image> trot(int frames, float reach, float lift, float stretch) {
    std::vector<Image> out;
    for (int i = 0; i < frames; ++i) {
        const float a = math::TAU * static_cast<float>(i) / static_cast<float>(frames);
        Pose pose;
        pose.front_a = reach * std::sin(a);
        pose.back_b = reach * std::sin(a);
        pose.front_b = -reach * std::sin(a);
        pose.back_a = -reach * std::sin(a);
        pose.lift_a = std::cos(a) > 0.0f ? lift * std::cos(a) : 0.0f;
        pose.lift_b = std::cos(a) < 0.0f ? -lift * std::cos(a) : 0.0f;
        pose.stretch = stretch * std::sin(a);
        // The negative sign makes the body rise at full reach, by 1 px in a gallop and 0.4 px in a
        // walk.
        pose.crouch = -std::abs(std::sin(a)) * (stretch > 0.0f ? 1.0f : 0.4f);
        out.push_back(dog(pose));
    }
    return out;
}

}  // namespace

void DogDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    sheet.add_animation_frames("idle", {dog(Pose())}, 5.0f, true);
    sheet.add_animation_frames("walk", trot(4, 3.0f, 1.5f, 0.0f), 8.0f, true);
    Pose growl;
    growl.crouch = 2.0f;
    growl.head_drop = 3.0f;
    growl.front_a = 3.0f;
    growl.front_b = 2.0f;
    growl.back_a = -2.0f;
    growl.back_b = -3.0f;
    growl.teeth = true;
    Pose snarl = growl;
    // Only the head moves, by one pixel, so alternating the two frames makes the dog tremble with
    // its paws planted.
    snarl.head_drop = 2.0f;
    sheet.add_animation_frames("growl", {dog(growl), dog(snarl)}, 10.0f, true);
    sheet.add_animation_frames("run", trot(4, 6.0f, 3.0f, 3.0f), 14.0f, true);

    const Image upright = dog(Pose(), false);
    sheet.add_animation_frames("death_bullet", EnemyDeathFrames::rolled_over(upright, FEET), 10.0f,
                               false);
    sheet.add_animation_frames("death_explosion", EnemyDeathFrames::blown_up(upright, FEET), 10.0f,
                               false);
    sheet.add_animation_frames(
        "death_fire", EnemyDeathFrames::burnt(upright, FEET, fnv1a_64(name())), 8.0f, false);
    // With falls_over false the dog only sags, in three frames, and is not tipped onto its nose.
    sheet.add_animation_frames("death_melee", EnemyDeathFrames::cut_down(upright, FEET, false),
                               10.0f, false);
    sheet.add_animation_frames("death_laser", EnemyDeathFrames::dissolved(upright), 24.0f, false);
}

}  // namespace tarvik
