// StormGunshipOrdnanceDrawer: what the storm gunship lets go of. "bosses/storm_gunship_bomb"
// (10 x 14, nose down, tail fins up) falls on the bombing run; "bosses/storm_gunship_rocket"
// (14 x 6, pointing right, for the node's rotation to aim) flies in the salvo, its exhaust
// flickering. Animation "default" on each.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class StormGunshipOrdnanceDrawer : public SpriteDrawer {
public:
    enum class Kind { BOMB, ROCKET };

    explicit StormGunshipOrdnanceDrawer(Kind kind) : _kind(kind) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Kind _kind;
};

}  // namespace tarvik
