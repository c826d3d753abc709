// ParallaxBackground: a screen layer (behind the world by default) whose ParallaxLayer children
// scroll with the camera at their own rates. `scroll_offset` scrolls them further by hand, for
// backdrops that move on their own or have no camera (menus).
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/screen_layer.h"

namespace tarvik {

class ParallaxBackground : public ScreenLayer {
    TARVIK_CLASS(ParallaxBackground, ScreenLayer)

public:
    ParallaxBackground();
    static void bind(ClassBuilder<ParallaxBackground>& b);

    /// Added to the camera's scroll position (in world pixels) before the layers scale it.
    Vector2 scroll_offset;
};

}  // namespace tarvik
