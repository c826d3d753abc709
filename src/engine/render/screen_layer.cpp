#include "engine/render/screen_layer.h"

namespace tarvik {

ScreenLayer::ScreenLayer() = default;

void ScreenLayer::bind(ClassBuilder<ScreenLayer>& b) {
    b.property("layer", &ScreenLayer::layer)
        .property("visible", &ScreenLayer::visible)
        .property("offset", &ScreenLayer::offset)
        .property("follow_viewport", &ScreenLayer::follow_viewport);
}

}  // namespace tarvik
