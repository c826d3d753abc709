/*
 * Draws every frame of the beast with one function, creature(), steered by a small Pose, so the
 * animations differ only in the fields they set. Shapes are given in grid units, scaled by z() and
 * painted from back to front. The mound and mud never move; the head follows the pose, and the
 * spines follow it half as far. The death frames take a finished creature and tint it.
 */
#include "tools/sprites/drawers/swamp_creature_drawer.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color HIDE{0.3f, 0.45f, 0.22f};
constexpr Color HIDE_DARK{0.19f, 0.3f, 0.15f};
constexpr Color HIDE_LIGHT{0.48f, 0.62f, 0.3f};
constexpr Color MUD{0.33f, 0.26f, 0.16f};
constexpr Color SPINE{0.52f, 0.3f, 0.58f};
constexpr Color SPINE_TIP{0.78f, 0.58f, 0.82f};
constexpr Color EYE{1.0f, 0.86f, 0.2f};
constexpr Color MOUTH{0.45f, 0.08f, 0.1f};
constexpr Color TOOTH{0.95f, 0.93f, 0.82f};
constexpr Color ACID{0.6f, 1.0f, 0.25f};
constexpr Color ACID_DEEP{0.3f, 0.75f, 0.1f};
constexpr Color CLAW{0.85f, 0.82f, 0.7f};

/// The art is laid out on a 112 x 88 grid and drawn this much larger, so the creature fills a
/// good part of the view.
constexpr float SCALE = 1.375f;

// Turns grid units into cell pixels: 112 x 88 becomes 154 x 121, the sheet's WIDTH and HEIGHT, so
// a new SCALE needs new cell sizes too.
constexpr float z(float v) {
    return v * SCALE;
}

// The defaults give the resting beast. Frames name only the fields they change, and designated
// initialisers must keep the order declared here.
struct Pose {
    /// Jaw opening in pixels: 0 shut, 6 spitting, 12 roaring.
    int jaw = 0;
    /// 0 none, 1 glowing, 2 bright.
    int sac = 0;
    /// Moves the head and shoulders down (ducking) or up (breathing).
    int head_dy = 0;
    // Stretches the front arm forward with three claws, instead of standing on it.
    bool claws = false;
    // Adds acid drops in front of the mouth.
    bool spray = false;
};

