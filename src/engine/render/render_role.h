// RenderRole: which of the render module's node bases a node has (screen layer, drawable,
// transformable). Walks up the tree ask it of every ancestor on every move; dynamic_cast
// answers by comparing class names along the hierarchy, so each node carries the answer.
#pragma once

#include <cstdint>

#include "engine/scene/node.h"

namespace tarvik {

namespace render_role {

enum Bits : uint8_t {
    DRAWABLE = 1,
    TRANSFORMABLE = 2,
    SCREEN_LAYER = 4,
};

/// The bits of the node's class; the same as the dynamic_casts would give. Inline: walks ask
/// it of every node they pass.
inline uint8_t of(const Node* node) {
    // Drawable, Transformable and ScreenLayer declare their bit as they are constructed.
    return node->base_bits();
}

}  // namespace render_role
}  // namespace tarvik
