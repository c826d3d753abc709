// StormGunshipPartDrawer: one breakable part of the storm gunship, "bosses/storm_gunship_<part>",
// in a cell centred on the part's node: the chin gun ("nose_gun", its twin barrels pointing
// down and left), the rocket pod under the stub wing ("rocket_pod") and the belly bay that drops
// bombs and drones ("bay"). Parts wear hazard yellow with dark stripes so that a player tells
// them from the slate hull at a glance (the telegraph blinks them by colour, in code).
// Animations: "intact" and "wreck" (torn open and charred), which the part swaps as it breaks.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class StormGunshipPartDrawer : public SpriteDrawer {
public:
    enum class Part { NOSE_GUN, ROCKET_POD, BAY };

    explicit StormGunshipPartDrawer(Part part) : _part(part) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Part _part;
};

}  // namespace tarvik
