// MuzzleFlashDrawer: a shot's muzzle flash, the animation "flash": a pointed flame that bursts
// and shrinks in three frames. The flame starts at the cell's left edge on its middle row and
// points right, along the shot. Light carries no outline.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class MuzzleFlashDrawer : public SpriteDrawer {
public:
    /// `length` and `width` of the largest frame's flame, in pixels.
    MuzzleFlashDrawer(std::string name, int length, int width)
        : _name(std::move(name)), _length(length), _width(width) {}

    std::string name() const override { return _name; }
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    std::string _name;
    int _length;
    int _width;
};

}  // namespace tarvik
