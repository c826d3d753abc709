/*
 * Builds a soldier facing right out of layers: legs, body, then a gun or a knife arm, all placed
 * from a feet or shoulder point that the caller passes in. The pose functions only compute offsets
 * from the feet, and the draw functions turn them into shapes, with the knees worked out from hip
 * and ankle. Nothing is kept between calls, so the order of the calls decides what covers what,
 * and the outline belongs at the very end.
 */
#include "tools/sprites/drawers/soldier_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

// Together the two bones reach 10.2 px, the longest leg that can still bend.
constexpr float THIGH = 5.2f;
constexpr float SHIN = 5.0f;
/// How far a running foot strides from under the hip and how high it lifts, in pixels.
constexpr float STRIDE = 5.5f;
constexpr float STEP_LIFT = 3.5f;
constexpr float HEAD_RADIUS = 3.7f;

// Unit vector for an angle in radians; with y growing downward, a positive angle points below the
// horizontal.
Vector2 direction(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

// Two-bone reach from the hip to the ankle; the knee bends toward the front (or the ground,
// for a leg stretched backwards).
Vector2 knee_between(Vector2 root, Vector2 ankle) {
    const Vector2 span = ankle - root;
    const float d = span.length();
    // Out of reach, the leg is drawn straight and stretched to the ankle, the knee about 51% of
    // the way along. The same branch avoids dividing by zero when hip and ankle coincide.
    if (d >= THIGH + SHIN - 0.001f || d < 0.001f) return root + span * (THIGH / (THIGH + SHIN));
    const Vector2 u = span / d;
    // For a leg straight down, (0, 1), this gives (1, 0), the front; for one stretched back, (-1,
    // 0), it gives (0, 1), the ground.
    const Vector2 bend{u.y, -u.x};
    // Law of cosines: how far along the line from hip to ankle the knee lies. At d = 8 this is
    // about 4.13, and the knee stands out about 3.16 px to the side.
    const float along = (THIGH * THIGH - SHIN * SHIN + d * d) / (2.0f * d);
    // The max keeps the root from getting a negative number, which would make the knee NaN.
    const float out = std::sqrt(std::max(0.0f, THIGH * THIGH - along * along));
    return root + u * along + bend * out;
}

void box(PixelPainter& p, float x0, float y0, float x1, float y1, Color color) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    p.polygon(corners, color);
}

void leg(PixelPainter& p, Vector2 feet, Vector2 root, Vector2 ankle, Color cloth) {
    Vector2 knee = knee_between(root, ankle);
    // A kneeling leg keeps its knee on the ground rather than below it.
    knee.y = std::min(knee.y, feet.y - 1.5f);
    p.capsule(root, knee, 1.8f, cloth);
    p.capsule(knee, ankle, 1.5f, cloth);
    // The sole is 2 px below the ankle, so an ankle at -2 stands exactly on the feet line. The
    // boot reaches further forward than back, which gives it a toe.
    box(p, ankle.x - 1.5f, ankle.y - 0.5f, ankle.x + 2.5f, ankle.y + 2.0f, P::BOOTS);
}

}  // namespace

SoldierPainter::LegsPose SoldierPainter::standing() {
    return {};
}

// A positive step spreads both feet away from the middle: 2 puts the ankles at 9 and -9. The hip
// stays at its height.
SoldierPainter::LegsPose SoldierPainter::crouching(float step) {
    LegsPose pose;
    pose.hip = {0.0f, -CROUCHING_HIP};
    pose.front_ankle = {7.0f + step, -2.0f};
    pose.back_ankle = {-7.0f - step, -1.5f};
    return pose;
}

// The phase is in radians and one full cycle is 2 pi. The hip keeps the default of the pose, as in
// standing().
SoldierPainter::LegsPose SoldierPainter::running(float phase) {
    // Each foot travels forward while lifted and back while planted, the two half a cycle apart.
    const auto ankle = [](float a) {
        // The cosine is also the direction of travel, so the foot is in the air just while it
        // moves forward. At a = 0 it passes under the hip at full lift, y = -5.5; at pi it passes
        // back at y = -2.
        const float lift = std::cos(a) > 0.0f ? STEP_LIFT * std::cos(a) : 0.0f;
        return Vector2{STRIDE * std::sin(a), -2.0f - lift};
    };
    LegsPose pose;
    pose.front_ankle = ankle(phase);
    pose.back_ankle = ankle(phase + math::PI);
    return pose;
}

void SoldierPainter::draw_legs(Image& image, Vector2 feet, const LegsPose& pose) {
    PixelPainter p(image);
    const Vector2 hip = feet + pose.hip;
    // The far leg goes in first and in the darker cloth, the near leg last, so the pelvis lies
    // between them.
    leg(p, feet, hip + Vector2{-1.2f, 2.0f}, feet + pose.back_ankle, P::TROUSERS_SHADE);
    // The pelvis reaches under the vest, so a lifted torso never opens a gap.
    box(p, hip.x - 4.0f, hip.y - 2.0f, hip.x + 4.0f, hip.y + 2.5f, P::TROUSERS);
    box(p, hip.x - 4.0f, hip.y, hip.x + 4.0f, hip.y + 1.0f, P::BELT);
    p.pixel(static_cast<int>(std::floor(hip.x + 3.0f)), static_cast<int>(std::floor(hip.y)),
            P::GUN_LIGHT);
    leg(p, feet, hip + Vector2{1.2f, 2.0f}, feet + pose.front_ankle, P::TROUSERS);
}

