/*
 * Paints a soldier's sheet from a few joint positions. A Look holds one kind's colours and gear, a
 * Pose places the ankles, the bob and the arms, and figure() joins the two into one picture.
 * draw() sets the standing poses by hand, while the walk and the run come from stride() by way of
 * cycle(). Everything hangs off FEET and y grows downward, so a negative offset is up. For the
 * deaths, EnemyDeathFrames makes the frames out of one picture of the soldier.
 */
#include "tools/sprites/drawers/enemy_soldier_drawer.h"

#include <algorithm>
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
using Kind = EnemySoldierDrawer::Kind;

constexpr Vector2 FEET = EnemySoldierDrawer::FEET;
constexpr float HIP_HEIGHT = 14.0f;
constexpr float SHOULDER_HEIGHT = 24.0f;
// Together 10.7 px, just over the 10.5 px from a leg's root, 1.5 px below the hip, down to an
// ankle on the ground. That leaves a standing leg a slight bend; a higher hip would straighten it.
constexpr float THIGH = 5.5f;
constexpr float SHIN = 5.2f;
constexpr float HEAD_RADIUS = 3.6f;
/// The rifle turns about this point from the shoulder; its muzzle lies this far along it.
constexpr Vector2 GUN_ROOT{2.0f, 1.0f};
// With the rifle level this gives x = 20 + 2 + 14 = 36 and y = 40 - 24 + 1 = 17, the 16 px ahead
// and 23 px above the feet that the header states. Changing SHOULDER_HEIGHT or GUN_ROOT moves that
// point too.
constexpr float MUZZLE = 14.0f;

struct Look {
    Color cloth;
    Color cloth_shade;
    Color gear;  ///< helmet or beret
    Color gear_shade;
    bool elite;
};

Look look_of(Kind kind) {
    if (kind == Kind::ELITE) {
        return {{0.22f, 0.22f, 0.27f},
                {0.13f, 0.13f, 0.17f},
                {0.78f, 0.12f, 0.13f},
                {0.5f, 0.07f, 0.08f},
                true};
    }
    return {{0.66f, 0.56f, 0.36f},
            {0.47f, 0.39f, 0.24f},
            {0.34f, 0.4f, 0.21f},
            {0.23f, 0.28f, 0.14f},
            false};
}

enum class Arms { LOW, LEVEL, FIRE, WIND_UP, RELEASE, HANDS_UP };

// Ankles are offsets from FEET. A y of -2 is a foot on the ground, since leg() paints the boot
// down to 2 px below the ankle.
struct Pose {
    Vector2 front_ankle{2.5f, -2.0f};
    Vector2 back_ankle{-2.5f, -2.0f};
    float bob = 0.0f;  ///< px the body rises (negative) or sinks
    Arms arms = Arms::LOW;
};

float deg(float degrees) {
    return math::deg_to_rad(degrees);
}

// Finds the knee where a circle of THIGH round the root meets one of SHIN round the ankle. The
// standing front leg spans (1.3, 10.5), about 10.58 px, which puts the knee 5.44 px along the span
// and 0.8 px out to the side.
Vector2 knee_between(Vector2 root, Vector2 ankle) {
    const Vector2 span = ankle - root;
    const float d = span.length();
    // A span too long for both bones gives a straight leg that still reaches the ankle, as in the
    // throw's release, where the front leg spans 11.0 px. The second test keeps a zero span out of
    // the division below.
    if (d >= THIGH + SHIN - 0.001f || d < 0.001f) return root + span * (THIGH / (THIGH + SHIN));
    const Vector2 u = span / d;
    // For a leg pointing down, u is near (0, 1) and this near (1, 0), so the knee bends forward,
    // the way the soldier faces.
    const Vector2 bend{u.y, -u.x};
    const float along = (THIGH * THIGH - SHIN * SHIN + d * d) / (2.0f * d);
    // An ankle closer to the root than THIGH - SHIN = 0.3 px makes along exceed THIGH; the max
    // then keeps a negative number out of the square root.
    const float out = std::sqrt(std::max(0.0f, THIGH * THIGH - along * along));
    return root + u * along + bend * out;
}

