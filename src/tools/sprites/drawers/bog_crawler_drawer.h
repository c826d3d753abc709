// BogCrawlerDrawer: the bog crawler's hull, "bosses/bog_crawler", one 160 x 112 cell per frame
// with its feet on the bottom edge, facing left: a rust-brown armoured box on four legs with a
// sealed round core hatch, two exhaust stacks and a gun bracket at its front. Its Gatling gun
// and mortar are sheets of their own, so they read apart from the hull. Animations: "idle",
// "walk", "roar" (stacks glowing), "gatling_aim", "mortar_aim", "stomp_raise", "stomp" (dust),
// "charge_windup" (crouched), "charge" (running, dust) and "death", which chars and sags.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class BogCrawlerDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 160;
    static constexpr int HEIGHT = 112;

    std::string name() const override { return "bosses/bog_crawler"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
