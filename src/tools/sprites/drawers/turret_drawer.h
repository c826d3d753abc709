// TurretDrawer: the turret's sheet, "enemies/turret", one 40 x 32 cell per frame with its base
// on the bottom edge and the cell's centre 16 px above it, facing right: a squat grey bunker
// with hazard stripes and a round gun housing, fixed to the ground. "barrel" is drawn from
// the cell's centre to the right so that it turns about its mount. Animations: "idle",
// "charge" (the housing's lamp glowing), "fire" (the lamp lit), "barrel", "wreck" and
// "death_bullet", "death_explosion", "death_fire", which end on the wreck.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class TurretDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 40;
    static constexpr int HEIGHT = 32;

    std::string name() const override { return "enemies/turret"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
