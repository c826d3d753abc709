/*
 * Holds one shape definition and its flags, and tells the owning physics object when they change.
 * Parenting attaches the collider to a parent that is a PhysicsObject, and unparenting or
 * destruction detaches it. Geometry and transform changes are reported through _collider_moved,
 * flag changes through _colliders_changed. Without an owner, setters just store the value.
 */
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/physics/physics_object.h"

namespace tarvik {

Collider::Collider() {
    set_notify_transform(true);
}

Collider::Collider(const ShapeDef& shape) : Collider() {
    _shape = shape;
}

Collider::~Collider() {
    _detach();
}

void Collider::bind(ClassBuilder<Collider>& b) {
    // Properties go through the public setters, so a write by name notifies the owner as a direct
    // call does.
    b.property("shape", &Collider::shape_kind, &Collider::set_shape_kind)
        .property("size", &Collider::size, &Collider::set_size)
        .property("radius", &Collider::radius, &Collider::set_radius)
        .property("height", &Collider::height, &Collider::set_height)
        .property("point_a", &Collider::point_a, &Collider::set_point_a)
        .property("point_b", &Collider::point_b, &Collider::set_point_b)
        .property("disabled", &Collider::disabled, &Collider::set_disabled)
        .property("one_way", &Collider::one_way, &Collider::set_one_way);
}

void Collider::set_shape(const ShapeDef& shape) {
    _shape = shape;
    _geometry_changed();
}

void Collider::set_shape_kind(ShapeKind kind) {
    // A rejected kind leaves the shape as it was and notifies nobody. The test relies on SEGMENT
    // being the highest kind.
    if (static_cast<unsigned>(kind) > static_cast<unsigned>(ShapeKind::SEGMENT)) {
        Log::error("Collider: unknown shape kind %u", static_cast<unsigned>(kind));
        return;
    }
    // The other dimensions are kept, so switching the kind back restores the earlier shape.
    _shape.kind = kind;
    _geometry_changed();
}

void Collider::set_size(Vector2 size) {
    _shape.size = size;
    _geometry_changed();
}

void Collider::set_radius(float radius) {
    _shape.radius = radius;
    _geometry_changed();
}

void Collider::set_height(float height) {
    _shape.height = height;
    _geometry_changed();
}

void Collider::set_point_a(Vector2 p) {
    _shape.point_a = p;
    _geometry_changed();
}

void Collider::set_point_b(Vector2 p) {
    _shape.point_b = p;
    _geometry_changed();
}

void Collider::set_disabled(bool disabled) {
    if (_disabled == disabled) return;
    _disabled = disabled;
    if (_object) _object->_colliders_changed();
}

void Collider::set_one_way(bool one_way) {
    if (_one_way == one_way) return;
    _one_way = one_way;
    if (_object) _object->_colliders_changed();
}

Vector2 Collider::one_way_direction() const {
    const Vector2 up = -global_transform().y;
    // A transform scaled to zero has no direction to normalize, so plain up (0, -1) stands in.
    return up.length_squared() > 0.0f ? up.normalized() : Vector2{0.0f, -1.0f};
}

void Collider::_notification(int what) {
    Super::_notification(what);
    if (what == NOTIFICATION_PARENTED) {
        _attach_to_parent();
    } else if (what == NOTIFICATION_UNPARENTED) {
        _detach();
    }
}

void Collider::_transform_changed() {
    _geometry_changed();
}

void Collider::_geometry_changed() {
    if (_object) _object->_collider_moved();
}

void Collider::_attach_to_parent() {
    auto* object = dynamic_cast<PhysicsObject*>(parent());
    // Returning early avoids adding the collider twice to the same object.
    if (object == _object) return;
    // Leaves the old owner first; a parent that is no physics object gives null here, and the
    // collider stays unattached.
    _detach();
    if (object) object->_add_collider(this);
}

void Collider::_detach() {
    if (_object) _object->_remove_collider(this);
}

}  // namespace tarvik
