// StormGunshipBeamDrawer: the glow at the mouth of the storm gunship's beam,
// "bosses/storm_gunship_beam", a 20 x 20 cell centred on the beam's top. The beam itself is a
// line drawn in code from there to the floor; this is what gathers under the core before it
// fires ("charge", a small flickering red spark) and flares while it burns ("fire", white-hot
// with a yellow rim).
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class StormGunshipBeamDrawer : public SpriteDrawer {
public:
    static constexpr int SIZE = 20;

    std::string name() const override { return "bosses/storm_gunship_beam"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
