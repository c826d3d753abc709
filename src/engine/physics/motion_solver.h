// MotionSolver: moves a set of body shapes by a motion against obstacles and reports the first
// contact. Bodies keep a thin skin (the safe margin) off surfaces: a surface stops a motion that
// would bring the body within half the margin of it, at the point where the gap is the whole
// margin (or at once when already closer); a move that ends within the margin of a surface it
// heads into still reports it, so sub-pixel motions keep contact. A body already overlapping a
// solid is pushed out first. One-way obstacles block only motion into their top from a start
// wholly above it, and never push anything out.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/physics/convex_shape.h"

namespace tarvik {

struct MotionObstacle {
    ConvexShape shape;
    bool one_way = false;
    /// Unit direction a one-way obstacle is solid from (its top's outward normal).
    Vector2 up{0.0f, -1.0f};
    /// The caller's id for the shape, handed back in the result.
    uint32_t id = 0;
};

struct MotionStep {
    bool collided = false;
    /// Displacement to apply, including any push out of an overlap.
    Vector2 travel;
    /// Motion left after the contact.
    Vector2 remainder;
    /// Unit normal of the surface met, pointing toward the body.
    Vector2 normal;
    /// Contact point on the body's surface.
    Vector2 point;
    /// Id of the obstacle met.
    uint32_t obstacle_id = 0;
};

class MotionSolver {
public:
    /// Margins are kept within [MIN_MARGIN, MAX_MARGIN] px.
    static constexpr float MIN_MARGIN = 0.001f;
    static constexpr float MAX_MARGIN = 16.0f;

    explicit MotionSolver(float margin);

    /// One move of `body` (shapes at their start) by `motion`.
    MotionStep solve(const std::vector<ConvexShape>& body,
                     const std::vector<MotionObstacle>& obstacles, Vector2 motion) const;

    float margin() const { return _margin; }

private:
    struct Contact {
        bool found = false;
        float t = 0.0f;
        float gap = 0.0f;
        float facing = 0.0f;  // unit motion . normal, more negative is more head-on
        Vector2 normal;
        int body_shape = 0;
        int obstacle = 0;
    };

    Vector2 _recover(const std::vector<ConvexShape>& body,
                     const std::vector<MotionObstacle>& obstacles) const;
    Contact _first_contact(const ConvexShape& shape, const MotionObstacle& o, Vector2 motion) const;
    Contact _resting_contact(const ConvexShape& shape, const MotionObstacle& o,
                             Vector2 motion) const;
    static bool _better(const Contact& a, const Contact& b);

    float _margin;
};

}  // namespace tarvik
