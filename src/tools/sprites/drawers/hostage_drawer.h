// HostageDrawer: the tied prisoner, 16 x 24 with its feet on the bottom row, facing right:
// "tied" (hands bound behind, a rope round the chest, a slow squirm), "thank" (waving both
// arms) and "run" (four strides, arms pumping).
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class HostageDrawer : public SpriteDrawer {
public:
    static constexpr int WIDTH = 16;
    static constexpr int HEIGHT = 24;

    std::string name() const override { return "hostages/hostage"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
