// FlamePuffDrawer: the flamethrower's puff, "projectiles/flame", the looping animation
// "default": four wobbling fireballs, yellow at the heart and red at the rim. The projectile
// scales and smokes it over its life itself.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class FlamePuffDrawer : public SpriteDrawer {
public:
    static constexpr int SIZE = 16;
    static constexpr int FRAMES = 4;

    std::string name() const override { return "projectiles/flame"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
