#include "tools/sprites/drawers/hostage_drawer.h"

#include <vector>

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

// A prisoner's worn, undyed clothes and the rope, apart from the soldiers' team colours.
constexpr Color SHIRT{0.72f, 0.76f, 0.8f};
constexpr Color SHIRT_SHADE{0.52f, 0.56f, 0.62f};
constexpr Color SHORTS{0.5f, 0.42f, 0.3f};
constexpr Color BEARD{0.45f, 0.4f, 0.36f};
constexpr Color ROPE{0.76f, 0.6f, 0.3f};

/// One pose: the x of each foot and each hand relative to the body's middle, and a lift of
/// the whole body (for the squirm and the run's bounce).
struct Pose {
    int back_foot;
    int front_foot;
    int back_hand_x, back_hand_y;
    int front_hand_x, front_hand_y;
    int lift;
    bool tied;
};

Image paint(const SpriteSheetBuilder& sheet, const Pose& pose) {
    Image frame = sheet.blank_frame();
    PixelPainter p(frame);
    const int mid = HostageDrawer::WIDTH / 2;
    const int top = 3 - pose.lift;
    // Legs, bare from the knee, then the shorts.
    const int hip = top + 14;
    p.capsule({static_cast<float>(mid - 1), static_cast<float>(hip)},
              {static_cast<float>(mid + pose.back_foot), 22.5f}, 1.0f, ArtPalette::SKIN_SHADE);
    p.capsule({static_cast<float>(mid + 1), static_cast<float>(hip)},
              {static_cast<float>(mid + pose.front_foot), 22.5f}, 1.0f, ArtPalette::SKIN);
    p.rect(mid - 3, hip - 1, 6, 3, SHORTS);
    // Arms behind the body when tied, else out where the pose puts the hands.
    const Vector2 shoulder{static_cast<float>(mid), static_cast<float>(top + 8)};
    p.capsule(
        shoulder,
        {static_cast<float>(mid + pose.back_hand_x), static_cast<float>(top + pose.back_hand_y)},
        0.9f, ArtPalette::SKIN_SHADE);
    // The shirt, ragged at the hem.
    p.rect(mid - 3, top + 6, 7, 8, SHIRT);
    p.rect(mid - 3, top + 6, 2, 8, SHIRT_SHADE);
    p.pixel(mid - 2, top + 14, SHIRT);
    p.pixel(mid + 2, top + 14, SHIRT);
    if (pose.tied) {
        p.rect(mid - 3, top + 8, 7, 1, ROPE);
        p.rect(mid - 3, top + 11, 7, 1, ROPE);
    } else {
        p.capsule(shoulder,
                  {static_cast<float>(mid + pose.front_hand_x),
                   static_cast<float>(top + pose.front_hand_y)},
                  0.9f, ArtPalette::SKIN);
    }
    // Head: shaggy hair, a grey beard, one eye looking ahead.
    p.disc({static_cast<float>(mid) + 0.5f, static_cast<float>(top) + 2.5f}, 2.9f,
           ArtPalette::SKIN);
    p.rect(mid - 2, top - 1, 5, 2, ArtPalette::HAIR);
    p.rect(mid - 2, top, 1, 3, ArtPalette::HAIR);
    p.rect(mid - 1, top + 4, 4, 2, BEARD);
    p.pixel(mid + 2, top + 2, ArtPalette::OUTLINE);
    p.outline(ArtPalette::OUTLINE);
    return frame;
}

}  // namespace

void HostageDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(WIDTH, HEIGHT);
    // Tied: hands bound at the small of the back, squirming up and down.
    const Pose tied_a{-1, 1, -3, 12, 0, 0, 0, true};
    const Pose tied_b{-1, 1, -3, 11, 0, 0, 1, true};
    sheet.add_animation_frames("tied", {paint(sheet, tied_a), paint(sheet, tied_b)}, 3.0f, true);
    // Thanking: both arms up, waving.
    const Pose wave_a{-2, 2, -5, 0, 5, 0, 0, false};
    const Pose wave_b{-2, 2, -4, 2, 6, 2, 0, false};
    sheet.add_animation_frames("thank", {paint(sheet, wave_a), paint(sheet, wave_b)}, 6.0f, true);
    // Running: legs and arms swing opposite, the body bounces on the passing strides.
    const std::vector<Pose> strides = {
        {-4, 4, 4, 12, -4, 12, 0, false},
        {-1, 1, 1, 13, -1, 13, 1, false},
        {4, -4, -4, 12, 4, 12, 0, false},
        {1, -1, -1, 13, 1, 13, 1, false},
    };
    std::vector<Image> run;
    for (const Pose& pose : strides) run.push_back(paint(sheet, pose));
    sheet.add_animation_frames("run", run, 10.0f, true);
}

}  // namespace tarvik
