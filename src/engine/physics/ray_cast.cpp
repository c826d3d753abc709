/*
 * Casts a segment, given in the node's own frame, through a physics world and keeps the result for
 * the accessors. Tree and disabled notifications decide whether the node is registered with the
 * world, which then calls _cast at each unpaused step.
 */
#include "engine/physics/ray_cast.h"

#include "engine/object/cached_cast.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

RayCast::RayCast() = default;

RayCast::~RayCast() {
    if (_world) _world->_remove_ray(*this);
}

void RayCast::bind(ClassBuilder<RayCast>& b) {
    b.property("enabled", &RayCast::enabled, &RayCast::set_enabled)
        .property("target_position", &RayCast::target_position, &RayCast::set_target_position)
        .property("collision_mask", &RayCast::collision_mask, &RayCast::set_collision_mask)
        .property("collide_with_bodies", &RayCast::collide_with_bodies,
                  &RayCast::set_collide_with_bodies)
        .property("collide_with_areas", &RayCast::collide_with_areas,
                  &RayCast::set_collide_with_areas)
        .property("exclude_parent", &RayCast::exclude_parent, &RayCast::set_exclude_parent);
}

void RayCast::set_enabled(bool enabled) {
    _enabled = enabled;
    // Drops the last hit at once, so a ray that is switched off does not go on reporting it.
    if (!enabled) _result = {};
}

Collider* RayCast::collider_shape() const {
    return _result.shape.get();
}

void RayCast::force_update() {
    // Asks the graph for the world because _world is null while the node is disabled.
    if (is_inside_tree()) _cast(graph()->extension<PhysicsWorld>());
}

void RayCast::_cast(PhysicsWorld& world) {
    RayQuery& q = _query;
    // The query is reused, so ids from the previous cast, perhaps of a former parent, must go
    // first.
    q.exclude.clear();
    const Transform2D& xform = global_transform();
    q.from = xform.origin;
    // With the origin at (100, 20), no rotation or scale, and a target of (0, 50), the ray ends at
    // (100, 70).
    q.to = xform.xform(_target);
    q.collision_mask = _mask;
    q.collide_with_bodies = _bodies;
    q.collide_with_areas = _areas;
    if (_exclude_parent) {
        // Only the direct parent is considered; a physics object further up can still be hit.
        if (auto* p = cached_cast<PhysicsObject>(parent())) q.exclude.push_back(p->instance_id());
    }
    _result = world.intersect_ray(q);
}

void RayCast::_notification(int what) {
    Super::_notification(what);
    switch (what) {
        case NOTIFICATION_ENTER_TREE:
        case NOTIFICATION_ENABLED:
        case NOTIFICATION_DISABLED:
            _update_registration();
            break;
        case NOTIFICATION_EXIT_TREE:
            // Unregisters without consulting is_inside_tree(), so it does not matter what that
            // reports during the exit.
            if (_world) _world->_remove_ray(*this);
            _world = nullptr;
            break;
        default:
            break;
    }
}

void RayCast::_update_registration() {
    // Acts only when the wanted state differs from the current one, so repeated notifications are
    // harmless. _enabled plays no part here.
    const bool wanted = is_inside_tree() && !is_disabled();
    if (wanted && !_world) {
        _world = &graph()->extension<PhysicsWorld>();
        _world->_add_ray(*this);
    } else if (!wanted && _world) {
        _world->_remove_ray(*this);
        _world = nullptr;
    }
}

}  // namespace tarvik
