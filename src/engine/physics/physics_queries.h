// Parameters and results of the direct queries on the physics world: rays, points and shapes.
// Masks are compared with the collision layer of what is found; areas are found only when they
// are monitorable (detectable).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/physics/physics_fwd.h"
#include "engine/physics/shape_def.h"
#include "engine/scene/node.h"

namespace tarvik {

inline constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

struct RayQuery {
    Vector2 from;
    Vector2 to;
    uint32_t collision_mask = ALL_LAYERS;
    bool collide_with_bodies = true;
    bool collide_with_areas = false;
    /// Instance ids of objects to ignore.
    std::vector<uint64_t> exclude;
};

struct RayResult {
    bool hit = false;
    Vector2 position;
    /// Outward normal of the surface hit (one-way tiles and shapes: their up direction).
    Vector2 normal;
    /// The body, area or tile layer hit.
    Ref<Node> collider;
    /// The collider node of the shape hit; null for tile layers.
    Ref<Collider> shape;
    /// Index of the shape within its object (a tile layer counts its built shapes).
    int shape_index = -1;
};

/// One shape found by a point or shape query.
struct ShapeResult {
    Ref<Node> collider;
    Ref<Collider> shape;
    int shape_index = -1;
};

struct PointQuery {
    Vector2 position;
    uint32_t collision_mask = ALL_LAYERS;
    bool collide_with_bodies = true;
    bool collide_with_areas = false;
    /// At most this many shapes are returned.
    int max_results = 32;
    std::vector<uint64_t> exclude;
};

struct ShapeQuery {
    ShapeDef shape;
    Transform2D transform;
    uint32_t collision_mask = ALL_LAYERS;
    bool collide_with_bodies = true;
    bool collide_with_areas = false;
    /// At most this many shapes are returned (shapes, not objects: an object with two
    /// overlapping shapes counts twice).
    int max_results = 32;
    std::vector<uint64_t> exclude;

    static ShapeQuery circle(Vector2 center, float radius) {
        ShapeQuery q;
        q.shape = ShapeDef::circle(radius);
        q.transform.origin = center;
        return q;
    }
};

}  // namespace tarvik
