// RayCast: a ray from this node to `target_position` (local, so it turns and mirrors with its
// parents) that is cast again at the end of every physics step while enabled, or at once with
// force_update(). Results stay readable until the next cast.
#pragma once

#include <cstdint>

#include "engine/physics/physics_fwd.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/transformable.h"

namespace tarvik {

class RayCast : public Transformable {
    TARVIK_CLASS(RayCast, Transformable)

public:
    RayCast();
    ~RayCast() override;
    static void bind(ClassBuilder<RayCast>& b);

    bool enabled() const { return _enabled; }
    void set_enabled(bool enabled);
    /// End of the ray in this node's local frame, px.
    Vector2 target_position() const { return _target; }
    void set_target_position(Vector2 target) { _target = target; }
    uint32_t collision_mask() const { return _mask; }
    void set_collision_mask(uint32_t mask) { _mask = mask; }
    bool collide_with_bodies() const { return _bodies; }
    void set_collide_with_bodies(bool on) { _bodies = on; }
    bool collide_with_areas() const { return _areas; }
    void set_collide_with_areas(bool on) { _areas = on; }
    /// Ignore the physics object this ray is a child of.
    bool exclude_parent() const { return _exclude_parent; }
    void set_exclude_parent(bool on) { _exclude_parent = on; }

    /// Casts now (enabled or not) when in the tree.
    void force_update();

    bool is_colliding() const { return _result.hit; }
    Vector2 collision_point() const { return _result.position; }
    Vector2 collision_normal() const { return _result.normal; }
    /// What was hit (a body, area or tile layer), or null.
    Node* collider() const { return _result.collider.get(); }
    Collider* collider_shape() const;
    int collider_shape_index() const { return _result.shape_index; }

protected:
    void _notification(int what) override;

private:
    friend class PhysicsWorld;
    void _cast(PhysicsWorld& world);
    void _update_registration();

    PhysicsWorld* _world = nullptr;
    RayResult _result;
    /// Kept from cast to cast so the list of excluded ids is not allocated again each time.
    RayQuery _query;
    Vector2 _target{0.0f, 50.0f};
    uint32_t _mask = 1;
    bool _enabled = true;
    bool _bodies = true;
    bool _areas = false;
    bool _exclude_parent = true;
};

}  // namespace tarvik
