// ExplosionDrawer: a blast, "fx/explosion", the animation "default" played once: a ragged
// fireball that swells from white heat through orange to red, then turns to smoke and breaks
// up. It fills a square cell around its centre; scenes scale it to their blast's radius.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class ExplosionDrawer : public SpriteDrawer {
public:
    static constexpr int SIZE = 64;
    static constexpr int FRAMES = 8;

    std::string name() const override { return "fx/explosion"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
