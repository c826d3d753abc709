// ShapeDef: the description of one collision shape in its own frame (the kind and its sizes),
// as colliders store it and queries take it. `place` puts it into the world under a transform.
#pragma once

#include <cstdint>

#include "engine/core/math_types.h"
#include "engine/physics/convex_shape.h"

namespace tarvik {

enum class ShapeKind : uint8_t {
    RECTANGLE = 0,  ///< `size`, centred on the origin
    CIRCLE = 1,     ///< `radius`
    CAPSULE = 2,    ///< `radius` and total `height` along the local y axis, centred
    SEGMENT = 3,    ///< from `point_a` to `point_b`
};

struct ShapeDef {
    ShapeKind kind = ShapeKind::RECTANGLE;
    Vector2 size{20.0f, 20.0f};
    float radius = 10.0f;
    float height = 30.0f;
    Vector2 point_a{0.0f, 0.0f};
    Vector2 point_b{0.0f, 10.0f};

    static ShapeDef rectangle(Vector2 size);
    static ShapeDef circle(float radius);
    static ShapeDef capsule(float radius, float height);
    static ShapeDef segment(Vector2 a, Vector2 b);

    /// The shape under `xform`. Rectangles and segments follow any rotation, scale or mirroring
    /// exactly; a radius scales by the larger axis scale, so circles under uneven scale grow to
    /// the bigger of the two.
    ConvexShape place(const Transform2D& xform) const;
};

}  // namespace tarvik
