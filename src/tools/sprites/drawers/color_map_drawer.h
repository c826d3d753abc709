// ColorMapDrawer: art written as colour maps in ArtPalette's letters, for the small pieces that
// read best drawn by hand: a plain picture (an icon, a tiled texture), or the frames of one
// animation (a projectile with its flicker).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class ColorMapDrawer : public SpriteDrawer {
public:
    using Rows = std::span<const std::string_view>;

    /// A plain picture, with no frame set.
    ColorMapDrawer(std::string name, Rows picture);
    /// One animation over frames of one size.
    ColorMapDrawer(std::string name, std::vector<Rows> frames, std::string animation, float fps,
                   bool loop);

    std::string name() const override { return _name; }
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    std::string _name;
    std::vector<Rows> _frames;
    std::string _animation;
    float _fps = 0.0f;
    bool _loop = true;
};

}  // namespace tarvik
