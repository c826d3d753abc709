// JungleBackdropDrawer: one band of the jungle swamp's backdrop (level 1), back to front: the
// sky band (sun haze and clouds over the gradient sky, open below), the far jungle (pale hills
// and a canopy line) and the swamp pier (palms, a boardwalk on stilts over dark water). Each
// band repeats side by side without a seam and, the nearer it is, the less the air pales it.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class JungleBackdropDrawer : public SpriteDrawer {
public:
    enum class Band { SKY, FAR, PIER };

    explicit JungleBackdropDrawer(Band band) : _band(band) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Band _band;
};

}  // namespace tarvik
