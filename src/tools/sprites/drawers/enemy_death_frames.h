// EnemyDeathFrames: the "death_<type>" animations that infantry and animals share, made from a
// picture of the upright body: thrown back onto the floor, blown up and charred, burnt down,
// cut down, and dissolved by a laser. Every frame keeps the feet point of the upright picture.
#pragma once

#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/image.h"

namespace tarvik {

class EnemyDeathFrames {
public:
    /// The body tipped backward about its feet in steps until it lies flat (bullets).
    static std::vector<Image> toppled(const Image& upright, Vector2 feet, float lying_shift_x);
    /// The body flung up, spinning and charred, then a smoking heap (explosions).
    static std::vector<Image> blown_up(const Image& upright, Vector2 feet);
    /// The body darkening under flames and sinking into ash (fire).
    static std::vector<Image> burnt(const Image& upright, Vector2 feet, uint64_t seed);
    /// The body sagging to its knees and, when `falls_over`, falling forward (melee).
    static std::vector<Image> cut_down(const Image& upright, Vector2 feet, bool falls_over);
    /// A four-legged body tipping back and rolling onto its back, legs up (bullets).
    static std::vector<Image> rolled_over(const Image& upright, Vector2 feet);
    /// The body turning to cyan light and thinning out in lines (laser).
    static std::vector<Image> dissolved(const Image& upright);
};

}  // namespace tarvik
