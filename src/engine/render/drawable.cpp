/*
 * Answers what a node inherits by walking up the parent chain at each call, so a changed flag or
 * parent shows in the next query. Modulate, material and z index climb through
 * `parent_drawable()`, whose stop at a screen layer keeps them from crossing it. Visibility also
 * asks that layer, while the draw transform has a walk of its own.
 */
#include "engine/render/drawable.h"

#include "engine/render/render_role.h"
#include "engine/render/screen_layer.h"
#include "engine/render/transformable.h"

namespace tarvik {

Drawable::Drawable() {
    _declare_base_bits(render_role::DRAWABLE);
}

void Drawable::bind(ClassBuilder<Drawable>& b) {
    b.property("visible", &Drawable::is_visible, &Drawable::set_visible)
        .property("modulate", &Drawable::modulate, &Drawable::set_modulate)
        .property("self_modulate", &Drawable::self_modulate, &Drawable::set_self_modulate)
        .property("z_index", &Drawable::z_index, &Drawable::set_z_index)
        .property("z_as_relative", &Drawable::z_as_relative, &Drawable::set_z_as_relative)
        .property("use_parent_material", &Drawable::use_parent_material,
                  &Drawable::set_use_parent_material);
}

void Drawable::set_visible(bool visible) {
    // Setting the same value notifies nobody; otherwise the flag is stored first, so the hook and
    // then the signal's listeners read the new one.
    if (_visible == visible) return;
    _visible = visible;
    _visibility_changed();
    visibility_changed.emit();
}

Drawable* Drawable::parent_drawable() const {
    for (Node* n = parent(); n != nullptr; n = n->parent()) {
        const uint8_t role = render_role::of(n);
        if (role & render_role::SCREEN_LAYER) return nullptr;
        if (role & render_role::DRAWABLE) return static_cast<Drawable*>(n);
    }
    return nullptr;
}

bool Drawable::is_visible_in_tree() const {
    for (const Drawable* d = this; d != nullptr; d = d->parent_drawable()) {
        if (!d->_visible) return false;
    }
    // A hidden screen layer hides everything in it.
    for (Node* n = parent(); n != nullptr; n = n->parent()) {
        // The loop above ends below the layer, so its flag is read here; the nearest layer alone
        // decides.
        if (auto* layer = dynamic_cast<ScreenLayer*>(n)) return layer->visible;
    }
    return true;
}

void Drawable::set_modulate(Color color) {
    _modulate = color;
}
void Drawable::set_self_modulate(Color color) {
    _self_modulate = color;
}

Color Drawable::global_modulate() const {
    Color c = _modulate;
    for (const Drawable* d = parent_drawable(); d != nullptr; d = d->parent_drawable()) {
        c = c * d->_modulate;
    }
    return c;
}

Material* Drawable::effective_material() const {
    for (const Drawable* d = this; d != nullptr; d = d->parent_drawable()) {
        if (d->_material) return d->_material.get();
        // Every link must opt in: a parent with neither a material nor this flag ends the search,
        // whatever its own ancestors hold.
        if (!d->_use_parent_material) return nullptr;
    }
    return nullptr;
}

int Drawable::effective_z_index() const {
    if (!_z_as_relative) return _z_index;
    const Drawable* p = parent_drawable();
    const int z = _z_index + (p ? p->effective_z_index() : 0);
    // Clamped at each level of the recursion, not once at the end: 4000, then +200, gives 4096,
    // and a child at -100 below that gets 3996.
    return z < Z_MIN ? Z_MIN : (z > Z_MAX ? Z_MAX : z);
}

Transform2D Drawable::draw_transform() const {
    for (Node* n = parent(); n != nullptr; n = n->parent()) {
        const uint8_t role = render_role::of(n);
        // Transformables above a screen layer don't count; what is drawn inside it starts from the
        // default transform.
        if (role & render_role::SCREEN_LAYER) break;
        if (role & render_role::TRANSFORMABLE)
            return static_cast<Transformable*>(n)->global_transform();
    }
    return {};
}

}  // namespace tarvik
