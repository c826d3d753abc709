// PhysicsObject: the base of everything that takes part in collisions. It has a 32-bit
// collision layer (what it is) and mask (what it looks for), and its Collider children give
// its shapes. It is in the graph's physics space while it is in the tree and its processing is
// not disabled (a subclass may choose to stay while disabled).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/convex_shape.h"
#include "engine/physics/physics_fwd.h"
#include "engine/render/transformable.h"

namespace tarvik {

enum class PhysicsKind : uint8_t { STATIC_BODY, KINEMATIC_BODY, AREA };

class PhysicsObject : public Transformable {
    TARVIK_CLASS(PhysicsObject, Transformable)

public:
    PhysicsObject();
    ~PhysicsObject() override;
    static void bind(ClassBuilder<PhysicsObject>& b);

    virtual PhysicsKind physics_kind() const = 0;

    uint32_t collision_layer() const { return _layer; }
    void set_collision_layer(uint32_t bits);
    uint32_t collision_mask() const { return _mask; }
    void set_collision_mask(uint32_t bits);

    /// Collider children, in the order they were added.
    const std::vector<Collider*>& colliders() const { return _colliders; }
    /// World shapes of the enabled colliders with the object placed at `at` (its global
    /// transform for where it is now).
    void shapes_at(const Transform2D& at, std::vector<ConvexShape>& out) const;

    /// True while the object takes part in collisions.
    bool is_in_space() const { return _world != nullptr; }

protected:
    void _notification(int what) override;
    void _transform_changed() override;
    /// Whether the object stays in the space while its processing is disabled.
    virtual bool _stays_when_disabled() const { return false; }
    /// The graph's physics world while in the tree (also when out of the space), else null.
    PhysicsWorld* _world_in_tree() const;
    /// Re-evaluates membership after a setting that decides it changed.
    void _update_membership();
    /// A setting that decides what areas see changed (layer, mask, monitoring): the areas
    /// around look again at the next step.
    void _overlap_filter_changed();
    virtual void _entered_space() {}
    virtual void _leaving_space() {}

private:
    friend class Collider;
    friend class PhysicsWorld;

    void _add_collider(Collider* c);
    void _remove_collider(Collider* c);
    void _colliders_changed();
    void _collider_moved();
    void _leave_space();

    std::vector<Collider*> _colliders;
    PhysicsWorld* _world = nullptr;
    uint32_t _member = 0;
    uint32_t _layer = 1;
    uint32_t _mask = 1;
};

}  // namespace tarvik
