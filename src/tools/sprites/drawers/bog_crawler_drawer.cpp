/*
 * Draws every frame of the crawler with one function, crawler, which turns a Pose into a finished
 * picture. The animations are lists of poses, and fields a pose leaves out keep their resting
 * defaults. The hull and all that is fixed to it shift by the pose's height, while the feet stay
 * on the ground, so the legs take up the difference. The death frames are ordinary poses darkened
 * afterwards.
 */
#include "tools/sprites/drawers/bog_crawler_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color HULL{0.55f, 0.36f, 0.2f};
constexpr Color HULL_DARK{0.36f, 0.23f, 0.13f};
constexpr Color HULL_LIGHT{0.72f, 0.5f, 0.3f};
constexpr Color LEG{0.3f, 0.31f, 0.3f};
constexpr Color LEG_LIGHT{0.48f, 0.5f, 0.48f};
constexpr Color HATCH{0.25f, 0.26f, 0.3f};
constexpr Color STACK{0.24f, 0.22f, 0.2f};
constexpr Color STACK_HOT{1.0f, 0.45f, 0.12f};
constexpr Color DUST{0.55f, 0.5f, 0.38f, 0.85f};

// The defaults are the standing pose, which `crawler({})` draws.
struct Pose {
    /// Leg swing: -1, 0 or 1 (walking phases); 2 splayed (stomp); 3 bent (crouched).
    int legs = 0;
    /// Hull height over its rest, in pixels (up is negative).
    int hull_dy = 0;
    bool hot_stacks = false;
    bool dust = false;
};

// The knee lies halfway between hip and foot in x and 12 px under the hip. The foot is fixed at y
// 106 and its pad fills the last 6 rows of the cell, so only the leg's upper part follows the
// hull.
void leg(PixelPainter& p, float hip_x, float hip_y, float foot_x) {
    p.capsule({hip_x, hip_y}, {(hip_x + foot_x) * 0.5f, hip_y + 12.0f}, 4.5f, LEG);
    p.capsule({(hip_x + foot_x) * 0.5f, hip_y + 12.0f}, {foot_x, 106.0f}, 3.5f, LEG);
    p.rect(static_cast<int>(foot_x) - 7, 106, 14, 6, LEG_LIGHT);
}

Image crawler(const Pose& pose) {
    Image image(BogCrawlerDrawer::WIDTH, BogCrawlerDrawer::HEIGHT);
    PixelPainter p(image);
    const float dy = static_cast<float>(pose.hull_dy);
    const float hip_y = 80.0f + dy;
    // Legs: front and back pairs; the far leg of each pair darker, behind the hull.
    const float swing =
        pose.legs == 2 ? 8.0f : (pose.legs == 3 ? -4.0f : 6.0f * static_cast<float>(pose.legs));
    // The far legs swing against the near ones: with legs 1, the near foot of hip 44 lands at 50
    // and the far foot at 44.
    for (const float hip : {44.0f, 118.0f}) {
        leg(p, hip + 6.0f, hip_y - 4.0f, hip + 6.0f - swing);
    }
    // Tinting darkens what is painted so far, which is just the far legs. It has to stay before
    // the near legs and the hull.
    p.tint(P::OUTLINE, 0.35f);
    for (const float hip : {44.0f, 118.0f}) {
        // The stomp flips the sign for the near legs, so both feet of a pair move forward: for hip
        // 44 the near one lands at 36 and the far one at 42.
        leg(p, hip, hip_y, hip + swing * (pose.legs == 2 ? -1.0f : 1.0f));
    }
    // Exhaust stacks on the back.
    for (const float x : {112.0f, 126.0f}) {
        // The stacks reach 4 px below the hull's top edge, and the hull painted after them hides
        // their lower ends.
        p.rect(static_cast<int>(x), static_cast<int>(8.0f + dy), 8, 22, STACK);
        p.rect(static_cast<int>(x) - 1, static_cast<int>(6.0f + dy), 10, 4,
               pose.hot_stacks ? STACK_HOT : HULL_DARK);
    }
    // The hull: a sloped armoured box.
    const Vector2 hull[6] = {{28.0f, 52.0f + dy},  {44.0f, 26.0f + dy},  {140.0f, 26.0f + dy},
                             {150.0f, 44.0f + dy}, {146.0f, 86.0f + dy}, {32.0f, 86.0f + dy}};
    p.polygon(hull, HULL);
    p.rect(44, static_cast<int>(28.0f + dy), 96, 5, HULL_LIGHT);
    p.rect(32, static_cast<int>(78.0f + dy), 114, 8, HULL_DARK);
    for (int x = 40; x < 146; x += 12) {
        p.pixel(x, static_cast<int>(38.0f + dy), HULL_DARK);
        p.pixel(x, static_cast<int>(74.0f + dy), HULL_DARK);
    }
    // The core hatch: sealed while the guns stand.
    p.disc({82.0f, 54.0f + dy}, 15.0f, HULL_DARK);
    p.disc({82.0f, 54.0f + dy}, 12.0f, HATCH);
    p.rect(70, static_cast<int>(53.0f + dy), 25, 2, HULL_DARK);
    p.rect(81, static_cast<int>(42.0f + dy), 2, 25, HULL_DARK);
    // The gun bracket at the front, where the Gatling hangs.
    p.rect(22, static_cast<int>(88.0f + dy), 22, 8, LEG);
    // The mortar's mount on the roof.
    p.rect(80, static_cast<int>(20.0f + dy), 22, 7, LEG);
    // Six puffs from x 12 to 147, alternately at y 108 and 105, painted over the feet.
    if (pose.dust) {
        for (int i = 0; i < 6; ++i) {
            p.disc(
                {12.0f + static_cast<float>(i) * 27.0f, 108.0f - static_cast<float>(i % 2) * 3.0f},
                5.0f, DUST);
        }
    }
    // The outline comes last so that it surrounds the complete silhouette, dust included.
    p.outline(P::OUTLINE);
    return image;
}

