// DecorGrainDrawer: the grain that the paved levels' decor rectangles are tiled with and tinted
// by (levels 2 and 3): near-white, so a rectangle keeps its colour, with faint blotches, speckle
// and scuffs that break up flat walls, windows and stripes. It repeats both ways.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class DecorGrainDrawer : public SpriteDrawer {
public:
    static constexpr int SIZE = 32;

    std::string name() const override { return "tilesets/war_tileset_quillane/decor_grain"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
