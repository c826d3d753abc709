// SwampCreatureDrawer: the swamp creature's sheet, "bosses/swamp_creature", one 154 x 121 cell per
// frame with its belly on the bottom edge, facing left: a hunched green-brown beast with a
// fin of purple spines, yellow eyes and a wide jaw. Animations: "idle", "roar" (jaw wide),
// "spit_charge" (the throat sac glowing acid green), "spit", "dive" (ducking forward), "lunge"
// (jaw open, claws out) and "death", which darkens and sags.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class SwampCreatureDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 154;
    static constexpr int HEIGHT = 121;

    std::string name() const override { return "bosses/swamp_creature"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
