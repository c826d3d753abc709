// MenuBackdropDrawer: the painted picture behind the title screen ("ui/menu_backdrop", one
// 480 x 270 view): a jungle at dusk, banded sky, a low sun, far ridges, a canopy line and
// palm silhouettes over a swamp, all in flat colours so it stays crisp when scaled.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class MenuBackdropDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 270;

    std::string name() const override { return "ui/menu_backdrop"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
