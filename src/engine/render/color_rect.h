// ColorRect: a rectangle of one colour from the node's origin, `size` pixels large, or as
// large as the view (a full-screen wash in a screen layer).
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/transformable.h"

namespace tarvik {

class ColorRect : public Transformable {
    TARVIK_CLASS(ColorRect, Transformable)

public:
    ColorRect();
    static void bind(ClassBuilder<ColorRect>& b);

    Vector2 size{64.0f, 64.0f};
    Color color;
    /// When on, `size` is ignored and the rectangle is as large as the graph's view.
    bool fill_view = false;

    /// The rectangle drawn, in local pixels.
    Rect2 rect() const;

    void _draw(Canvas& canvas) override;
};

}  // namespace tarvik
