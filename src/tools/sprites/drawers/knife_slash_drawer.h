// KnifeSlashDrawer: the knife's slash, "player/knife_slash", the animation "default" played
// once: a pale crescent that sweeps down in front of the soldier and fades. The crescent's
// inner edge is the cell's left side; it faces right.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class KnifeSlashDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 16;
    static constexpr int HEIGHT = 22;

    std::string name() const override { return "player/knife_slash"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
