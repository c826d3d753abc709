// MenuIconDrawer: one menu icon ("ui/icons/play") from its colour map in the menu palette:
// cream shapes with a dark outline, so they read on every button box of the theme.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "tools/sprites/palette.h"
#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class MenuIconDrawer : public SpriteDrawer {
public:
    using Rows = std::span<const std::string_view>;

    MenuIconDrawer(std::string stem, Rows rows, std::string folder = "ui/icons")
        : _stem(std::move(stem)), _folder(std::move(folder)), _rows(rows) {}

    /// k outline, c cream, a accent, d dim, r red, y yellow: the menu kit's colours.
    static const Palette& palette();

    std::string name() const override { return _folder + "/" + _stem; }
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    std::string _stem;
    std::string _folder;
    Rows _rows;
};

}  // namespace tarvik
