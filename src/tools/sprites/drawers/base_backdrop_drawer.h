// BaseBackdropDrawer: one band of the military base's backdrop (level 3), back to front, under
// an evening sky: far hills with the low sun and distant scaffolds, mid scaffolds (lattice
// towers, a water tower, a gantry crane), the barracks (round-roofed huts and lit blocks) and
// the perimeter wall with its wire, watchtower and hazard band. Each band repeats side by side
// without a seam; the farther, the paler.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class BaseBackdropDrawer : public SpriteDrawer {
public:
    enum class Band { FAR, MID, BARRACKS, WALL };

    explicit BaseBackdropDrawer(Band band) : _band(band) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Band _band;
};

}  // namespace tarvik
