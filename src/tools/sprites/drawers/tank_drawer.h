// TankDrawer: the enemy tank's sheet, "enemies/tank", one 56 x 32 cell per frame with the
// tracks on the bottom edge and the cell's centre 16 px above them, facing right: a long,
// low olive hull with a red star and a domed turret, heavier and darker than the players'
// teal mini tank. Besides the hull ("idle", "roll" with exhaust puffs), the sheet holds the
// parts the scene turns or moves on their own: "tracks" (rolling links) and "barrel", drawn
// from the cell's centre to the right so that it turns about its breech. The wreck ("wreck")
// and "death_bullet", "death_explosion", "death_fire", which end on it.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class TankDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 56;
    static constexpr int HEIGHT = 32;

    std::string name() const override { return "enemies/tank"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