void box(PixelPainter& p, float x0, float y0, float x1, float y1, Color color) {
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    p.polygon(corners, color);
}

void leg(PixelPainter& p, Vector2 root, Vector2 ankle, Color cloth) {
    const Vector2 knee = knee_between(root, ankle);
    p.capsule(root, knee, 1.9f, cloth);
    p.capsule(knee, ankle, 1.6f, cloth);
    box(p, ankle.x - 1.5f, ankle.y - 0.5f, ankle.x + 2.8f, ankle.y + 2.0f, P::BOOTS);
}

// Each part is given in the rifle's own axes, first its range along the barrel from root, then its
// range across it, so one angle turns them all together.
void rifle(PixelPainter& p, Vector2 root, float angle, bool elite, bool hot) {
    p.bar(root, angle, {-5.0f, 0.0f}, {-0.5f, 2.0f}, P::BOOTS);  // wooden stock
    p.bar(root, angle, {0.0f, 9.0f}, {-1.3f, 1.5f}, P::GUN_DARK);
    p.bar(root, angle, {9.0f, MUZZLE}, {-0.5f, 0.6f}, P::GUN_MID);
    p.bar(root, angle, {4.0f, 6.0f}, {1.5f, elite ? 5.5f : 4.0f}, P::GUN_DARK);  // magazine
    if (elite) p.bar(root, angle, {2.0f, 5.0f}, {-2.6f, -1.3f}, P::GUN_LIGHT);   // scope
    if (hot) {
        const Vector2 tip = root + Vector2{std::cos(angle), std::sin(angle)} * MUZZLE;
        p.disc(tip, 1.6f, P::FLAME_YELLOW);
        p.disc(tip, 0.7f, P::HOT_WHITE);
    }
}

void head(PixelPainter& p, Vector2 s, const Look& look) {
    const Vector2 c{s.x + 0.5f, s.y - 6.0f};
    p.disc(c, HEAD_RADIUS, P::SKIN);
    p.pixel(static_cast<int>(c.x + 2.0f), static_cast<int>(c.y - 0.5f), P::OUTLINE);  // eye
    if (look.elite) {
        // A beret slanted down to the back, and dark glasses.
        const Vector2 beret[5] = {{c.x - 4.5f, c.y - 1.0f},
                                  {c.x - 3.5f, c.y - 4.5f},
                                  {c.x + 2.5f, c.y - 5.0f},
                                  {c.x + 4.0f, c.y - 3.0f},
                                  {c.x + 3.0f, c.y - 2.0f}};
        p.polygon(beret, look.gear);
        box(p, c.x - 4.5f, c.y - 2.0f, c.x + 3.5f, c.y - 1.0f, look.gear_shade);
        box(p, c.x + 0.5f, c.y - 1.0f, c.x + 4.0f, c.y + 0.2f, P::OUTLINE);
    } else {
        // A round helmet with a brim over the eyes and a chin strap.
        p.ellipse({c.x - 0.3f, c.y - 1.6f}, {4.8f, 3.6f}, look.gear);
        box(p, c.x - 5.5f, c.y - 1.2f, c.x + 5.0f, c.y + 0.0f, look.gear_shade);
        box(p, c.x - 5.1f, c.y + 0.0f, c.x - 3.5f, c.y + 1.5f, look.gear);
        p.pixel(static_cast<int>(c.x - 1.0f), static_cast<int>(c.y + 3.0f), look.gear_shade);
    }
}

