// WeaponPictureDrawer: one of the special weapons' pictures ("weapons/disc_blade") as the
// sprite tool's art: the picture exactly as WeaponSpritePainter paints it, with no frame set.
#pragma once

#include <string>

#include "engine/render/image.h"
#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class WeaponPictureDrawer : public SpriteDrawer {
public:
    using Paint = Image (*)();

    /// `stem` is the file name without ".png", `paint` one of WeaponSpritePainter's pictures.
    WeaponPictureDrawer(std::string stem, Paint paint) : _stem(std::move(stem)), _paint(paint) {}

    std::string name() const override { return "weapons/" + _stem; }
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    std::string _stem;
    Paint _paint;
};

}  // namespace tarvik
