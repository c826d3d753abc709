// Drawable: a node that can be drawn. Visibility and `modulate` are inherited by drawable
// descendants; `self_modulate` tints this node alone. Colour components above 1 are allowed.
// What it draws and how it is batched belongs to the renderer; this class holds the state.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/render/canvas.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"

namespace tarvik {

class Drawable : public Node {
    TARVIK_CLASS(Drawable, Node)

public:
    Drawable();
    static void bind(ClassBuilder<Drawable>& b);

    bool is_visible() const { return _visible; }
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    /// Visible itself and through every drawable ancestor.
    bool is_visible_in_tree() const;

    Color modulate() const { return _modulate; }
    void set_modulate(Color color);
    Color self_modulate() const { return _self_modulate; }
    void set_self_modulate(Color color);
    /// The product of the modulates of this node and its drawable ancestors.
    Color global_modulate() const;

    /// z indices, own and effective, stay within these bounds (values from scene files are
    /// clamped so that sums along a branch cannot overflow).
    static constexpr int Z_MIN = -4096;
    static constexpr int Z_MAX = 4096;

    int z_index() const { return _z_index; }
    void set_z_index(int z) { _z_index = z < Z_MIN ? Z_MIN : (z > Z_MAX ? Z_MAX : z); }
    /// When true (the default), z_index adds to the parent drawable's.
    bool z_as_relative() const { return _z_as_relative; }
    void set_z_as_relative(bool relative) { _z_as_relative = relative; }
    int effective_z_index() const;

    /// The nearest ancestor that is a Drawable, passing through plain nodes; null at a screen
    /// layer boundary or the top.
    Drawable* parent_drawable() const;

    /// The material this node draws with; shared between nodes (a hit flash sets one on an
    /// actor's root and lets the drawables below use their parent's).
    const std::shared_ptr<Material>& material() const { return _material; }
    void set_material(std::shared_ptr<Material> material) { _material = std::move(material); }
    bool use_parent_material() const { return _use_parent_material; }
    void set_use_parent_material(bool use) { _use_parent_material = use; }
    /// Own material, else the parent drawable's effective one when use_parent_material is on.
    Material* effective_material() const;

    /// Custom drawing, called each frame the node is visible, in local coordinates.
    virtual void _draw(Canvas& /*canvas*/) {}
    /// Where `_draw`'s local coordinates lie in the node's layer (world or screen layer). A
    /// plain drawable draws at its nearest transformable ancestor; Transformable and the UI
    /// controls give their own.
    virtual Transform2D draw_transform() const;

    Signal<> visibility_changed;

protected:
    /// Called when this node's own visibility flag changes.
    virtual void _visibility_changed() {}

private:
    std::shared_ptr<Material> _material;
    Color _modulate;
    Color _self_modulate;
    int _z_index = 0;
    bool _z_as_relative = true;
    bool _visible = true;
    bool _use_parent_material = false;
};

}  // namespace tarvik
