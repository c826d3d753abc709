// ScrapCrawlerDrawer: the level-2 boss's hull, "bosses/scrap_crawler", one 176 x 112 cell per
// frame with the tracks on the bottom edge, facing left: a rusty tracked scrapyard machine
// with a plough at the front, a cabin and exhaust stack at the back and a lattice crane that
// reaches forward over the plough. The glowing core sits in the middle of the hull (the armour
// plate and the breakable gun and mortar are drawn on their own). "idle" rolls the tracks.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class ScrapCrawlerDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 176;
    static constexpr int HEIGHT = 112;

    std::string name() const override { return "bosses/scrap_crawler"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
