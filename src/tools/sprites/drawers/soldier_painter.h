// SoldierPainter: the parts of the players' soldier, shared by its legs and torso sheets: the
// legs in a pose, the upper body, the gun turned to an aim angle, the knife arm, and the whole
// body for the animations that draw it in one piece. Everything faces right; the game mirrors.
//
// Layout the player scene relies on:
//   legs cells are 48 x 40 with the feet on the bottom edge at x = 24;
//   torso cells are 40 x 40 with the shoulder at the centre, where the torso node stands
//   (24 px above the feet standing, 15 crouching); the gun turns about (3, 1) from the
//   shoulder and its muzzle is 13 px from there along the aim.
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/image.h"

namespace tarvik {

class SoldierPainter {
public:
    static constexpr int LEGS_WIDTH = 48;
    static constexpr int LEGS_HEIGHT = 40;
    static constexpr int TORSO_SIZE = 40;
    /// Between the feet, on the bottom edge of a legs cell.
    static constexpr Vector2 FEET{24.0f, 40.0f};
    /// The shoulder in a torso cell (its centre).
    static constexpr Vector2 TORSO_SHOULDER{20.0f, 20.0f};
    /// Heights of the shoulder above the feet.
    static constexpr float STANDING_SHOULDER = 24.0f;
    static constexpr float CROUCHING_SHOULDER = 15.0f;
    /// Heights of the belt above the feet; the vest ends just above it.
    static constexpr float STANDING_HIP = 14.0f;
    static constexpr float CROUCHING_HIP = 5.0f;
    /// The gun's pivot relative to the shoulder, and its muzzle's distance from the pivot.
    static constexpr Vector2 GUN_PIVOT{3.0f, 1.0f};
    static constexpr float MUZZLE_DISTANCE = 13.0f;

    /// Legs: the belt's centre and each ankle, relative to the feet point.
    struct LegsPose {
        Vector2 hip{0.0f, -STANDING_HIP};
        Vector2 front_ankle{2.5f, -2.0f};
        Vector2 back_ankle{-2.5f, -2.0f};
    };
    /// How the gun is held: its angle (radians, clockwise, 0 forward), a kick back along the
    /// aim in pixels, and a glowing barrel tip right after a shot.
    struct GunPose {
        float angle = 0.0f;
        float kick = 0.0f;
        bool hot = false;
    };
    /// The knife arm: its angle (radians, clockwise, 0 forward) and whether the blade shows.
    struct KnifePose {
        float angle = 0.0f;
        bool blade = true;
    };

    /// The standing pose between the feet.
    static LegsPose standing();
    /// The crouch, stepping by `step` pixels (-1..1) for the walk.
    static LegsPose crouching(float step);
    /// One of the run's frames, `phase` in radians.
    static LegsPose running(float phase);

    static void draw_legs(Image& image, Vector2 feet, const LegsPose& pose);
    /// Vest and head, with the shoulder at `shoulder`.
    static void draw_body(Image& image, Vector2 shoulder);
    static void draw_gun(Image& image, Vector2 shoulder, const GunPose& gun);
    static void draw_knife_arm(Image& image, Vector2 shoulder, const KnifePose& knife);
    /// Legs, body and gun at the feet point; the shoulder stands `shoulder_height` above it.
    static void draw_whole(Image& image, Vector2 feet, const LegsPose& legs, float shoulder_height,
                           const GunPose& gun);
    /// The 1-px outline around everything drawn.
    static void finish(Image& image);
};

}  // namespace tarvik
