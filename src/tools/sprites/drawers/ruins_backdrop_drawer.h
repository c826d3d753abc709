// RuinsBackdropDrawer: one band of the ruined town's backdrop (level 2), back to front: smoke
// rising into the sky (translucent, open below), the far skyline, the mid ruins with empty
// windows the farther bands show through, and the near rubble of broken brick walls and bent
// girders. Each band repeats side by side without a seam; the farther, the paler.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class RuinsBackdropDrawer : public SpriteDrawer {
public:
    enum class Band { SKY, FAR, MID, NEAR };

    explicit RuinsBackdropDrawer(Band band) : _band(band) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Band _band;
};

}  // namespace tarvik