void SoldierPainter::draw_body(Image& image, Vector2 s) {
    PixelPainter p(image);
    const Vector2 vest[6] = {{s.x - 5.0f, s.y - 1.0f},  {s.x - 4.0f, s.y - 2.0f},
                             {s.x + 3.0f, s.y - 2.0f},  {s.x + 4.0f, s.y - 1.0f},
                             {s.x + 4.0f, s.y + 10.0f}, {s.x - 5.0f, s.y + 10.0f}};
    p.polygon(vest, P::VEST);
    box(p, s.x - 5.0f, s.y - 1.0f, s.x - 3.0f, s.y + 10.0f, P::VEST_SHADE);
    box(p, s.x + 1.0f, s.y + 5.0f, s.x + 4.0f, s.y + 7.0f, P::VEST_SHADE);
    // The neck, painted before the head so that the head overlaps its upper part.
    box(p, s.x - 1.0f, s.y - 3.0f, s.x + 2.0f, s.y - 2.0f, P::SKIN_SHADE);

    // The head: hair at the back and on top, the face forward, a red band between them.
    const Vector2 c{s.x + 0.5f, s.y - 6.0f};
    for (int y = static_cast<int>(c.y - HEAD_RADIUS); y <= static_cast<int>(c.y + HEAD_RADIUS);
         ++y) {
        for (int x = static_cast<int>(c.x - HEAD_RADIUS); x <= static_cast<int>(c.x + HEAD_RADIUS);
             ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c.x;
            const float dy = static_cast<float>(y) + 0.5f - c.y;
            if (dx * dx + dy * dy > HEAD_RADIUS * HEAD_RADIUS) continue;
            Color color = P::SKIN;
            if (dy < -1.5f || dx < -1.5f) color = P::HAIR;
            // Tested after the hair so that it wins over it. The range is exactly 1 px high and
            // open at one end, so the band is one row of pixels wherever the head lies.
            if (dy >= -2.5f && dy < -1.5f) color = P::HEADBAND;
            p.pixel(x, y, color);
        }
    }
    // Two loose ends of the band, just beyond the head's radius at the back.
    p.pixel(static_cast<int>(c.x - 4.5f), static_cast<int>(c.y - 2.0f), P::HEADBAND);
    p.pixel(static_cast<int>(c.x - 5.5f), static_cast<int>(c.y - 1.0f), P::HEADBAND);
    p.pixel(static_cast<int>(c.x + 2.0f), static_cast<int>(c.y - 0.5f), P::OUTLINE);
}

void SoldierPainter::draw_gun(Image& image, Vector2 s, const GunPose& gun) {
    PixelPainter p(image);
    const Vector2 dir = direction(gun.angle);
    // Points to the gun's underside: straight down when the angle is 0.
    const Vector2 side{-dir.y, dir.x};
    // The kick slides the gun back along its own aim. The hand and the muzzle are measured from
    // here and move with it, while the shoulder end of the arm stays put.
    const Vector2 root = s + GUN_PIVOT - dir * gun.kick;
    const Vector2 hand = root + dir * 3.5f + side * 1.8f;
    p.capsule(s + Vector2{-0.5f, 0.5f}, hand, 1.3f, P::SLEEVE);
    p.bar(root, gun.angle, {-4.0f, 0.0f}, {-0.5f, 1.8f}, P::GUN_MID);
    p.bar(root, gun.angle, {0.0f, 8.0f}, {-1.2f, 1.5f}, P::GUN_DARK);
    p.bar(root, gun.angle, {1.0f, 7.0f}, {-1.2f, -0.3f}, P::GUN_MID);
    p.bar(root, gun.angle, {3.5f, 5.5f}, {1.5f, 4.2f}, P::GUN_DARK);
    p.bar(root, gun.angle, {8.0f, MUZZLE_DISTANCE}, {-0.5f, 0.6f}, P::GUN_LIGHT);
    // Painted over the gun so that the hand appears to grip it.
    p.disc(hand, 1.1f, P::SKIN);
    if (gun.hot) {
        // Half a pixel short of the muzzle, so the glow sits on the barrel's end.
        const Vector2 tip = root + dir * (MUZZLE_DISTANCE - 0.5f);
        p.disc(tip, 1.3f, P::FLAME_YELLOW);
        p.pixel(static_cast<int>(std::floor(tip.x)), static_cast<int>(std::floor(tip.y)),
                P::HOT_WHITE);
    }
}

// With the blade the arm reaches 13.5 px from the shoulder, 7 to the hand and 6.5 beyond it;
// without it only the bare arm is drawn.
void SoldierPainter::draw_knife_arm(Image& image, Vector2 s, const KnifePose& knife) {
    PixelPainter p(image);
    const Vector2 dir = direction(knife.angle);
    const Vector2 shoulder = s + Vector2{0.5f, 0.5f};
    const Vector2 hand = shoulder + dir * 7.0f;
    p.capsule(shoulder, hand, 1.3f, P::SLEEVE);
    if (knife.blade) {
        p.bar(hand, knife.angle, {-0.5f, 1.2f}, {-0.6f, 0.6f}, P::HANDLE);
        p.bar(hand, knife.angle, {1.2f, 6.5f}, {-0.6f, 0.5f}, P::BLADE);
    }
    p.disc(hand, 1.1f, P::SKIN);
}

// The shoulder height counts upward from the feet, hence the minus sign. No outline is added here,
// so more can be painted on before finish().
void SoldierPainter::draw_whole(Image& image, Vector2 feet, const LegsPose& legs,
                                float shoulder_height, const GunPose& gun) {
    const Vector2 shoulder = feet + Vector2{0.0f, -shoulder_height};
    draw_legs(image, feet, legs);
    draw_body(image, shoulder);
    draw_gun(image, shoulder, gun);
}

// Call this once all layers are in, so that the line follows the whole figure and no later layer
// paints over it.
void SoldierPainter::finish(Image& image) {
    PixelPainter(image).outline(P::OUTLINE);
}

}  // namespace tarvik
