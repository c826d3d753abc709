// DrawCoverage: how many view pixels a run of triangles paints, counting a pixel again each time
// it is painted. Summed over a frame and divided by the view's area it is the frame's overdraw,
// which is what a software rasteriser pays for.
#pragma once

#include <span>

#include "engine/core/math_types.h"
#include "engine/render/canvas.h"

namespace tarvik {

class DrawCoverage {
public:
    /// The area of `triangles` (three vertices each) inside `clip` (view pixels), in square
    /// pixels. Each triangle counts on its own, so overlaps count twice.
    static double area_in(std::span<const DrawVertex> triangles, const Rect2& clip);
};

}  // namespace tarvik
