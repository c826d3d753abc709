// Transformable: a drawable with a 2D transform (position, rotation, scale) relative to the
// nearest transformable ancestor. The global transform is cached and recomputed after any
// ancestor moves.
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/drawable.h"

namespace tarvik {

class Transformable : public Drawable {
    TARVIK_CLASS(Transformable, Drawable)

public:
    Transformable();
    static void bind(ClassBuilder<Transformable>& b);

    Vector2 position() const { return _position; }
    void set_position(Vector2 position);
    float rotation() const { return _rotation; }
    void set_rotation(float radians);
    float rotation_degrees() const;
    void set_rotation_degrees(float degrees);
    Vector2 scale() const { return _scale; }
    void set_scale(Vector2 scale);
    void translate(Vector2 offset) { set_position(_position + offset); }

    /// Ignores the parent's transform: positions are then world positions.
    bool is_top_level() const { return _top_level; }
    void set_top_level(bool top_level);

    Transform2D transform() const;
    void set_transform(const Transform2D& xform);
    const Transform2D& global_transform() const;
    Transform2D draw_transform() const override { return global_transform(); }
    void set_global_transform(const Transform2D& xform);
    Vector2 global_position() const { return global_transform().origin; }
    void set_global_position(Vector2 position);
    float global_rotation() const { return global_transform().rotation(); }
    void set_global_rotation(float radians);
    Vector2 global_scale() const { return global_transform().scale(); }

    Vector2 to_global(Vector2 local) const { return global_transform().xform(local); }
    Vector2 to_local(Vector2 global) const { return global_transform().xform_inv(global); }

    /// The nearest ancestor that is a Transformable, passing through plain nodes and plain
    /// drawables; null at a screen layer boundary or the top.
    Transformable* parent_transformable() const;

    /// Ask for `_transform_changed` whenever the global transform changes (physics objects use
    /// it to update the broadphase). Off by default to keep moves cheap.
    void set_notify_transform(bool notify) { _notify_transform = notify; }

protected:
    virtual void _transform_changed() {}
    void _notification(int what) override;

private:
    void _invalidate_global();
    static void _invalidate_subtree(Node* node);

    Vector2 _position;
    float _rotation = 0.0f;
    Vector2 _scale{1.0f, 1.0f};
    mutable Transform2D _global;
    mutable bool _global_dirty = true;
    bool _top_level = false;
    bool _notify_transform = false;
};

}  // namespace tarvik
