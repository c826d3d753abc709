// ScreenLayer: draws its drawable descendants in their own layer, above or below the world by
// `layer` (higher draws later), unaffected by the camera unless `follow_viewport` is set.
// Transforms and modulates do not inherit across it.
#pragma once

#include "engine/core/math_types.h"
#include "engine/scene/node.h"

namespace tarvik {

class ScreenLayer : public Node {
    TARVIK_CLASS(ScreenLayer, Node)

public:
    ScreenLayer();
    static void bind(ClassBuilder<ScreenLayer>& b);

    /// Draw order among layers; the world draws at 0.
    int layer = 1;
    bool visible = true;
    /// Screen offset of everything in the layer.
    Vector2 offset;
    /// Moves with the camera like the world (parallax backgrounds) instead of staying on screen.
    bool follow_viewport = false;
};

}  // namespace tarvik
