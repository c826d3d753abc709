/*
 * Marks each ScreenLayer with its role bit during construction, so render_role::of can recognise
 * it later, and binds its public fields as properties.
 */
#include "engine/render/screen_layer.h"

#include "engine/render/render_role.h"

namespace tarvik {

ScreenLayer::ScreenLayer() {
    _declare_base_bits(render_role::SCREEN_LAYER);
}

void ScreenLayer::bind(ClassBuilder<ScreenLayer>& b) {
    b.property("layer", &ScreenLayer::layer)
        .property("visible", &ScreenLayer::visible)
        .property("offset", &ScreenLayer::offset)
        .property("follow_viewport", &ScreenLayer::follow_viewport);
}

}  // namespace tarvik