// The pack goes first so that the vest covers its inner edge. The head is painted here, before
// arms(), so a rifle or a raised arm lies over it.
void body(PixelPainter& p, Vector2 s, const Look& look) {
    if (look.elite) box(p, s.x - 8.5f, s.y - 0.5f, s.x - 4.0f, s.y + 8.5f, P::TROUSERS_SHADE);
    const Vector2 vest[6] = {{s.x - 4.5f, s.y - 1.0f},  {s.x - 3.5f, s.y - 2.0f},
                             {s.x + 3.0f, s.y - 2.0f},  {s.x + 4.0f, s.y - 1.0f},
                             {s.x + 4.0f, s.y + 10.5f}, {s.x - 4.5f, s.y + 10.5f}};
    p.polygon(vest, look.cloth);
    box(p, s.x - 4.5f, s.y - 1.0f, s.x - 2.5f, s.y + 10.5f, look.cloth_shade);
    if (look.elite) {
        box(p, s.x - 1.0f, s.y + 1.0f, s.x + 4.0f, s.y + 7.0f, P::GUN_MID);  // armour plate
        box(p, s.x - 1.0f, s.y + 1.0f, s.x + 4.0f, s.y + 2.0f, P::GUN_LIGHT);
    } else {
        box(p, s.x + 0.5f, s.y + 3.0f, s.x + 3.5f, s.y + 5.0f, look.cloth_shade);  // pocket
    }
    box(p, s.x - 4.5f, s.y + 9.0f, s.x + 4.0f, s.y + 10.5f, P::BELT);
    head(p, s, look);
}

void arms(PixelPainter& p, Vector2 s, const Pose& pose, const Look& look) {
    const Vector2 root = s + GUN_ROOT;
    const Color sleeve = look.cloth_shade;
    // Draws the rifle back by kick px along its own barrel. The sleeve is painted before the rifle
    // and the hand after it, so the hand closes over the gun; both must use the same grip point, 4
    // px along and 1.6 px below the barrel line when level.
    const auto hold = [&](float angle, float kick, bool hot) {
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        const Vector2 at = root - dir * kick;
        p.capsule(s, at + dir * 4.0f + Vector2{-dir.y, dir.x} * 1.6f, 1.4f, sleeve);
        rifle(p, at, angle, look.elite, hot);
        p.disc(at + dir * 4.0f + Vector2{-dir.y, dir.x} * 1.6f, 1.1f, P::SKIN);
    };
    switch (pose.arms) {
        case Arms::LOW:
            hold(deg(35.0f), 0.0f, false);
            break;
        case Arms::LEVEL:
            hold(0.0f, 0.0f, false);
            break;
        case Arms::FIRE:
            // Positive angles tip the muzzle down, so this one lifts it slightly as the rifle
            // kicks back.
            hold(deg(-3.0f), 1.5f, true);
            break;
        case Arms::WIND_UP:
        case Arms::RELEASE: {
            // The rifle hangs on its sling while the free hand throws.
            rifle(p, s + Vector2{-2.0f, 2.0f}, deg(75.0f), look.elite, false);
            const Vector2 hand =
                pose.arms == Arms::WIND_UP ? s + Vector2{-6.0f, -8.0f} : s + Vector2{7.0f, -6.0f};
            p.capsule(s, hand, 1.4f, sleeve);
            p.disc(hand, 2.0f, P::TROUSERS_SHADE);
            p.disc(hand + Vector2{0.0f, 1.0f}, 1.0f, P::SKIN);
            break;
        }
        case Arms::HANDS_UP:
            rifle(p, s + Vector2{-3.0f, 0.0f}, deg(110.0f), look.elite, false);
            for (const Vector2 hand : {Vector2{-2.5f, -12.0f}, Vector2{3.5f, -12.5f}}) {
                p.capsule(s, s + hand, 1.4f, sleeve);
                p.disc(s + hand, 1.2f, P::SKIN);
            }
            break;
    }
}

Image figure(const Look& look, const Pose& pose, bool outline = true) {
    Image image(EnemySoldierDrawer::CELL, EnemySoldierDrawer::CELL);
    PixelPainter p(image);
    // The bob moves the hip and the shoulder but not the ankles, so the feet keep their place and
    // the knees take up the difference.
    const Vector2 hip = FEET + Vector2{0.0f, -HIP_HEIGHT + pose.bob};
    const Vector2 shoulder = FEET + Vector2{0.0f, -SHOULDER_HEIGHT + pose.bob};
    // Painted from the far side to the near one, with the far leg in the shaded cloth. The outline
    // has to come last to run round the whole figure.
    leg(p, hip + Vector2{-1.2f, 1.5f}, FEET + pose.back_ankle, look.cloth_shade);
    box(p, hip.x - 4.0f, hip.y - 2.0f, hip.x + 4.0f, hip.y + 2.5f, look.cloth_shade);
    leg(p, hip + Vector2{1.2f, 1.5f}, FEET + pose.front_ankle, look.cloth);
    body(p, shoulder, look);
    arms(p, shoulder, pose, look);
    if (outline) p.outline(P::OUTLINE);
    return image;
}

