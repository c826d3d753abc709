// Line: a polyline through `points` in local pixels, `width` thick, optionally closed.
#pragma once

#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/transformable.h"

namespace tarvik {

class Line : public Transformable {
    TARVIK_CLASS(Line, Transformable)

public:
    Line();
    static void bind(ClassBuilder<Line>& b);

    std::vector<Vector2> points;
    float width = 1.0f;
    Color color;
    /// Joins the last point back to the first.
    bool closed = false;

    void _draw(Canvas& canvas) override;
};

}  // namespace tarvik
