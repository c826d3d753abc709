/*
 * Binds the hand-set scroll offset as a property and starts the layer at -100.
 */
#include "engine/render/parallax_background.h"

namespace tarvik {

ParallaxBackground::ParallaxBackground() {
    layer = -100;
}

void ParallaxBackground::bind(ClassBuilder<ParallaxBackground>& b) {
    b.property("scroll_offset", &ParallaxBackground::scroll_offset);
}

}  // namespace tarvik