// At phase 0 the front foot passes under the body at full lift; a quarter turn later it is down,
// length px ahead. While the cosine is negative it slides back along the ground. The other foot
// runs half a turn apart, and the body is highest, by 0.8 px, when the legs are widest.
Pose stride(float phase, float length, float lift, Arms arms) {
    const auto ankle = [&](float a) {
        const float up = std::cos(a) > 0.0f ? lift * std::cos(a) : 0.0f;
        return Vector2{length * std::sin(a), -2.0f - up};
    };
    Pose pose;
    pose.front_ankle = ankle(phase);
    pose.back_ankle = ankle(phase + math::PI);
    pose.bob = -std::abs(std::sin(phase)) * 0.8f;
    pose.arms = arms;
    return pose;
}

std::vector<Image> cycle(const Look& look, int frames, float length, float lift, Arms arms) {
    std::vector<Image> out;
    for (int i = 0; i < frames; ++i) {
        // Dividing by frames, not frames - 1, gives four frames the phases 0, 1/4, 1/2 and 3/4 of
        // a turn, so the loop shows no pose twice.
        const float phase = math::TAU * static_cast<float>(i) / static_cast<float>(frames);
        out.push_back(figure(look, stride(phase, length, lift, arms)));
    }
    return out;
}

}  // namespace

std::string EnemySoldierDrawer::name() const {
    return _kind == Kind::ELITE ? "enemies/elite_soldier" : "enemies/soldier";
}

void EnemySoldierDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(CELL, CELL);
    const Look look = look_of(_kind);
    Pose level;
    level.arms = Arms::LEVEL;
    Pose fire = level;
    fire.arms = Arms::FIRE;
    Pose wind_up;
    wind_up.arms = Arms::WIND_UP;
    Pose release;
    release.arms = Arms::RELEASE;
    release.front_ankle = {4.5f, -2.0f};

    sheet.add_animation_frames("idle", {figure(look, Pose())}, 5.0f, true);
    sheet.add_animation_frames("walk", cycle(look, 4, 3.5f, 2.0f, Arms::LOW), 7.0f, true);
    sheet.add_animation_frames("aim", {figure(look, level)}, 5.0f, true);
    // Ends on the same picture as "aim", with the flash gone and the rifle level.
    sheet.add_animation_frames("fire", {figure(look, fire), figure(look, level)}, 14.0f, false);
    sheet.add_animation_frames("throw", {figure(look, wind_up), figure(look, release)}, 8.0f,
                               false);
    sheet.add_animation_frames("run", cycle(look, 4, 6.0f, 3.5f, Arms::HANDS_UP), 12.0f, true);

    // The deaths start from the body as it stood, rifle level.
    const Image upright = figure(look, level, false);
    sheet.add_animation_frames("death_bullet", EnemyDeathFrames::toppled(upright, FEET, 17.0f),
                               10.0f, false);
    sheet.add_animation_frames("death_explosion", EnemyDeathFrames::blown_up(upright, FEET), 10.0f,
                               false);
    // The name differs by kind, so each kind passes its own hash, the same on every run.
    sheet.add_animation_frames(
        "death_fire", EnemyDeathFrames::burnt(upright, FEET, fnv1a_64(name())), 8.0f, false);
    sheet.add_animation_frames("death_melee", EnemyDeathFrames::cut_down(upright, FEET, true),
                               10.0f, false);
    sheet.add_animation_frames("death_laser", EnemyDeathFrames::dissolved(upright), 24.0f, false);
}

}  // namespace tarvik
