// MenuLogoDrawer: the game's name for the title screen ("ui/logo"): thick block letters in a
// warm gradient with a dark outline and a drop shadow, in the menus' accent colours.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class MenuLogoDrawer : public SpriteDrawer {
public:
    std::string name() const override { return "ui/logo"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
