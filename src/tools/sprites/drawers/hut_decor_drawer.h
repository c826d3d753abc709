// HutDecorDrawer: the textures the jungle's huts on stilts are tiled from (level 1): the woven
// bamboo wall, the thatch that overhangs it, and the stilt pole the huts and the signposts stand
// on. Each repeats seamlessly the way it is tiled: the wall both ways, the thatch along its
// length, the stilt down its height.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class HutDecorDrawer : public SpriteDrawer {
public:
    enum class Part { WALL, THATCH, STILT };

    explicit HutDecorDrawer(Part part) : _part(part) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Part _part;
};

}  // namespace tarvik
