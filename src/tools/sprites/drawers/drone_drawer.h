// DroneDrawer: the drone's sheet, "enemies/drone", one 24 x 24 cell per frame centred on the
// drone: a small round grey bomb with a red eye and four rotor arms, a floating ball where
// the soldiers and the dog stand on the floor. Animations: "fly" (rotors blurring), "lock"
// (the eye blazing), "dive" (rotors folded back) and "death_bullet", "death_explosion",
// "death_fire", which end on its wreck.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class DroneDrawer : public SpriteDrawer {
public:
    static constexpr int CELL = 24;

    std::string name() const override { return "enemies/drone"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
