// DogDrawer: the dog's sheet, "enemies/dog", one 40 x 24 cell per frame with the paws on the
// bottom edge around x = 20, facing right: a low, long, brown body with a pale muzzle and a
// red collar, nothing like a standing soldier. Animations: "idle", "walk", "growl" (crouched,
// teeth bared), "run" (the charge's gallop) and the deaths "death_bullet", "death_explosion",
// "death_fire", "death_melee" and "death_laser", which play once.
#pragma once

#include "engine/core/math_types.h"
#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class DogDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 40;
    static constexpr int HEIGHT = 24;
    static constexpr Vector2 FEET{20.0f, 24.0f};

    std::string name() const override { return "enemies/dog"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
