// KinematicCollision: one contact met by a moving body: where, against what, and how much of
// the motion was done before it.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/physics/physics_fwd.h"
#include "engine/scene/node.h"

namespace tarvik {

struct KinematicCollision {
    /// Contact point on the moving body's surface, world px.
    Vector2 position;
    /// Unit normal of the surface met, pointing toward the moving body.
    Vector2 normal;
    /// Displacement actually done (including any push out of an overlap), px.
    Vector2 travel;
    /// Part of the motion left after the contact, px.
    Vector2 remainder;
    /// The body or tile layer met.
    Ref<Node> collider;
    /// Its collider node; null for tile layers.
    Ref<Collider> collider_shape;
    int collider_shape_index = -1;

    /// Angle between the normal and `up`, radians (0 for a flat floor).
    float angle(Vector2 up = {0.0f, -1.0f}) const {
        const float c = normal.dot(up);
        return std::acos(c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c));
    }
};

}  // namespace tarvik
