// PlayerLegsDrawer: the soldier's legs, "player/legs": "idle", "run", "jump", "fall" and
// "crouch_walk_aim" draw the legs under the separate torso; "crouch_walk", "prone",
// "prone_fire", "dead", "respawn", "knife" and "knife_2" draw the whole body. "respawn",
// "knife", "knife_2", "dead", "jump" and "prone_fire" play once.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class PlayerLegsDrawer : public SpriteDrawer {
public:
    std::string name() const override { return "player/legs"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