Image creature(const Pose& pose) {
    Image image(SwampCreatureDrawer::WIDTH, SwampCreatureDrawer::HEIGHT);
    PixelPainter p(image);
    // Positive moves down. Parts that add `hy` travel with the head; parts that leave it out stay
    // planted.
    const float hy = z(static_cast<float>(pose.head_dy));
    // Spines along the back, behind the body.
    for (int i = 0; i < 6; ++i) {
        const float x = z(46.0f) + z(static_cast<float>(i) * 9.0f);
        // Each spine starts 1.5 units lower than the one before, and odd ones have their tips 4
        // units lower, which makes the fin ragged.
        const float base = z(34.0f) + z(static_cast<float>(i) * 1.5f) + hy * 0.5f;
        const Vector2 spine[3] = {
            {x - z(4.0f), base + z(8.0f)},
            {x + z(2.0f), base - z(14.0f) + z(static_cast<float>(i % 2) * 4.0f)},
            {x + z(6.0f), base + z(8.0f)}};
        p.polygon(spine, SPINE);
        p.capsule({x + z(1.5f), base - z(11.0f) + z(static_cast<float>(i % 2) * 4.0f)},
                  {x + z(2.0f), base - z(6.0f)}, z(0.8f), SPINE_TIP);
    }
    // The mound of the body, wet mud at its foot.
    p.ellipse({z(66.0f), z(64.0f)}, {z(42.0f), z(26.0f)}, HIDE);
    p.ellipse({z(70.0f), z(72.0f)}, {z(38.0f), z(14.0f)}, HIDE_DARK);
    p.rect(static_cast<int>(z(24.0f)), static_cast<int>(z(80.0f)), static_cast<int>(z(86.0f)),
           static_cast<int>(z(8.0f)) + 1, MUD);
    for (int i = 0; i < 5; ++i) {
        p.disc({z(50.0f) + z(static_cast<float>(i) * 13.0f),
                z(52.0f) + z(static_cast<float>(i % 2) * 6.0f)},
               z(3.0f), HIDE_LIGHT);
    }
    // Shoulders and the arm in front.
    p.ellipse({z(40.0f), z(56.0f) + hy}, {z(20.0f), z(18.0f)}, HIDE);
    if (pose.claws) {
        // Only the shoulder end follows `hy`, so the paw keeps its place as the head moves.
        p.capsule({z(34.0f), z(62.0f) + hy}, {z(10.0f), z(70.0f)}, z(5.0f), HIDE_DARK);
        for (int c = 0; c < 3; ++c) {
            // The claws fan out: their roots are 3 units apart and their tips 4, so the first
            // slants up from 68 to 66 while the last stays level at 74.
            p.capsule({z(10.0f), z(68.0f) + z(static_cast<float>(c) * 3.0f)},
                      {z(4.0f), z(66.0f) + z(static_cast<float>(c) * 4.0f)}, z(1.0f), CLAW);
        }
    } else {
        p.capsule({z(36.0f), z(62.0f) + hy}, {z(26.0f), z(80.0f)}, z(5.0f), HIDE_DARK);
        p.capsule({z(25.0f), z(82.0f)}, {z(19.0f), z(84.0f)}, z(1.0f), CLAW);
        p.capsule({z(27.0f), z(83.0f)}, {z(22.0f), z(86.0f)}, z(1.0f), CLAW);
    }
    // The throat sac swells under the jaw while the acid builds up.
    if (pose.sac > 0) {
        // Painted before the head and jaw, which overlap its upper part. Level 2 moves both
        // colours one step brighter, from deep green and acid to acid and white.
        p.ellipse({z(34.0f), z(56.0f) + hy}, {z(10.0f), z(8.0f)}, pose.sac == 2 ? ACID : ACID_DEEP);
        p.ellipse({z(32.0f), z(54.0f) + hy}, {z(4.0f), z(3.0f)}, pose.sac == 2 ? P::WHITE : ACID);
    }
    // The head, looking left, with the jaw below it.
    const float jaw = z(static_cast<float>(pose.jaw));
    p.ellipse({z(30.0f), z(38.0f) + hy}, {z(22.0f), z(14.0f)}, HIDE);
    p.ellipse({z(28.0f), z(32.0f) + hy}, {z(14.0f), z(6.0f)}, HIDE_LIGHT);
    // Only the two front corners take `jaw`; the back ones at x = 44 stay fixed, so the jaw swings
    // as if hinged there. A pose of 12 drops the front by 16.5 pixels.
    const Vector2 lower_jaw[4] = {{z(8.0f), z(46.0f) + hy + jaw},
                                  {z(44.0f), z(44.0f) + hy},
                                  {z(44.0f), z(52.0f) + hy},
                                  {z(12.0f), z(52.0f) + hy + jaw}};
    if (pose.jaw > 0) {
        const Vector2 mouth[4] = {{z(6.0f), z(42.0f) + hy},
                                  {z(40.0f), z(42.0f) + hy},
                                  {z(40.0f), z(48.0f) + hy},
                                  {z(8.0f), z(46.0f) + hy + jaw}};
        p.polygon(mouth, MOUTH);
        for (int t = 0; t < 4; ++t) {
            const int tx = static_cast<int>(z(10.0f + static_cast<float>(t) * 7.0f));
            p.rect(tx, static_cast<int>(z(42.0f) + hy), 3, 4, TOOTH);
            // Lower teeth drop less the nearer they are to the hinge: with `jaw` at 16.5 they fall
            // 16.5, 13.2, 9.9 and 6.6 pixels.
            const float drop = jaw * (1.0f - static_cast<float>(t) / 5.0f);
            // Set 4 pixels to the right of the upper tooth, so the two rows interlock.
            p.rect(tx + 4, static_cast<int>(z(44.0f) + hy + drop), 3, 3, TOOTH);
        }
    } else {
        for (int t = 0; t < 4; ++t) {
            p.rect(static_cast<int>(z(12.0f + static_cast<float>(t) * 7.0f)),
                   static_cast<int>(z(45.0f) + hy), 3, 3, TOOTH);
        }
    }
    // Comes after the mouth and teeth so that it covers whatever lies below its top edge.
    p.polygon(lower_jaw, HIDE_DARK);
    p.disc({z(22.0f), z(31.0f) + hy}, z(3.0f), EYE);
    p.rect(static_cast<int>(z(21.0f)), static_cast<int>(z(30.0f) + hy), 2, 4, P::OUTLINE);
    p.disc({z(36.0f), z(30.0f) + hy}, z(2.0f), EYE);
    if (pose.spray) {
        for (int d = 0; d < 4; ++d) {
            p.disc({z(4.0f) + z(static_cast<float>(d % 2) * 2.0f),
                    z(42.0f) + hy + z(static_cast<float>(d) * 2.5f)},
                   z(2.0f), ACID);
        }
    }
    // Runs after every shape, since anything painted later would lack an edge.
    p.outline(P::OUTLINE);
    return image;
}

/// Darkened toward char and sagging by `step` of four.
Image dying(int step) {
    // The head sinks 0, 3, 6 and 9 grid units over the four steps, while the mound stays where it
    // is.
    Image image = creature({.jaw = 10, .head_dy = step * 3});
    PixelPainter p(image);
    // Strength rises from 0.15 to 0.6, and the tint is applied after the outline.
    p.tint(P::CHARRED, 0.15f * static_cast<float>(step + 1));
    return image;
}

}  // namespace

void SwampCreatureDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    sheet.add_animation_frames("idle", {creature({}), creature({.head_dy = 1})}, 3.0f, true);
    sheet.add_animation_frames(
        "roar", {creature({.jaw = 12}), creature({.jaw = 11, .head_dy = -1})}, 10.0f, true);
    sheet.add_animation_frames("spit_charge",
                               {creature({.jaw = 2, .sac = 1}), creature({.jaw = 2, .sac = 2})},
                               10.0f, true);
    sheet.add_animation_frames("spit", {creature({.jaw = 7, .spray = true}), creature({.jaw = 5})},
                               10.0f, false);
    sheet.add_animation_frames("dive", {creature({.head_dy = 4}), creature({.head_dy = 7})}, 8.0f,
                               false);
    sheet.add_animation_frames("lunge", {creature({.jaw = 10, .head_dy = -2, .claws = true})}, 5.0f,
                               true);
    sheet.add_animation_frames("death", {dying(0), dying(1), dying(2), dying(3)}, 4.0f, false);
}

}  // namespace tarvik
