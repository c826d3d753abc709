// SpriteDrawer: the placeholder art of one actor (or one picture). The sprite tool runs every
// registered drawer; a new actor's art is one more drawer in sprite_drawer_list.cpp.
#pragma once

#include <string>

#include "tools/sprites/sprite_sheet_builder.h"

namespace tarvik {

class SpriteDrawer {
public:
    virtual ~SpriteDrawer() = default;

    /// Where the art goes under its folder, without extension ("player/legs"). Names are unique;
    /// a drawer's random numbers are seeded from it, so art never depends on the list's order.
    virtual std::string name() const = 0;
    /// The folder under data/ that holds the art: "assets", but for pictures that a level
    /// builder reads from the level's own folder ("levels").
    virtual std::string folder() const { return "assets"; }
    /// Sets the cell size and adds the frames and animations.
    virtual void draw(SpriteSheetBuilder& sheet) const = 0;
};

}  // namespace tarvik
