// Material: the one shader's parameters a drawable can carry. The sprite shader multiplies the
// texture by the colour, then mixes toward `flash_color` by `flash_amount` (the hit flash).
// Shared by every drawable that uses it; its parameters are properties, so tweens can fade them.
#pragma once

#include "engine/object/object.h"
#include "engine/render/canvas.h"

namespace tarvik {

class Material : public Object {
    TARVIK_CLASS(Material, Object)

public:
    Material() = default;
    static void bind(ClassBuilder<Material>& b) {
        b.property("flash_color", &Material::flash_color)
            .property("flash_amount", &Material::flash_amount);
    }

    Color flash_color{1.0f, 1.0f, 1.0f, 1.0f};
    float flash_amount = 0.0f;

    FlashMaterial params() const { return {flash_color, flash_amount}; }
};

}  // namespace tarvik