// Steps 0 to 3 lower the hull by 2, 4, 6 and 8 px and tint it by 0.18, 0.36, 0.54 and 0.72. The
// tint follows the outline, so the outline chars too.
Image wrecked(int step) {
    Image image = crawler({.legs = 3, .hull_dy = 2 + step * 2});
    PixelPainter(image).tint(P::CHARRED, 0.18f * static_cast<float>(step + 1));
    return image;
}

}  // namespace

void BogCrawlerDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    sheet.add_animation_frames("idle", {crawler({}), crawler({.hull_dy = 1})}, 3.0f, true);
    // Between the two strides the legs pass through neutral with the hull 1 px higher, which gives
    // the walk its bob.
    sheet.add_animation_frames("walk",
                               {crawler({.legs = -1}), crawler({.hull_dy = -1}),
                                crawler({.legs = 1}), crawler({.hull_dy = -1})},
                               8.0f, true);
    sheet.add_animation_frames(
        "roar", {crawler({.hull_dy = -2, .hot_stacks = true}), crawler({.hot_stacks = true})},
        10.0f, true);
    sheet.add_animation_frames("gatling_aim", {crawler({.hull_dy = 1})}, 5.0f, true);
    sheet.add_animation_frames("mortar_aim", {crawler({.hull_dy = -1})}, 5.0f, true);
    sheet.add_animation_frames(
        "stomp_raise", {crawler({.legs = 0, .hull_dy = -3, .hot_stacks = true})}, 5.0f, true);
    sheet.add_animation_frames(
        "stomp", {crawler({.legs = 2, .hull_dy = 2, .dust = true}), crawler({.legs = 2})}, 10.0f,
        false);
    sheet.add_animation_frames(
        "charge_windup", {crawler({.legs = 3, .hull_dy = 4, .hot_stacks = true})}, 5.0f, true);
    sheet.add_animation_frames(
        "charge",
        {crawler({.legs = -1, .dust = true}), crawler({.legs = 1, .hull_dy = -1, .dust = true})},
        14.0f, true);
    // Four frames at 4 per second make a death of one second that does not loop.
    sheet.add_animation_frames("death", {wrecked(0), wrecked(1), wrecked(2), wrecked(3)}, 4.0f,
                               false);
}

}  // namespace tarvik
