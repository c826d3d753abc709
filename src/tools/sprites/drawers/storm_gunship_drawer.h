// StormGunshipDrawer: the level-3 boss's hull, "bosses/storm_gunship", one 176 x 80 cell
// centred on the boss node, nose to the left: a slate twin-rotor gunship wide enough to fill
// a good third of the view. The hull carries no part (each breakable part is a sheet of its
// own, so parts read apart in hazard yellow against the slate) and shows the red core in its
// belly, which "core_armor", a plate of the same cell, covers until the last phase. "rotor" is
// one blade alone, centred, for the scene to squeeze as it spins. Animations: "hull" (the
// core pulsing), "core_armor", "rotor" and "wreck" (the hull burnt out, the core dead).
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class StormGunshipDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 176;
    static constexpr int HEIGHT = 80;

    std::string name() const override { return "bosses/storm_gunship"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
