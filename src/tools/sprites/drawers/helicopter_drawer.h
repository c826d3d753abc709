// HelicopterDrawer: the helicopter's sheet, "enemies/helicopter", one 72 x 40 cell per frame
// centred on the helicopter, facing right: a dark green gunship with a glazed nose, a long
// tail boom and skids, the widest shape in the sky. "rotor" is the blade alone, centred, for
// the scene to squeeze as it spins. Animations: "fly", "bay_open" (the bomb bay's doors open
// and lit), "rotor", "wreck" and "death_bullet", "death_explosion", "death_fire", which end
// on the wreck.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class HelicopterDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 72;
    static constexpr int HEIGHT = 40;

    std::string name() const override { return "enemies/helicopter"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
