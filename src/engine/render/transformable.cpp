#include "engine/render/transformable.h"

#include "engine/core/math.h"
#include "engine/render/render_role.h"

namespace tarvik {

Transformable::Transformable() {
    _declare_base_bits(render_role::TRANSFORMABLE);
}

void Transformable::bind(ClassBuilder<Transformable>& b) {
    b.property("position", &Transformable::position, &Transformable::set_position)
        .property("rotation", &Transformable::rotation, &Transformable::set_rotation)
        .property("scale", &Transformable::scale, &Transformable::set_scale)
        .property("top_level", &Transformable::is_top_level, &Transformable::set_top_level)
        .property("rotation_degrees", &Transformable::rotation_degrees,
                  &Transformable::set_rotation_degrees, PROPERTY_NONE)
        .property("global_position", &Transformable::global_position,
                  &Transformable::set_global_position, PROPERTY_NONE);
}

void Transformable::set_position(Vector2 position) {
    if (_position == position) return;
    _position = position;
    _invalidate_global();
}

void Transformable::set_rotation(float radians) {
    if (_rotation == radians) return;
    _rotation = radians;
    _invalidate_global();
}

float Transformable::rotation_degrees() const {
    return math::rad_to_deg(_rotation);
}
void Transformable::set_rotation_degrees(float degrees) {
    set_rotation(math::deg_to_rad(degrees));
}

void Transformable::set_scale(Vector2 scale) {
    if (_scale == scale) return;
    _scale = scale;
    _invalidate_global();
}

void Transformable::set_top_level(bool top_level) {
    if (_top_level == top_level) return;
    _top_level = top_level;
    _invalidate_global();
}

Transform2D Transformable::transform() const {
    return Transform2D::from_parts(_position, _rotation, _scale);
}

void Transformable::set_transform(const Transform2D& xform) {
    _position = xform.origin;
    _rotation = xform.rotation();
    _scale = xform.scale();
    // A mirrored basis keeps its rotation readable: scale.y carries the sign, and the
    // rotation is that of the x axis, which from_parts reproduces.
    _invalidate_global();
}

Transformable* Transformable::parent_transformable() const {
    for (Node* n = parent(); n != nullptr; n = n->parent()) {
        const uint8_t role = render_role::of(n);
        if (role & render_role::SCREEN_LAYER) return nullptr;
        if (role & render_role::TRANSFORMABLE) return static_cast<Transformable*>(n);
    }
    return nullptr;
}

const Transform2D& Transformable::global_transform() const {
    if (_global_dirty) {
        const Transformable* p = _top_level ? nullptr : parent_transformable();
        _global = p ? p->global_transform() * transform() : transform();
        _global_dirty = false;
    }
    return _global;
}

void Transformable::set_global_transform(const Transform2D& xform) {
    const Transformable* p = _top_level ? nullptr : parent_transformable();
    set_transform(p ? p->global_transform().affine_inverse() * xform : xform);
}

void Transformable::set_global_position(Vector2 position) {
    const Transformable* p = _top_level ? nullptr : parent_transformable();
    set_position(p ? p->global_transform().xform_inv(position) : position);
}

void Transformable::set_global_rotation(float radians) {
    const Transformable* p = _top_level ? nullptr : parent_transformable();
    set_rotation(p ? radians - p->global_rotation() : radians);
}

void Transformable::_notification(int what) {
    // Re-parenting changes what the local transform is relative to.
    if (what == NOTIFICATION_PARENTED || what == NOTIFICATION_UNPARENTED ||
        what == NOTIFICATION_ENTER_TREE) {
        _invalidate_global();
    }
}

void Transformable::_invalidate_global() {
    // A dirty node always has dirty descendants (a descendant is only recomputed after its
    // ancestors), so the walk stops at the first node that is already dirty.
    if (_global_dirty) return;
    _global_dirty = true;
    if (_notify_transform) _transform_changed();
    // Plain nodes below (a state machine's states, timers) never move with it: a subtree that
    // never held a transformable is not walked, so a move reads only the nodes it affects.
    if (!(bits_below() & render_role::TRANSFORMABLE)) return;
    for (const auto& c : children()) _invalidate_subtree(c.get());
}

void Transformable::_invalidate_subtree(Node* node) {
    const uint8_t role = render_role::of(node);
    if (role & render_role::SCREEN_LAYER) return;
    if (role & render_role::TRANSFORMABLE) {
        auto* t = static_cast<Transformable*>(node);
        if (!t->_top_level) t->_invalidate_global();
        return;
    }
    if (!(node->bits_below() & render_role::TRANSFORMABLE)) return;
    for (const auto& c : node->children()) _invalidate_subtree(c.get());
}

}  // namespace tarvik
