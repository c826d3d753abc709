/*
 * Ties an object's place in the physics space to its state in the scene tree and passes its
 * changes on to the world. Tree and enable notifications lead to _update_membership() or
 * _leave_space(), and _world is non-null exactly between joining and leaving. Changes to filters,
 * transform or colliders are reported only in that time; outside it they just update the object's
 * own fields.
 */
#include "engine/physics/physics_object.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

PhysicsObject::PhysicsObject() {
    set_notify_transform(true);
}

PhysicsObject::~PhysicsObject() {
    // Does nothing if the object has already left the space.
    _leave_space();
    // The children outlive this part of the object while the node base destroys them.
    for (Collider* c : _colliders) c->_object = nullptr;
    _colliders.clear();
}

void PhysicsObject::bind(ClassBuilder<PhysicsObject>& b) {
    b.property("collision_layer", &PhysicsObject::collision_layer,
               &PhysicsObject::set_collision_layer)
        .property("collision_mask", &PhysicsObject::collision_mask,
                  &PhysicsObject::set_collision_mask);
}

void PhysicsObject::set_collision_layer(uint32_t bits) {
    if (bits == _layer) return;
    _layer = bits;
    _overlap_filter_changed();
}

void PhysicsObject::set_collision_mask(uint32_t bits) {
    if (bits == _mask) return;
    _mask = bits;
    _overlap_filter_changed();
}

void PhysicsObject::_overlap_filter_changed() {
    // Handled as a move that every area around it hears of, whatever its mask.
    if (_world) _world->_object_filter_changed(*this);
}

// Appends to `out` without clearing it. Colliders keep their offset from the object: with the
// object at (10, 0), a collider at (12, 0) and `at` at (15, 0), to_at shifts by 5 and the shape
// lands at (17, 0). At the current transform the inverse is skipped, so no rounding creeps in.
void PhysicsObject::shapes_at(const Transform2D& at, std::vector<ConvexShape>& out) const {
    const Transform2D& here = global_transform();
    const bool moved = !(at == here);
    const Transform2D to_at = moved ? at * here.affine_inverse() : Transform2D{};
    for (const Collider* c : _colliders) {
        if (c->disabled()) continue;
        out.push_back(
            c->shape().place(moved ? to_at * c->global_transform() : c->global_transform()));
    }
}

void PhysicsObject::_notification(int what) {
    Super::_notification(what);
    switch (what) {
        case NOTIFICATION_ENTER_TREE:
        case NOTIFICATION_ENABLED:
        case NOTIFICATION_DISABLED:
            _update_membership();
            break;
        case NOTIFICATION_EXIT_TREE:
            // Leaves directly, so the outcome does not depend on what is_inside_tree() reports
            // during this notification.
            _leave_space();
            break;
        default:
            break;
    }
}

void PhysicsObject::_transform_changed() {
    if (_world) _world->_object_moved(*this);
}

PhysicsWorld* PhysicsObject::_world_in_tree() const {
    if (_world) return _world;
    return is_inside_tree() ? &graph()->extension<PhysicsWorld>() : nullptr;
}

// Acts only when the wanted state differs from the present one, so repeated notifications neither
// join nor leave twice.
void PhysicsObject::_update_membership() {
    const bool wanted = is_inside_tree() && (!is_disabled() || _stays_when_disabled());
    if (wanted && !_world) {
        _world = &graph()->extension<PhysicsWorld>();
        _world->_add_object(*this);
        _entered_space();
    } else if (!wanted && _world) {
        _leave_space();
    }
}

// The order matters: the hook runs while the object is still a member, and _world is cleared last
// because the removal needs it.
void PhysicsObject::_leave_space() {
    if (!_world) return;
    _leaving_space();
    _world->_remove_object(*this);
    _world = nullptr;
}

void PhysicsObject::_add_collider(Collider* c) {
    // Adding a collider twice would make shapes_at() return its shape twice.
    if (std::find(_colliders.begin(), _colliders.end(), c) != _colliders.end()) return;
    _colliders.push_back(c);
    c->_object = this;
    _colliders_changed();
}

void PhysicsObject::_remove_collider(Collider* c) {
    std::erase(_colliders, c);
    c->_object = nullptr;
    _colliders_changed();
}

void PhysicsObject::_colliders_changed() {
    if (_world) _world->_object_shapes_changed(*this);
}

void PhysicsObject::_collider_moved() {
    if (_world) _world->_object_moved(*this);
}

}  // namespace tarvik
