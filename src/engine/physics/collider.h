// Collider: one collision shape (rectangle, circle, capsule or segment) placed by its own
// transform under the physics object that is its parent. Shapes can be switched off one by one
// and resized while running; a one-way collider is solid only from its local "up" (-y) side.
#pragma once

#include "engine/physics/convex_shape.h"
#include "engine/physics/physics_fwd.h"
#include "engine/physics/shape_def.h"
#include "engine/render/transformable.h"

namespace tarvik {

class Collider : public Transformable {
    TARVIK_CLASS(Collider, Transformable)

public:
    Collider();
    explicit Collider(const ShapeDef& shape);
    ~Collider() override;
    static void bind(ClassBuilder<Collider>& b);

    const ShapeDef& shape() const { return _shape; }
    void set_shape(const ShapeDef& shape);
    ShapeKind shape_kind() const { return _shape.kind; }
    void set_shape_kind(ShapeKind kind);
    /// Rectangle size, px.
    Vector2 size() const { return _shape.size; }
    void set_size(Vector2 size);
    /// Circle and capsule radius, px.
    float radius() const { return _shape.radius; }
    void set_radius(float radius);
    /// Capsule total height along local y, px.
    float height() const { return _shape.height; }
    void set_height(float height);
    Vector2 point_a() const { return _shape.point_a; }
    void set_point_a(Vector2 p);
    Vector2 point_b() const { return _shape.point_b; }
    void set_point_b(Vector2 p);

    /// A disabled shape takes no part in any collision, overlap or query.
    bool disabled() const { return _disabled; }
    void set_disabled(bool disabled);
    bool one_way() const { return _one_way; }
    void set_one_way(bool one_way);

    /// The physics object this shape belongs to (its parent), or null.
    PhysicsObject* physics_object() const { return _object; }
    /// The shape in world space.
    ConvexShape world_shape() const { return _shape.place(global_transform()); }
    /// World direction from which a one-way shape is solid.
    Vector2 one_way_direction() const;

protected:
    void _notification(int what) override;
    void _transform_changed() override;

private:
    friend class PhysicsObject;
    void _geometry_changed();
    void _attach_to_parent();
    void _detach();

    ShapeDef _shape;
    PhysicsObject* _object = nullptr;
    bool _disabled = false;
    bool _one_way = false;
};

}  // namespace tarvik
