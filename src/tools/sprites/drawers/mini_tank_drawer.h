// MiniTankDrawer: the drivable mini tank's body, "vehicles/mini_tank", with the animations its
// states play: "idle" (engine rumble), "move" (treads rolling), "jump", "fall", "empty" (hatch
// open, nobody inside) and "destroyed" (charred and burning). The barrel is a separate picture,
// "vehicles/mini_tank_cannon", because the tank turns it.
//
// Cells are 56 x 40 with the treads on the bottom edge, centred at x = 28, facing right; the
// barrel's mount is at (38, 19) of the cell, 10 px ahead of the centre and 21 px up.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class MiniTankDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 56;
    static constexpr int HEIGHT = 40;
    /// Tread links are this far apart, so the roll repeats after this many frames.
    static constexpr int LINK_SPACING = 3;

    std::string name() const override { return "vehicles/mini_tank"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
