#include "engine/render/render_role.h"

#include "engine/scene/node.h"

namespace tarvik::render_role {

uint8_t of(const Node* node) {
    // Drawable, Transformable and ScreenLayer declare their bit as they are constructed.
    return node->base_bits();
}

}  // namespace tarvik::render_role
