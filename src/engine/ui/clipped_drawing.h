// ClippedDrawing: drawing limited to a rectangle. The canvas has no scissor, so the drawing is
// recorded aside and its triangles are cut against the rectangle before they reach the frame's
// list; scroll areas and clipped labels use it.
#pragma once

#include <functional>

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"

namespace tarvik {

class ClippedDrawing {
public:
    /// Runs `draw` on a canvas in the same local pixels as `canvas`, keeping only what falls
    /// inside `clip` (local pixels).
    static void draw(Canvas& canvas, const Rect2& clip, const std::function<void(Canvas&)>& draw);
    /// The overlap of two rectangles (empty, at a's position, when they do not meet).
    static Rect2 intersection(const Rect2& a, const Rect2& b);
};

}  // namespace tarvik
